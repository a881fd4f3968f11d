#pragma once

#include "ui/FormPlacement.h"
#include "ui/TexturesBrowserGUI.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class TGLPanel;
struct qe_gl_context_descriptor_s;
struct qte_texture_s;

// The textures browser: the textures of the active document's texture plug-in by category, as
// thumbnails or a list, filtered by name and use; a pick goes to the caller's callback. Its creation
// makes the GL view of its texture panel and, with the view current, the program's shared GL resources;
// the plug-ins start up in that view later, on the initialization thread, so the GUI thread leaves it
// released. Its destruction frees the resources in the view.
class TQteTexturesBrowser : public QTE_CentredDialog, public QTE_TextureBrowserWindow
{
public:
    using PickCallback = std::function<void(qte_texture_s* texture)>;

    explicit TQteTexturesBrowser(QWidget* mainForm = nullptr);
    ~TQteTexturesBrowser() override;

    // Keeps the callback for the next pick and shows the window without waiting for it; the callback gets
    // the texture the user picks, once.
    void ShowForPick(PickCallback callback);

    QListWidget* lbCats;
    TGLPanel* pnTextures;
    QScrollBar* sbScroll;
    QGroupBox* gbView;
    QGroupBox* rbMode;
    QRadioButton* rbModeList;
    QRadioButton* rbModeThumbnails;
    QLineEdit* edPreviewSize;
    QLineEdit* edFilter;
    QCheckBox* cbOnlyUsed;
    QPushButton* btMark;
    QPushButton* btReplace;
    QTimer* HeartBeat;
    PickCallback pickCallback;

    // The texture panel's view; null when no GL context could be made.
    qe_gl_context_descriptor_s* glContext() const;
    // Leaves no context current on the calling thread, so that another thread may take the view.
    static void ReleaseView();

    void FormShow();
    void HeartBeatTimer();
    void pnTexturesResize();
    void edPreviewSizeChange();
    void edFilterChange();
    void cbOnlyUsedClick();
    void rbModeClick(int index);
    void sbScrollChange(int position);
    void lbCatsClick();
    void pnTexturesClick();

    // QTE_TextureBrowserWindow
    void SetScrollRange(int maximum, int pageSize) override;
    void SetScrollPosition(int position) override;
    void ClearCategories() override;
    void AddCategoryItem(const char* name, qte_textures_category_s* category) override;
    void CursorPos(float& x, float& y) const override;
    void Pick(qte_texture_s* texture) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The application's wheel messages while the cursor is over the texture panel; the panel's clicks.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QTE_TextureBrowserGUI* GUI() const;

    bool m_bGLResources = false;
    // The release that ends a double click is no click of its own.
    bool m_bSkipRelease = false;
};

extern TQteTexturesBrowser* qteTexturesBrowser;
