// The main window's editing-window services, reached as the tools reach them.
#include "ui/QtEditorWindowServices.h"

#include "document/BrushObject.h"
#include "document/Document.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/ModalSteps.h"
#include "ui/QteScaleForm.h"
#include "views/DocumentWindow.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>

namespace
{
// A new Half-Life map holding one selected 64-unit box whose first two vertex handles are
// selected. Every handle starts at factor 1, so a preview on the selected handles stands out from
// the rest.
class EditorWindowServicesTest : public MainWindowFixture
{
protected:
    EditorWindowServicesTest()
    {
        AddGame("Half-Life");
        TQteDocumentWindow* documentWindow = window->miCreateNewClick();
        document = documentWindow->m_pDocument.get();
        brush = MapDocumentFixture::AddBox(document, Vector(0, 0, 0), Vector(64, 64, 64));
        brush->m_bSelected = true;
        document->m_Selection.push_back(brush);
        brush->m_VertexHandles[0].m_bSelected = true;
        brush->m_VertexHandles[1].m_bSelected = true;
        for (qte_brush_handle_s& handle : brush->m_VertexHandles)
            handle.m_fScaleFactor = 1.0f;
    }

    // Types the factor into the form's field, as the user replaces its text.
    static void TypeFactor(const char* text)
    {
        QDoubleSpinBox* field = qteScaleForm->seScaleValue;
        field->setFocus();
        // Ctrl+A selects the field's current text, so the typed characters replace it instead of
        // being appended.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    ScriptedQuestions prompts;
    TQteScaleForm form{window.get()};
    QTE_Document* document = nullptr;
    QTE_BrushObject* brush = nullptr;
};
} // namespace

TEST_F(EditorWindowServicesTest, TheScaleFormRunsModallyAndPreviewsTheTypedFactorOnTheSelectedVertices)
{
    QTE_EditorWindowServices* services = QTE_GetEditorWindowServices();
    EXPECT_FALSE(services->ScaleFormVisible());
    bool visibleWhileShown = false;
    float previewed = 0.0f, unselected = 0.0f;
    // The callback runs while the form is modal, before RunScaleForm returns, so the values read
    // here are the live preview and not the result.
    WhenModalShown(
        [&](QWidget* modal)
        {
            visibleWhileShown = modal == qteScaleForm && services->ScaleFormVisible();
            TypeFactor("2");
            // Handle 1 is selected and should preview 2; handle 2 is not selected and should keep
            // 1.
            previewed = brush->m_VertexHandles[1].m_fScaleFactor;
            unselected = brush->m_VertexHandles[2].m_fScaleFactor;
            QTest::mouseClick(qteScaleForm->btOk, Qt::LeftButton);
        });
    // OK answers the typed factor, 2.
    EXPECT_FLOAT_EQ(services->RunScaleForm(), 2.0f);
    EXPECT_TRUE(visibleWhileShown);
    EXPECT_FALSE(services->ScaleFormVisible());
    EXPECT_FLOAT_EQ(previewed, 2.0f);
    EXPECT_FLOAT_EQ(unselected, 1.0f);
}

TEST_F(EditorWindowServicesTest, CancellingTheScaleFormAfterTryingValuesAnswersOne)
{
    WhenModalShown(
        [&](QWidget*)
        {
            // Several values are tried before cancelling; cancel must discard all of them and
            // answer 1.
            TypeFactor("3");
            TypeFactor("0.5");
            QTest::mouseClick(qteScaleForm->btCancel, Qt::LeftButton);
        });
    EXPECT_FLOAT_EQ(QTE_GetEditorWindowServices()->RunScaleForm(), 1.0f);

    // The next run starts from 1 again.
    double initial = 0.0;
    WhenModalShown(
        [&](QWidget*)
        {
            // Read on the second showing, to prove the cancelled 0.5 did not carry over into the
            // field.
            initial = qteScaleForm->seScaleValue->value();
            QTest::mouseClick(qteScaleForm->btOk, Qt::LeftButton);
        });
    EXPECT_FLOAT_EQ(QTE_GetEditorWindowServices()->RunScaleForm(), 1.0f);
    EXPECT_DOUBLE_EQ(initial, 1.0);
}
