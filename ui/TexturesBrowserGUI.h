#pragma once

#include "core/common/Vector.h"

#include <cstdint>
#include <vector>

class QTE_Document;
struct qte_texture_s;
struct qte_textures_category_s;

// One texture of the browser: where each layout puts it and whether it is marked or filtered out.
struct tbTexture_s
{
    struct Layout
    {
        Vector position;
        Vector size;
        uint8_t flag;
    };

    qte_texture_s* texture;
    Layout layouts[2]; // 0 the list, 1 the thumbnails
    uint8_t armed;     // clicked once: the next click on it picks it
    uint8_t hidden;    // filtered out
};

// What the drawing object drives of the browser's window: its scroll bar and category list, the cursor
// over the texture panel and the pick. The window fills it; tests script it.
class QTE_TextureBrowserWindow
{
public:
    virtual ~QTE_TextureBrowserWindow() = default;
    // The scroll bar's range: its maximum and its page size, in that order.
    virtual void SetScrollRange(int maximum, int pageSize) = 0;
    virtual void SetScrollPosition(int position) = 0;
    virtual void ClearCategories() = 0;
    // A line of the category list carrying its category (null: every plug-in category).
    virtual void AddCategoryItem(const char* name, qte_textures_category_s* category) = 0;
    // The cursor in the texture panel's client pixels (it may lie outside the panel).
    virtual void CursorPos(float& x, float& y) const = 0;
    // The user picked the texture.
    virtual void Pick(qte_texture_s* texture) = 0;
};

// Lays out, draws and hit-tests the browser's textures, as a grid of thumbnails or as a list with
// details. One process-wide object, made with the shared GL resources.
class QTE_TextureBrowserGUI
{
public:
    static constexpr int LIST = 0;
    static constexpr int THUMBNAILS = 1;
    static constexpr int FILTER_SIZE = 256;

    explicit QTE_TextureBrowserGUI(QTE_TextureBrowserWindow* window = nullptr);

    // The category list for the document's texture plug-in, then that category's textures. Nothing
    // when the document has no texture plug-in.
    void FillCategories(QTE_Document* document, qte_textures_category_s* category);
    // The category's textures; null: those of every category of the active document's plug-in. With
    // no active document the browser shows nothing.
    void ShowCategory(qte_textures_category_s* category);
    void AddCategory(qte_textures_category_s* category);
    void Relayout();
    void LayoutList();
    void LayoutThumbnails();
    void SetPanelSize(const Vector& size);
    void SetThumbSize(float size);
    void SetMode(int mode);
    void ScrollBy(float dy);
    void SetScroll(float position);
    // Null or empty shows every texture the only-used rule keeps.
    void SetFilter(const char* text);
    void SetOnlyUsed(bool onlyUsed);
    // The panel's frame, its context current with pixels from the top-left corner.
    void Render();
    // A click or double click on the panel at the window's cursor.
    void Click();

    bool IsCulled(const tbTexture_s& entry, int layout) const;
    bool HitTest(const Vector& point, const tbTexture_s& entry, int layout) const;
    bool IsHidden(const qte_texture_s* texture) const;

    QTE_TextureBrowserWindow* window;
    Vector panelSize;
    Vector scroll;
    Vector extents[2];
    std::vector<tbTexture_s> entries;
    float thumbSize = 128.0f;
    int mode = THUMBNAILS;
    char filter[FILTER_SIZE] = {};
    bool onlyUsed = false;

private:
    // The scroll bar's range for the current layout.
    void SetScrollRange();
    void RecomputeHidden();
    // The cursor in content coordinates.
    Vector CursorInContent() const;
    void DrawEntry(tbTexture_s& entry, int layout);
    void DrawFrame(const tbTexture_s& entry, int layout) const;
    // The number of entries drawn.
    int DrawThumbnails();
    int DrawList();
};

// The process-wide object; null outside the GL start-up and shutdown.
extern QTE_TextureBrowserGUI* g_TextureBrowserGUI;

// Made by the GL start-up right after the toolkit and deleted first at the GL shutdown; the browser
// window makes itself its window.
void QTE_CreateTextureBrowserGUI();
void QTE_DestroyTextureBrowserGUI();
