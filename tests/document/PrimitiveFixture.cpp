/*
 * Builds the primitive test document: the missing-texture picture is swapped in first, then the
 * entity document is placed in a menu window, made active and given the object panel.
 * ChoosePrimitive sets up the panel's chosen primitive and the gizmo's box for a test.
 */
#include "tests/document/PrimitiveFixture.h"

#include "core/ActiveDocument.h"
#include "core/DevTextures.h"
#include "document/BoxGizmo.h"

namespace
{
QTE_Document* g_primitiveFixtureDocument = nullptr;
} // namespace

// EmoTextureScope is the first base, so g_EmoTexture points at the 64-unit record before the
// document is created.
EmoTextureScope::EmoTextureScope() : scope(g_EmoTexture, &emo.record) {}

PrimitiveDocumentFixture::PrimitiveDocumentFixture()
{
    document->m_pWindow = &menuWindow;
    g_primitiveFixtureDocument = document.get();
    QTE_SetActiveDocumentQuery([] { return g_primitiveFixtureDocument; });
    QTE_SetObjectPanel(&panel);
}

PrimitiveDocumentFixture::~PrimitiveDocumentFixture()
{
    // The window and the panel go before the base's members.
    document.reset();
    // The panel and the active-document query are unset only after the document is gone.
    QTE_SetObjectPanel(nullptr);
    QTE_SetActiveDocumentQuery(nullptr);
    g_primitiveFixtureDocument = nullptr;
}

void PrimitiveDocumentFixture::ChoosePrimitive(int row, const Vector& mins, const Vector& maxs)
{
    // The panel names the primitives provider and the row, and the gizmo's box gives the size the
    // primitive is made in.
    panel.m_pChosenProvider = &primitives;
    panel.m_iChosenObject = row;
    document->m_pBoxGizmo->m_vMins = mins;
    document->m_pBoxGizmo->m_vMaxs = maxs;
}
