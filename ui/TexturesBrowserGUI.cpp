/*
 * Keeps one entry per texture of the shown category and lays the entries out twice, as a thumbnail
 * grid and as a one-column list. It draws and hit-tests them in GL through a window interface that
 * owns the scroll bar, the category list, the cursor and the pick. ShowCategory rebuilds the
 * entries from the active document's plug-in and refreshes the use counts on the texture records.
 * Changes to the filter or to only-used recompute the hidden flags and then call Relayout. Render,
 * IsCulled, HitTest and Click read only the stored layouts and extents, so each change to entries,
 * sizes or hiding must be followed by Relayout.
 */
#include "ui/TexturesBrowserGUI.h"

#include "brgui/HostBinding.h"
#include "core/ActiveDocument.h"
#include "core/AsyncTexLoader.h"
#include "core/DevTextures.h"
#include "core/DocTexture.h"
#include "core/TextureImageAccess.h"
#include "core/common/BoundedCopy.h"
#include "document/Document.h"
#include "document/PluginServices.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "ui/TexturePreviewQuad.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

// Stays null until QTE_CreateTextureBrowserGUI runs, and is reset to null by
// QTE_DestroyTextureBrowserGUI.
QTE_TextureBrowserGUI* g_TextureBrowserGUI = nullptr;

namespace
{
// Until the browser's window takes the object over, the object drives nothing.
class NoWindow : public QTE_TextureBrowserWindow
{
public:
    void SetScrollRange(int, int) override {}
    void SetScrollPosition(int) override {}
    void ClearCategories() override {}
    void AddCategoryItem(const char*, qte_textures_category_s*) override {}
    // The reported cursor lies far above every layout, so HitTest finds nothing to highlight or
    // arm while no window is attached.
    void CursorPos(float& x, float& y) const override { x = y = -1.0e9f; }
    void Pick(qte_texture_s*) override {}
};

NoWindow g_NoWindow;

// The part of the list the host walks: the plug-in says how many.
uint32_t TextureCount(const qte_textures_category_s* category)
{
    // A zero or negative declared count means no textures. Otherwise the smaller of the declared
    // count and the list's own count bounds every index: 10 declared over 8 stored gives 8.
    if (category->textureCount <= 0)
        return 0;
    return std::min(static_cast<uint32_t>(category->textureCount), category->textures.count);
}

qte_textures_category_s** PluginCategories(const QTE_Document* document, int32_t& count)
{
    count = 0;
    const QTE_PluginServices& plugins = QTE_GetPluginServices();
    if (!document || !document->m_pTexturePlugin || !plugins.textureCategories)
        return nullptr;
    qte_textures_category_s** categories = plugins.textureCategories(document->m_pTexturePlugin, &count);
    if (!categories)
        count = 0;
    return categories;
}

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A catalogue name as far as the browser reads it: within its field and at most 255 bytes.
size_t NameLength(const qte_texture_s* texture)
{
    return strnlen(texture->name, QTE_TextureBrowserGUI::FILTER_SIZE - 1);
}

void PrintName(float x, float y, const qte_texture_s* texture)
{
    char name[sizeof(texture->name)];
    QTE_BoundedCopyField(name, sizeof(name), texture->name, sizeof(texture->name));
    BrGuiPrintf(static_cast<int32_t>(x), static_cast<int32_t>(y), "%s", name);
}

} // namespace

QTE_TextureBrowserGUI::QTE_TextureBrowserGUI(QTE_TextureBrowserWindow* browserWindow)
    : window(browserWindow ? browserWindow : &g_NoWindow)
{
    entries.reserve(1024);
}

void QTE_TextureBrowserGUI::FillCategories(QTE_Document* document, qte_textures_category_s* category)
{
    if (!document || !document->m_pTexturePlugin)
        return;
    // The list is rebuilt in order: first a line carrying null (every plug-in category), then the
    // category DevTex_Category returns, then each non-null plug-in category under a bounded copy
    // of its name.
    window->ClearCategories();
    window->AddCategoryItem("<Все>", nullptr);
    window->AddCategoryItem("<Служебные>", DevTex_Category());
    int32_t count = 0;
    qte_textures_category_s** categories = PluginCategories(document, count);
    for (int32_t i = 0; i < count; ++i)
    {
        if (!categories[i])
            continue;
        char name[sizeof(categories[i]->name)];
        QTE_BoundedCopyField(name, sizeof(name), categories[i]->name, sizeof(categories[i]->name));
        window->AddCategoryItem(name, categories[i]);
    }
    ShowCategory(category);
}

void QTE_TextureBrowserGUI::ShowCategory(qte_textures_category_s* category)
{
    entries.clear();
    // Without a document there are no use counts to show, and nothing could load what would be shown.
    if (QTE_Document* document = QTE_GetActiveDocument())
    {
        // A given category, the development one included, is added alone. Null walks every plug-in
        // category and skips null slots.
        if (category)
            AddCategory(category);
        else
        {
            int32_t count = 0;
            qte_textures_category_s** categories = PluginCategories(document, count);
            for (int32_t i = 0; i < count; ++i)
            {
                if (categories[i])
                    AddCategory(categories[i]);
            }
        }
    }
    Relayout();
}

void QTE_TextureBrowserGUI::AddCategory(qte_textures_category_s* category)
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document || !category)
        return;
    const uint32_t count = TextureCount(category);
    // A texture this document never registered is unused here, whatever another document recorded.
    for (uint32_t i = 0; i < count; ++i)
    {
        if (category->textures[i])
            category->textures[i]->browserUseCount = 0;
    }
    // Each texture registered in the document writes its use count and back-pointer onto the
    // shared texture record, after the reset above, so only-used hiding sees this document's
    // counts.
    for (QTE_DocTexture* registered : document->m_Textures)
    {
        registered->m_pTexture->browserUseCount = registered->m_iUseCount;
        registered->m_pTexture->browserDocTexture = registered;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        qte_texture_s* texture = category->textures[i];
        if (!texture)
            continue;
        texture->browserDocTexture = nullptr;
        tbTexture_s entry = {};
        entry.texture = texture;
        // The hidden flag is computed from the count just written, so the new entry matches the
        // current filter and the only-used setting.
        entry.hidden = IsHidden(texture);
        entries.push_back(entry);
    }
}

bool QTE_TextureBrowserGUI::IsHidden(const qte_texture_s* texture) const
{
    if (onlyUsed && texture->browserUseCount == 0)
        return true;
    if (!filter[0])
        return false;
    const char* name = texture->name;
    const char* end = name + NameLength(texture);
    const char* filterEnd = filter + strlen(filter);
    const auto same = [](char a, char b) { return FoldAscii(a) == FoldAscii(b); };
    // Searches for the filter as a substring, folding case for ASCII letters only: "wall" matches
    // "BrickWALL01". The search returns end when nothing matches, and that marks the texture
    // hidden.
    return std::search(name, end, filter, filterEnd, same) == end;
}

void QTE_TextureBrowserGUI::RecomputeHidden()
{
    for (tbTexture_s& entry : entries)
        entry.hidden = IsHidden(entry.texture);
}

void QTE_TextureBrowserGUI::LayoutThumbnails()
{
    // The column count is the panel width over 1.05 thumbs, with at least 1: a 600-pixel panel
    // with 128-pixel thumbs gives 600 / 134.4, or 4 columns.
    const int columns = std::max(1, static_cast<int>(panelSize.x / (thumbSize * 1.05f)));
    extents[THUMBNAILS] = Vector();
    int n = 0;
    for (tbTexture_s& entry : entries)
    {
        if (entry.hidden)
            continue;
        tbTexture_s::Layout& layout = entry.layouts[THUMBNAILS];
        // Cells step thumbSize+4 across and thumbSize+32 down from a 12-pixel margin, and the
        // extra 32 holds the name printed under each picture. With 4 columns and 128-pixel thumbs,
        // entry n=5 sits at (12+132, 12+160) = (144, 172).
        layout.position.Set(static_cast<float>(n % columns) * (thumbSize + 4.0f) + 12.0f,
                            static_cast<float>(n / columns) * (thumbSize + 32.0f) + 12.0f, 0.0f);
        layout.size.Set(thumbSize, thumbSize, 0.0f);
        layout.flag = 0;
        // Only this pass disarms shown entries. Relayout runs it in both modes, so each relayout
        // drops any pending first click on a shown entry.
        entry.armed = 0;
        extents[THUMBNAILS].x = std::max(extents[THUMBNAILS].x, layout.position.x + layout.size.x);
        extents[THUMBNAILS].y = std::max(extents[THUMBNAILS].y, layout.position.y + layout.size.y);
        ++n;
    }
}

void QTE_TextureBrowserGUI::LayoutList()
{
    extents[LIST] = Vector();
    int n = 0;
    for (tbTexture_s& entry : entries)
    {
        if (entry.hidden)
            continue;
        tbTexture_s::Layout& layout = entry.layouts[LIST];
        layout.position.Set(12.0f, static_cast<float>(n) * (thumbSize + 32.0f) + 12.0f, 0.0f);
        layout.size.Set(thumbSize, thumbSize, 0.0f);
        layout.flag = 0;
        extents[LIST].x = std::max(extents[LIST].x, layout.position.x + layout.size.x);
        extents[LIST].y = std::max(extents[LIST].y, layout.position.y + layout.size.y);
        ++n;
    }
}

void QTE_TextureBrowserGUI::SetScrollRange()
{
    // The maximum is the content bottom of the current layout. The page is the panel height, cut
    // to whole pixels, less a quarter thumb: a 500-pixel panel with 128-pixel thumbs gives a page
    // of 468.
    window->SetScrollRange(
        static_cast<int>(extents[mode].y),
        static_cast<int>(static_cast<float>(static_cast<int>(panelSize.y)) - thumbSize * 0.25f));
}

void QTE_TextureBrowserGUI::Relayout()
{
    // Both layouts are rebuilt each time, so a later SetMode only needs a new scroll range.
    LayoutList();
    LayoutThumbnails();
    SetScrollRange();
    scroll.y = 0.0f;
    // The bar shows the top as well.
    window->SetScrollPosition(0);
}

void QTE_TextureBrowserGUI::SetPanelSize(const Vector& size)
{
    panelSize = size;
    scroll = Vector();
    Relayout();
}

void QTE_TextureBrowserGUI::SetThumbSize(float size)
{
    thumbSize = size;
    Relayout();
}

void QTE_TextureBrowserGUI::SetMode(int newMode)
{
    mode = newMode == LIST ? LIST : THUMBNAILS;
    SetScrollRange();
}

void QTE_TextureBrowserGUI::ScrollBy(float dy)
{
    // scroll.y is the drawing offset, negative once scrolled down. If a step would lift the
    // content's bottom above the panel's bottom, the offset is pinned a quarter thumb past it:
    // content 1000 high in a 500 panel with 128-pixel thumbs stops at 500-1000-32 = -532.
    scroll.y += dy;
    const float bottom = extents[mode].y;
    if (panelSize.y > bottom + scroll.y)
        scroll.y = panelSize.y - bottom - thumbSize * 0.25f;
    window->SetScrollPosition(static_cast<int>(-scroll.y));
    scroll.y = std::min(scroll.y, 0.0f);
}

void QTE_TextureBrowserGUI::SetScroll(float position)
{
    scroll.y = -position;
}

void QTE_TextureBrowserGUI::SetFilter(const char* text)
{
    // A null text is stored as empty. Hiding is recomputed before the layout because both layouts
    // skip hidden entries.
    QTE_BoundedCopy(filter, sizeof(filter), text ? text : "");
    RecomputeHidden();
    Relayout();
}

void QTE_TextureBrowserGUI::SetOnlyUsed(bool flag)
{
    onlyUsed = flag;
    RecomputeHidden();
    Relayout();
}

void QTE_TextureBrowserGUI::Render()
{
    // Entries draw in content coordinates under the scroll offset. The count is printed after the
    // translation is undone, so it stays at the panel's corner while scrolling.
    glTranslatef(scroll.x, scroll.y, 0.0f);
    const int drawn = mode == THUMBNAILS ? DrawThumbnails() : DrawList();
    glTranslatef(-scroll.x, -scroll.y, 0.0f);
    BrGuiPrintf(0, 0, "^1%d", drawn);
}

bool QTE_TextureBrowserGUI::IsCulled(const tbTexture_s& entry, int layout) const
{
    // An entry is drawn when either its top-left or its bottom-right corner falls inside the
    // visible rectangle, which runs from -scroll.y down one panel height.
    if (entry.hidden)
        return true;
    const tbTexture_s::Layout& place = entry.layouts[layout];
    const float left = scroll.x;
    const float right = scroll.x + panelSize.x;
    const float top = -scroll.y;
    const float bottom = -scroll.y + panelSize.y;
    const auto inside = [&](float x, float y) { return x >= left && x <= right && y >= top && y <= bottom; };
    return !inside(place.position.x, place.position.y) &&
           !inside(place.position.x + place.size.x, place.position.y + place.size.y);
}

bool QTE_TextureBrowserGUI::HitTest(const Vector& point, const tbTexture_s& entry, int layout) const
{
    const tbTexture_s::Layout& place = entry.layouts[layout];
    // List rows respond across the whole panel width, and thumbnails only inside their square. The
    // edges are half-open, so a point at exactly position.y + size.y misses the entry.
    if (point.y < place.position.y || point.y >= place.position.y + place.size.y)
        return false;
    return layout == LIST || (point.x >= place.position.x && point.x < place.position.x + place.size.x);
}

Vector QTE_TextureBrowserGUI::CursorInContent() const
{
    float x = 0.0f;
    float y = 0.0f;
    window->CursorPos(x, y);
    // Window y is moved into content rows by the scroll offset: with scroll.y = -300, a cursor at
    // y 50 lands on content row 350.
    return Vector(x, y - scroll.y, 0.0f);
}

void QTE_TextureBrowserGUI::DrawEntry(tbTexture_s& entry, int layout)
{
    glEnable(GL_TEXTURE_2D);
    // A loaded image is bound. Otherwise the texture is queued and a loading frame is bound, and
    // this draw path calls the enqueue again on every frame the image stays unloaded.
    if (PictavoImage* image = QTE_TextureImage(entry.texture))
    {
        glBindTexture(GL_TEXTURE_2D, image->texture);
        // List pictures keep their aspect; thumbnails are square.
        if (image->textureHeight > 0)
            entry.layouts[LIST].size.x = static_cast<float>(image->textureWidth) * thumbSize /
                                         static_cast<float>(image->textureHeight);
    }
    else
    {
        // Without a document only a texture of its own picture file can load.
        QTE_Document* document = QTE_GetActiveDocument();
        if (document || (entry.texture->flags & QTE_TEXTURE_FLAG_OWN_PATH))
            AsyncTexLoader_Enqueue(entry.texture, document);
        DevTex_BindLoadingFrame();
    }
    const tbTexture_s::Layout& place = entry.layouts[layout];
    const float x = place.position.x;
    const float y = place.position.y;
    const float w = place.size.x;
    const float h = place.size.y;
    glTranslatef(x, y, 0.0f);
    QTE_DrawTexturePreviewQuad(w, h);
    glTranslatef(-x, -y, 0.0f);

    // Hover draws a red frame and the armed state a green one. An entry that is both gets green
    // last, on top.
    if (HitTest(CursorInContent(), entry, layout))
    {
        glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        DrawFrame(entry, layout);
    }
    if (entry.armed)
    {
        glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
        DrawFrame(entry, layout);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void QTE_TextureBrowserGUI::DrawFrame(const tbTexture_s& entry, int layout) const
{
    const tbTexture_s::Layout& place = entry.layouts[layout];
    const float x = place.position.x;
    const float y = place.position.y;
    const float w = layout == LIST ? panelSize.x - 50.0f : place.size.x;
    const float h = place.size.y;
    glLineWidth(4.0f);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINES);
    glVertex2f(x, y);
    glVertex2f(x + w + 2.0f, y);
    glVertex2f(x, y + h);
    glVertex2f(x + w + 2.0f, y + h);
    glVertex2f(x, y - 2.0f);
    glVertex2f(x, y + h + 2.0f);
    glVertex2f(x + w, y);
    glVertex2f(x + w, y + h);
    glEnd();
    glLineWidth(1.0f);
    glEnable(GL_TEXTURE_2D);
}

int QTE_TextureBrowserGUI::DrawThumbnails()
{
    int drawn = 0;
    for (tbTexture_s& entry : entries)
    {
        if (IsCulled(entry, THUMBNAILS))
            continue;
        DrawEntry(entry, THUMBNAILS);
        const tbTexture_s::Layout& place = entry.layouts[THUMBNAILS];
        PrintName(place.position.x, place.position.y + place.size.y, entry.texture);
        ++drawn;
    }
    return drawn;
}

int QTE_TextureBrowserGUI::DrawList()
{
    int drawn = 0;
    for (tbTexture_s& entry : entries)
    {
        if (IsCulled(entry, LIST))
            continue;
        DrawEntry(entry, LIST);
        const tbTexture_s::Layout& place = entry.layouts[LIST];
        // Text starts 8 pixels right of the picture, a quarter of its height down. The size and
        // use lines sit 15 pixels further right, at 20 and 40 pixels below.
        const float tx = place.position.x + place.size.x + 8.0f;
        const float ty = place.position.y + place.size.y * 0.25f;
        PrintName(tx, ty, entry.texture);
        const PictavoImage* image = QTE_TextureImage(entry.texture);
        const auto column = static_cast<int32_t>(tx + 15.0f);
        // Until the image loads, the size shows as 256 x 256 and the use count as 0.
        BrGuiPrintf(column, static_cast<int32_t>(ty + 20.0f), "%d x %d", image ? image->textureWidth : 256,
                    image ? image->textureHeight : 256);
        BrGuiPrintf(column, static_cast<int32_t>(ty + 40.0f), "Использована на %d фейсах",
                    image ? entry.texture->browserUseCount : 0);
        ++drawn;
    }
    return drawn;
}

void QTE_TextureBrowserGUI::Click()
{
    const Vector point = CursorInContent();
    qte_texture_s* picked = nullptr;
    for (tbTexture_s& entry : entries)
    {
        if (entry.hidden)
            continue;
        // Hits are tested against the current mode's layout. Each hit entry is armed and each
        // missed shown entry is disarmed, and the first hit that was already armed becomes the
        // pick. One click arms an entry and a second click on it picks it.
        if (HitTest(point, entry, mode))
        {
            if (entry.armed && !picked)
                picked = entry.texture;
            entry.armed = 1;
        }
        else
            entry.armed = 0;
    }
    // After the walk: the pick may show the browser again, which rebuilds the entries.
    if (picked)
        window->Pick(picked);
}

void QTE_CreateTextureBrowserGUI()
{
    if (!g_TextureBrowserGUI)
        g_TextureBrowserGUI = new QTE_TextureBrowserGUI;
}

void QTE_DestroyTextureBrowserGUI()
{
    delete g_TextureBrowserGUI;
    g_TextureBrowserGUI = nullptr;
}
