/*
 * A texture browser dialog: a GL panel where g_TextureBrowserGUI draws the textures, with controls
 * around it for categories, view mode, thumbnail size, filter, "only used" and scrolling. The
 * form's handlers pass each change to that GUI, reached through GUI(), which is null unless the
 * constructor got the panel's GL context and set up the GL resources. The form becomes the GUI's
 * window, and its public methods (SetScrollRange, AddCategoryItem, CursorPos, Pick) give access to
 * the scroll bar, category list, cursor and picking. While the form shows, a 10 ms heartbeat
 * renders frames, and an application-wide event filter turns wheel, click and resize events on the
 * panel into GUI calls. ShowForPick stores a callback that Pick runs once after hiding the form.
 */
#include "ui/QteTexturesBrowser.h"

#include "core/Cursor.h"
#include "engine/GLContext.h"
#include "ui/DisplayText.h"
#include "ui/FormControls.h"
#include "ui/FormNumbers.h"
#include "ui/GLResources.h"
#include "ui/QteMainWindow.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <GL/gl.h>

#include <algorithm>
#include <utility>

// Set by the constructor; the destructor clears it only while it still points to that instance.
TQteTexturesBrowser* qteTexturesBrowser = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 844;
constexpr int CLIENT_HEIGHT = 521;
constexpr int HEARTBEAT_MS = 10;
// Thumbnail size used when the size field holds 0 or less; it matches the field's initial text
// "128".
constexpr int DEFAULT_THUMB_SIZE = 128;

// Paint callback of the panel: clears to black, then lets the GUI draw, if one exists.
void PaintTextures()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (g_TextureBrowserGUI)
        g_TextureBrowserGUI->Render();
}
} // namespace

TQteTexturesBrowser::TQteTexturesBrowser(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteTexturesBrowser");
    setWindowTitle("Текстуры");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    BuildControls();

    qteTexturesBrowser = this;
    // The form is still hidden: a native panel gets its window now, so that its view exists before the
    // plug-ins start up in it.
    if (pnTextures->testAttribute(Qt::WA_NativeWindow))
        pnTextures->winId();
    // Without a current context the panel is hidden and lbNoGL stays in its place, and
    // m_bGLResources stays false, so GUI() returns null and every handler does nothing.
    if (!pnTextures->makeCurrent())
    {
        pnTextures->hide();
        return;
    }
    findChild<QLabel*>("lbNoGL")->hide();
    pnTextures->setPaintCallback(PaintTextures);
    QTE_InitGLResources();
    m_bGLResources = true;
    // The GUI gets this form as its window and the panel's starting size; later sizes come from
    // pnTexturesResize.
    g_TextureBrowserGUI->window = this;
    g_TextureBrowserGUI->SetPanelSize(
        Vector(static_cast<float>(pnTextures->width()), static_cast<float>(pnTextures->height()), 0.0f));
    // The context made current for setup is released again; frames are drawn later through
    // qe_gl_render_frame in HeartBeatTimer.
    ReleaseView();
}

void TQteTexturesBrowser::BuildControls()
{
    QTE_FormControl<QLabel>(this, "lbCatsCaption", {8, 4, 161, 16}, "Категории:");
    lbCats = QTE_FormControl<QListWidget>(this, "lbCats", {8, 22, 161, 205});
    connect(lbCats, &QListWidget::itemClicked, this, [this] { lbCatsClick(); });

    // Seen only where the panel has no GL view.
    QTE_FormControl<QLabel>(this, "lbNoGL", {177, 8, 630, 505},
                            "Если вы это видите, то у вас поломался OpenGL :(")
        ->setAlignment(Qt::AlignCenter);
    // Same geometry as lbNoGL, so the label shows exactly where the panel would be.
    pnTextures = new TGLPanel(this);
    pnTextures->setObjectName("pnTextures");
    pnTextures->setGeometry(177, 8, 630, 505);
    sbScroll = QTE_FormControl<QScrollBar>(this, "sbScroll", {809, 8, 17, 505});
    sbScroll->setOrientation(Qt::Vertical);
    sbScroll->setSingleStep(1);
    sbScroll->setPageStep(100);
    // No range until SetScrollRange gives one.
    sbScroll->setMaximum(0);
    connect(sbScroll, &QScrollBar::valueChanged, this, [this](int position) { sbScrollChange(position); });

    gbView = QTE_FormControl<QGroupBox>(this, "gbView", {8, 232, 161, 200});
    gbView->setTitle(QString::fromUtf8("Вид:"));
    rbMode = QTE_FormControl<QGroupBox>(gbView, "rbMode", {8, 18, 145, 66});
    rbMode->setTitle(QString::fromUtf8("Отображать:"));
    rbModeList = QTE_FormControl<QRadioButton>(rbMode, "rbModeList", {8, 20, 130, 20}, "Список");
    rbModeThumbnails =
        QTE_FormControl<QRadioButton>(rbMode, "rbModeThumbnails", {8, 42, 130, 20}, "Миниатюры");
    rbModeThumbnails->setChecked(true);
    auto* modes = new QButtonGroup(rbMode);
    // The button ids are the GUI's mode values, so rbModeClick passes the id straight to SetMode.
    modes->addButton(rbModeList, QTE_TextureBrowserGUI::LIST);
    modes->addButton(rbModeThumbnails, QTE_TextureBrowserGUI::THUMBNAILS);
    connect(modes, &QButtonGroup::idClicked, this, [this](int index) { rbModeClick(index); });
    QTE_FormControl<QLabel>(gbView, "lbPreviewSize", {8, 90, 145, 16}, "Размер миниатюры:");
    edPreviewSize = QTE_FormControl<QLineEdit>(gbView, "edPreviewSize", {8, 108, 145, 22}, "128");
    connect(edPreviewSize, &QLineEdit::textChanged, this, [this] { edPreviewSizeChange(); });
    QTE_FormControl<QLabel>(gbView, "lbFilter", {8, 136, 145, 16}, "Фильтр:");
    edFilter = QTE_FormControl<QLineEdit>(gbView, "edFilter", {8, 154, 145, 22});
    connect(edFilter, &QLineEdit::textChanged, this, [this] { edFilterChange(); });

    cbOnlyUsed =
        QTE_FormControl<QCheckBox>(this, "cbOnlyUsed", {8, 438, 165, 36}, "Только использованые текстуры");
    connect(cbOnlyUsed, &QCheckBox::clicked, this, [this] { cbOnlyUsedClick(); });
    // Neither has an action.
    btMark = QTE_FormControl<QPushButton>(this, "btMark", {8, 484, 78, 27}, "Пометить");
    btReplace = QTE_FormControl<QPushButton>(this, "btReplace", {91, 484, 78, 27}, "Заменить");

    // Started in showEvent and stopped in hideEvent.
    HeartBeat = new QTimer(this);
    HeartBeat->setObjectName("HeartBeat");
    HeartBeat->setInterval(HEARTBEAT_MS);
    connect(HeartBeat, &QTimer::timeout, this, [this] { HeartBeatTimer(); });
}

TQteTexturesBrowser::~TQteTexturesBrowser()
{
    // Also removed here, because the form may be destroyed while it still shows.
    qApp->removeEventFilter(this);
    if (m_bGLResources)
    {
        // The panel's context is made current so the GL resources are freed in the context they
        // were created in.
        pnTextures->makeCurrent();
        QTE_FreeGLResources();
    }
    if (qteTexturesBrowser == this)
        qteTexturesBrowser = nullptr;
}

void TQteTexturesBrowser::ShowForPick(PickCallback callback)
{
    // Replaces any callback left from an earlier ShowForPick that never picked.
    pickCallback = std::move(callback);
    show();
    raise();
}

qe_gl_context_descriptor_s* TQteTexturesBrowser::glContext() const
{
    return pnTextures->descriptor();
}

void TQteTexturesBrowser::ReleaseView()
{
    qe_gl_release_current();
}

QTE_TextureBrowserGUI* TQteTexturesBrowser::GUI() const
{
    return m_bGLResources ? g_TextureBrowserGUI : nullptr;
}

void TQteTexturesBrowser::showEvent(QShowEvent* event)
{
    QTE_CentredDialog::showEvent(event);
    // Installed on the whole application so wheel events reach eventFilter whatever widget has
    // focus; removed in hideEvent.
    qApp->installEventFilter(this);
    // The heartbeat draws only a shown window: hidden, it does not beat.
    HeartBeat->start();
    FormShow();
}

void TQteTexturesBrowser::hideEvent(QHideEvent* event)
{
    HeartBeat->stop();
    qApp->removeEventFilter(this);
    QTE_CentredDialog::hideEvent(event);
}

void TQteTexturesBrowser::FormShow()
{
    QTE_TextureBrowserGUI* gui = GUI();
    TQteDocumentWindow* window = qteMainWindow ? qteMainWindow->ActiveDocumentWindow() : nullptr;
    // Categories are filled only with a GUI, an active document window and that window's texture
    // category; otherwise the panel keeps what it had.
    if (!gui || !window || !window->m_pTextureCategory)
        return;
    gui->FillCategories(window->m_pDocument.get(), window->m_pTextureCategory);
    gui->SetOnlyUsed(cbOnlyUsed->isChecked());
    pnTexturesResize();
}

void TQteTexturesBrowser::HeartBeatTimer()
{
    if (!isVisible() || !GUI())
        return;
    if (qe_gl_context_descriptor_s* context = pnTextures->descriptor())
    {
        qe_gl_render_frame(context);
        pnTextures->FrameDrawn();
    }
}

void TQteTexturesBrowser::pnTexturesResize()
{
    if (QTE_TextureBrowserGUI* gui = GUI())
        gui->SetPanelSize(
            Vector(static_cast<float>(pnTextures->width()), static_cast<float>(pnTextures->height()), 0.0f));
}

void TQteTexturesBrowser::edPreviewSizeChange()
{
    // A result of 0 or less, e.g. from "0" or "-5", falls back to DEFAULT_THUMB_SIZE.
    const int32_t size = QTE_ControlTextToInt(edPreviewSize->text());
    if (QTE_TextureBrowserGUI* gui = GUI())
        gui->SetThumbSize(static_cast<float>(size > 0 ? size : DEFAULT_THUMB_SIZE));
}

void TQteTexturesBrowser::edFilterChange()
{
    const QByteArray text = edFilter->text().toUtf8();
    if (QTE_TextureBrowserGUI* gui = GUI())
        gui->SetFilter(text.isEmpty() ? nullptr : text.constData());
}

void TQteTexturesBrowser::cbOnlyUsedClick()
{
    if (QTE_TextureBrowserGUI* gui = GUI())
        gui->SetOnlyUsed(cbOnlyUsed->isChecked());
}

void TQteTexturesBrowser::rbModeClick(int index)
{
    if (QTE_TextureBrowserGUI* gui = GUI())
        gui->SetMode(index);
}

void TQteTexturesBrowser::sbScrollChange(int position)
{
    if (QTE_TextureBrowserGUI* gui = GUI())
        gui->SetScroll(static_cast<float>(position));
}

void TQteTexturesBrowser::lbCatsClick()
{
    QListWidgetItem* item = lbCats->currentItem();
    QTE_TextureBrowserGUI* gui = GUI();
    if (!item || !gui)
        return;
    // The category pointer was stored as a quintptr by AddCategoryItem.
    gui->ShowCategory(reinterpret_cast<qte_textures_category_s*>(item->data(Qt::UserRole).value<quintptr>()));
}

void TQteTexturesBrowser::pnTexturesClick()
{
    if (QTE_TextureBrowserGUI* gui = GUI())
        gui->Click();
}

bool TQteTexturesBrowser::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::Wheel:
    {
        // Because the filter is application-wide, the wheel is handled only when the cursor is
        // over the panel; elsewhere it goes on as normal.
        if (QTE_WidgetUnderCursor() != pnTextures || !GUI())
            return false;
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Step is two thirds of the field's thumbnail size in integer math, e.g. 128 * 2 / 3 = 85;
        // a downward wheel (negative delta) scrolls by -85.
        const auto step = static_cast<float>(QTE_ControlTextToInt(edPreviewSize->text()) * 2 / 3);
        if (delta < 0)
            GUI()->ScrollBy(-step);
        else if (delta > 0)
            GUI()->ScrollBy(step);
        // Consumed over the panel even with a zero delta.
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == pnTextures && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        {
            // The release that ends the double click is then skipped, so it adds no third click.
            m_bSkipRelease = true;
            pnTexturesClick();
            // A double click picks at once, also where the platform sent no release of its first click.
            if (isVisible())
                pnTexturesClick();
        }
        return false;
    case QEvent::MouseButtonPress:
        // A new click: whatever release a double click left undelivered is no longer awaited.
        if (watched == pnTextures)
            m_bSkipRelease = false;
        return false;
    case QEvent::MouseButtonRelease:
        // A left release is a click unless a double click just handled it.
        if (watched == pnTextures && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        {
            if (m_bSkipRelease)
                m_bSkipRelease = false;
            else
                pnTexturesClick();
        }
        return false;
    case QEvent::Resize:
        if (watched == pnTextures)
            pnTexturesResize();
        return false;
    default:
        return false;
    }
}

void TQteTexturesBrowser::SetScrollRange(int maximum, int pageSize)
{
    // E.g. maximum 1000 and page 300 give a scroll range of 0..700, so the last page ends at the
    // content's end; a negative page counts as 0.
    pageSize = std::max(pageSize, 0);
    sbScroll->setPageStep(pageSize);
    sbScroll->setMaximum(std::max(0, maximum - pageSize));
}

void TQteTexturesBrowser::SetScrollPosition(int position)
{
    sbScroll->setValue(position);
}

void TQteTexturesBrowser::ClearCategories()
{
    lbCats->clear();
}

void TQteTexturesBrowser::AddCategoryItem(const char* name, qte_textures_category_s* category)
{
    // The list owns the item; ClearCategories deletes it along with the rest.
    auto* item = new QListWidgetItem(QTE_DisplayText(name), lbCats);
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(category)));
}

void TQteTexturesBrowser::CursorPos(float& x, float& y) const
{
    int screenX = 0;
    int screenY = 0;
    QTE_GetCursorPos(screenX, screenY);
    // Panel-local coordinates, the same frame as the size passed to SetPanelSize.
    const QPoint local = pnTextures->mapFromGlobal(QPoint(screenX, screenY));
    x = static_cast<float>(local.x());
    y = static_cast<float>(local.y());
}

void TQteTexturesBrowser::Pick(qte_texture_s* texture)
{
    // Hiding first stops the heartbeat and removes the event filter before the callback runs.
    hide();
    // Cleared first: the callback may show the browser for another pick.
    PickCallback callback = std::move(pickCallback);
    pickCallback = nullptr;
    // With no callback, as after a plain show(), a pick only closes the browser.
    if (callback)
        callback(texture);
}
