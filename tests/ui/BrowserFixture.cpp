/*
 * Makes the fixture's new map the active document, with the recording render plug-in, while the
 * fixture lives.
 */
#include "tests/ui/BrowserFixture.h"

#include "core/ActiveDocument.h"
#include "document/Document.h"

namespace
{
// A file-scope pointer because the query lambda has no captures.
QTE_Document* g_active = nullptr;
} // namespace

BrowserFixture::BrowserFixture() : document(maps.NewDocument())
{
    document->m_pRenderPlugin = plugins.render.get();
    g_active = document.get();
    QTE_SetActiveDocumentQuery([] { return g_active; });
}

BrowserFixture::~BrowserFixture()
{
    QTE_SetActiveDocumentQuery(nullptr);
    g_active = nullptr;
}
