/*
 * Checks what happens when a selection is turned into a brush entity while part of it already
 * belongs to an entity. The multiple-entities notice must show once, modally, and no entity or
 * object may be created. The Qt services are installed globally for the test and removed before
 * the checks.
 */
#include "ui/QtEntityEditorServices.h"

#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/TestApplication.h"
#include "ui/QteMultipleEntsSelDialog.h"

#include <gtest/gtest.h>

namespace
{
// Clears the old selection first, so only the listed objects end up marked and listed.
void SelectOnly(QTE_Document* document, std::initializer_list<QTE_SelectableObject*> objects)
{
    document->ResetSelection();
    for (QTE_SelectableObject* object : objects)
    {
        object->m_bSelected = true;
        document->m_Selection.push_back(object);
    }
}
} // namespace

TEST(QtEntityEditorServices, BrushEntityFromBrushesOfAnEntityShowsTheNoticeModallyAndCreatesNothing)
{
    EnsureTestApplication();
    MapDocumentFixture maps;
    std::unique_ptr<QTE_Document> document = maps.NewDocument();
    TQteMultipleEntsSelDialog notice;
    QTE_QtEntityEditorServices services;
    QTE_SetEntityEditorServices(&services);

    QTE_BrushObject* a = MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(16, 16, 16));
    QTE_BrushObject* b = MapDocumentFixture::AddBox(document.get(), Vector(32, 0, 0), Vector(48, 16, 16));
    QTE_BrushObject* loose = MapDocumentFixture::AddBox(document.get(), Vector(64, 0, 0), Vector(80, 16, 16));
    SelectOnly(document.get(), {a, b});
    // The first conversion puts a and b into a func_door, giving a a parent group for the next
    // step.
    document->TurnSelectionToBrushEntity(document->m_pFGDLoader->FindClass("func_door"));
    ASSERT_NE(a->m_pParentGroup, nullptr);
    const size_t entities = document->m_Entities.count;
    const size_t objects = document->m_Objects.count;

    int shown = 0;
    bool modal = false;
    WhenModalShown(
        [&](QWidget* window)
        {
            ++shown;
            modal = window == &notice && notice.isModal();
            notice.close();
        });
    // A brush of an entity mixed with a loose brush is the case that shows the notice.
    SelectOnly(document.get(), {a, loose});
    document->TurnSelectionToBrushEntity(nullptr);
    // Unregistered before the local services object goes out of scope, so the global never points
    // at it afterwards.
    QTE_SetEntityEditorServices(nullptr);

    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(notice.isVisible());
    EXPECT_EQ(document->m_Entities.count, entities);
    EXPECT_EQ(document->m_Objects.count, objects);
    EXPECT_EQ(loose->m_pParentGroup, nullptr);
}
