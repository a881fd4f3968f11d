/*
 * Holds the main window's handlers for choosing and replacing textures, plus the texture-history
 * panel's geometry. Browse opens the texture browser in pick mode. Its callback reaches
 * TexturePicked, which queues the texture for loading, makes it the document's current texture and
 * redraws the previews. ClientSize and CursorPos report the history panel's size and the cursor
 * position in the panel's own coordinates.
 */
#include "ui/QteMainWindow.h"

#include "core/AsyncTexLoader.h"
#include "core/Cursor.h"
#include "document/Document.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "ui/QteReplaceTextureForm.h"
#include "ui/QteTexturesBrowser.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"

void TQteMainWindow::btBrowseClick()
{
    if (!ActiveDocumentWindow())
        return;
    if (qteTexturesBrowser)
        qteTexturesBrowser->ShowForPick(
            [](qte_texture_s* texture)
            {
                // The callback captures nothing and reaches the window through the global pointer,
                // doing nothing when that pointer is null.
                if (qteMainWindow)
                    qteMainWindow->TexturePicked(texture);
            });
}

void TQteMainWindow::btReplaceClick()
{
    if (ActiveDocumentWindow() && qteReplaceTextureForm)
        qteReplaceTextureForm->show();
}

void TQteMainWindow::TexturePicked(qte_texture_s* texture)
{
    TQteDocumentWindow* window = ActiveDocumentWindow();
    // A null texture, or a pick that arrives when no document window is active, changes nothing.
    if (!window || !texture)
        return;
    QTE_Document* document = window->m_pDocument.get();
    AsyncTexLoader_Enqueue(texture, document);
    document->UseTexture(texture);
    // A category the plug-in left unnamed keeps the browser on the one shown before.
    if (texture->category)
        window->m_pTextureCategory = texture->category;
    DrawPreviews();
}

void TQteMainWindow::ClientSize(int& width, int& height) const
{
    // A panel on a page that is not shown holds no thumbnail the cursor could be over.
    const bool shown = pnTextureHistory->isVisible();
    width = shown ? pnTextureHistory->width() : 0;
    height = shown ? pnTextureHistory->height() : 0;
}

void TQteMainWindow::CursorPos(int& x, int& y) const
{
    int screenX = 0;
    int screenY = 0;
    QTE_GetCursorPos(screenX, screenY);
    const QPoint local = pnTextureHistory->mapFromGlobal(QPoint(screenX, screenY));
    x = local.x();
    y = local.y();
}
