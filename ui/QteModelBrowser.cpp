/*
 * Implements the model picker: a folder tree and a filtered file list built from the render
 * plug-in's model list, plus a GL preview in which the plug-in draws the clicked model. Showing
 * the window installs an application-wide event filter and starts a 1 ms heartbeat. Each tick
 * renders a frame through PreviewFrame, which advances the clock, applies mouse look, draws the
 * grid and the entity record, and frames the camera once after a new model is chosen. The widget
 * handlers edit the shared entity record (sequence, render mode, overlay flag) that the next frame
 * draws. Choose runs the window modally and returns the path field.
 */
#include "ui/QteModelBrowser.h"

#include "core/ActiveDocument.h"
#include "core/Cursor.h"
#include "core/EditorOptions.h"
#include "core/PromptService.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "engine/GLContext.h"
#include "engine/GLEntryPoints.h"
#include "engine/QtVirtualKeys.h"
#include "plugin_host/RePlugin.h"
#include "ui/DisplayText.h"
#include "ui/FSNode.h"
#include "ui/FSTreeView.h"
#include "ui/LabelledControl.h"
#include "views/Camera.h"
#include "views/GLPanel.h"
#include "views/GridDrawing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>
#include <set>
#include <tuple>

TQteModelBrowser* qteModelBrowser = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 688;
constexpr int CLIENT_HEIGHT = 649;
// The distance the camera moves along its forward vector for each wheel event, however large the
// wheel delta is.
constexpr float WHEEL_STEP = 10.0f;
// Indexed like the radio buttons; rgRenderModeClick stores a button's index directly as
// entity.renderMode.
const char* const RENDER_MODES[] = {"Каркасная модель", "Плоское затенение", "Сглаженое затенение",
                                    "С текстурированием"};

QComboBox* LabelledCombo(QWidget* parent, const char* name, const char* caption, const QRect& geometry)
{
    auto* box = QTE_LabelledControl<QComboBox>(parent, name, caption, geometry);
    box->setEditable(true);
    // Prompt text shown in the editable box until an item is chosen.
    box->setEditText("<Выберите>");
    return box;
}

// The GL panel's paint callback. Being a plain function, it reaches the window through the global
// and does nothing when no window exists.
void PaintPreview()
{
    if (qteModelBrowser)
        qteModelBrowser->PreviewFrame();
}
} // namespace

TQteModelBrowser::TQteModelBrowser(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteModelBrowser");
    setWindowTitle("Обзор моделей");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(CLIENT_WIDTH, CLIENT_HEIGHT);
    setModal(true);

    lbDirs = QTE_FormControl<QLabel>(this, "lbDirs", QRect(8, 8, 209, 15), "Каталоги:");
    tvFolders = QTE_FormControl<QTreeWidget>(this, "tvFolders", QRect(8, 24, 209, 297));
    tvFolders->setHeaderHidden(true);
    lbNavNotes = QTE_FormControl<QLabel>(this, "lbNavNotes", QRect(225, 8, 455, 15),
                                         "Просмотр(зажатие ЛКМ + WASD - навигация, СКМ и ПКМ - паннинг):");
    pnGLOutput = QTE_FormControl<TGLPanel>(this, "pnGLOutput", QRect(225, 24, 455, 449));
    // Every frame the panel paints goes through PreviewFrame.
    pnGLOutput->setPaintCallback(PaintPreview);

    gbFiles = QTE_FormControl<QGroupBox>(this, "gbFiles", QRect(8, 329, 209, 312));
    gbFiles->setTitle("Файлы");
    lbFiles = QTE_FormControl<QListWidget>(gbFiles, "lbFiles", QRect(8, 20, 193, 188));
    edFileFilter = QTE_LabelledControl<QLineEdit>(gbFiles, "edFileFilter", "Фильтр:", QRect(8, 232, 193, 24));
    edFilePath =
        QTE_LabelledControl<QLineEdit>(gbFiles, "edFilePath", "Выбранный файл:", QRect(8, 280, 193, 24));
    edFilePath->setReadOnly(true);

    gbParams = QTE_FormControl<QGroupBox>(this, "gbParams", QRect(225, 481, 455, 127));
    gbParams->setTitle("Параметры");
    cbAnim = LabelledCombo(gbParams, "cbAnim", "Анимация:", QRect(8, 36, 209, 24));
    cbSkin = LabelledCombo(gbParams, "cbSkin", "Скин:", QRect(8, 84, 209, 24));
    rgRenderMode = QTE_FormControl<QGroupBox>(gbParams, "rgRenderMode", QRect(225, 14, 222, 86));
    rgRenderMode->setTitle("Режим отрисовки");
    for (int i = 0; i < 4; ++i)
    {
        rgRenderModeItems[i] = new QRadioButton(QString::fromUtf8(RENDER_MODES[i]), rgRenderMode);
        rgRenderModeItems[i]->setGeometry(8, 16 + 17 * i, 206, 17);
        // All four buttons report to one handler, which scans them for the checked one.
        connect(rgRenderModeItems[i], &QRadioButton::clicked, this, [this] { rgRenderModeClick(); });
    }
    rgRenderModeItems[0]->setChecked(true);
    cbWireframeOverlay = QTE_FormControl<QCheckBox>(gbParams, "cbWireframeOverlay", QRect(225, 104, 222, 17),
                                                    "Оверлей каркасной модели");
    btEyeView = QTE_FormControl<QPushButton>(this, "btEyeView", QRect(225, 616, 100, 25), "Вид из глаз");
    btOk = QTE_FormControl<QPushButton>(this, "btOk", QRect(519, 616, 75, 25), "Ок");
    btCancel = QTE_FormControl<QPushButton>(this, "btCancel", QRect(605, 616, 75, 25), "Отмена");

    mvHeartBeat = new QTimer(this);
    mvHeartBeat->setObjectName("mvHeartBeat");
    // A 1 ms interval asks for frames as fast as the event loop allows. The timer runs only
    // between showEvent and hideEvent.
    mvHeartBeat->setInterval(1);

    connect(tvFolders, &QTreeWidget::itemClicked, this, [this] { tvFoldersClick(); });
    connect(edFileFilter, &QLineEdit::textChanged, this, [this] { edFileFilterChange(); });
    connect(lbFiles, &QListWidget::itemClicked, this, [this] { lbFilesClick(); });
    connect(cbAnim, &QComboBox::activated, this, [this] { cbAnimChange(); });
    connect(cbWireframeOverlay, &QCheckBox::clicked, this, [this] { cbWireframeOverlayClick(); });
    connect(btEyeView, &QPushButton::clicked, this, [this] { btEyeViewClick(); });
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
    connect(mvHeartBeat, &QTimer::timeout, this, [this] { mvHeartBeatTimer(); });

    camera = std::make_unique<QTE_Camera>();
    // Starts in turn mode; pressing the right or middle button switches to fly mode until the
    // button is released.
    camera->SetMode(QTE_Camera::MODE_TURN);
    camera->SetPosition(Vector(-200, -200, 200));
    camera->SetAngles(Vector(45, 0, 45));
    stopwatch.Start();
    // Zeroes every field of the plug-in record, then sets the few non-zero defaults. modelIndex -1
    // means no model.
    memset(&entity, 0, sizeof(entity));
    entity.modelIndex = -1;
    entity.scale = 1.0f;
    entity.frameRate = 1.0f;
    entity.renderMode = ENTITY_RENDER_TEXTURED;

    qteModelBrowser = this;
}

TQteModelBrowser::~TQteModelBrowser()
{
    // The filter is application-wide, so it is removed here too in case the window is destroyed
    // while shown.
    qApp->removeEventFilter(this);
    if (qteModelBrowser == this)
        qteModelBrowser = nullptr;
}

QString TQteModelBrowser::Choose()
{
    exec();
    // Empty when Cancel cleared the field or when no file was clicked since the window was shown.
    return edFilePath->text();
}

const re_camera_s* TQteModelBrowser::GetCamera()
{
    // Copies into a member so that the returned pointer stays valid after the call; each call
    // overwrites the same record.
    cameraRecord.origin = camera->m_vPosition;
    cameraRecord.forward = camera->m_vForward;
    cameraRecord.up = camera->m_vUp;
    cameraRecord.right = camera->m_vRight;
    return &cameraRecord;
}

void TQteModelBrowser::GetViewState(float* outFrameTime, float* outTime) const
{
    *outFrameTime = frameTime;
    *outTime = time;
}

void TQteModelBrowser::showEvent(QShowEvent* event)
{
    QTE_CentredDialog::showEvent(event);
    // Installed only while the window is shown, so keyboard and mouse input reaches the preview
    // camera only then.
    qApp->installEventFilter(this);
    mvHeartBeat->start();
    FormShow();
}

void TQteModelBrowser::hideEvent(QHideEvent* event)
{
    mvHeartBeat->stop();
    qApp->removeEventFilter(this);
    // Clearing mouse look here means that a button release missed while hidden cannot leave the
    // next show re-centring the cursor every frame.
    mouseLook = false;
    QTE_CentredDialog::hideEvent(event);
}

void TQteModelBrowser::resizeEvent(QResizeEvent* event)
{
    QTE_CentredDialog::resizeEvent(event);
    // The preview follows every side of the window; what is under and beside it keeps its distance.
    const int dw = width() - CLIENT_WIDTH;
    // Offsets from the designed client size. For example, a window 788 wide gives dw = 100: the
    // preview becomes 555 wide and OK moves to x = 619.
    const int dh = height() - CLIENT_HEIGHT;
    pnGLOutput->setGeometry(225, 24, 455 + dw, 449 + dh);
    lbNavNotes->setGeometry(225, 8, 455 + dw, 15);
    tvFolders->setGeometry(8, 24, 209, 297 + dh);
    gbFiles->move(8, 329 + dh);
    gbParams->setGeometry(225, 481 + dh, 455 + dw, 127);
    btEyeView->move(225, 616 + dh);
    btOk->move(519 + dw, 616 + dh);
    btCancel->move(605 + dw, 616 + dh);
    // Keeps the GL context's viewport size in step with the panel's new size.
    FormResize();
}

void TQteModelBrowser::FormResize()
{
    qe_gl_context_descriptor_s* context = pnGLOutput->descriptor();
    if (!context)
        return;
    context->position = Vector(0, 0, 0);
    // Measured in device pixels: with a pixel ratio of 2, a 455 by 449 panel gives a 910 by 898
    // viewport.
    context->size = Vector(pnGLOutput->width() * pnGLOutput->devicePixelRatio(),
                           pnGLOutput->height() * pnGLOutput->devicePixelRatio(), 0);
}

void TQteModelBrowser::FormShow()
{
    // Cleared on every show, so a path chosen earlier is returned only if it is picked again.
    edFilePath->clear();
    const QTE_Document* document = QTE_GetActiveDocument();
    if (!document)
        return;
    QTE_RePlugin* render = document->m_pRenderPlugin;
    if (!render)
    {
        QTE_GetPromptService().ShowMessage(
            "Для текущей конфигурации не указан плагин отрисовки - просмотр моделей невозможен", "Ошибка",
            QTE_PromptService::ICON_ERROR);
        return;
    }
    // A fresh tree on each show replaces the previous root and all its nodes.
    root = std::make_unique<QTE_FSNode>("root:");
    tvFolders->clear();
    char* names = nullptr;
    // The plug-in fills names with count records of RE_LIST_NAME_SIZE bytes each. The buffer goes
    // back to the plug-in through FreeList once the tree is built.
    const int32_t count = render->ListModels(&names);
    for (const std::string& path : QTE_ModelPaths(names, count, RE_LIST_NAME_SIZE))
        root->AddPath(path.c_str(), path.c_str());
    QTE_ShowFSTree(tvFolders, *root);
    render->FreeList(names);
}

void TQteModelBrowser::tvFoldersClick()
{
    // With no tree (no plug-in, or no document when shown), there is nothing to list.
    if (tvFolders->topLevelItemCount() == 0)
        return;
    // An empty filter string: a folder click lists its files without applying the typed filter.
    QTE_ListFolderFiles(lbFiles, tvFolders, QString());
}

void TQteModelBrowser::edFileFilterChange()
{
    QTE_ListFolderFiles(lbFiles, tvFolders, edFileFilter->text());
}

void TQteModelBrowser::lbFilesClick()
{
    const QListWidgetItem* item = lbFiles->currentItem();
    if (!item)
        return;
    // The path is set before the plug-in checks, so a file can be chosen even without a render
    // plug-in.
    edFilePath->setText(item->text());
    const QTE_Document* document = QTE_GetActiveDocument();
    if (!document || !document->m_pRenderPlugin)
        return;
    QTE_RePlugin* render = document->m_pRenderPlugin;
    // The model list's own bytes name the file.
    model = render->LoadModel(nullptr, QTE_ListedPath(item).constData());
    // The plug-in writes the bounds of the sequence it draws; a model without sequences writes none.
    StoreRenderVector(entity.modelMins, Vector());
    // Zeroed bounds give FrameModel a radius of 0 when the plug-in writes none, so the camera
    // stays where it is.
    StoreRenderVector(entity.modelMaxs, Vector());
    // Framing waits for the next drawn frame, in which the plug-in writes the bounds.
    frameModel = true;
    cbAnim->clear();
    re_sequence_s* sequences = nullptr;
    int32_t count = 0;
    render->GetSequences(model, &sequences, &count);
    // A null sequence array adds nothing, even with a non-zero count.
    for (int32_t i = 0; i < count && sequences; ++i)
    {
        // The name stays within its record, ended or not.
        const char* name = sequences[i].name;
        // The item's data is the sequence index, which equals its combo index because items are
        // added in order.
        cbAnim->addItem(QTE_DisplayText(std::string(name, strnlen(name, sizeof(sequences[i].name))).c_str()),
                        i);
    }
    // Selects the first sequence, or none when the model has no sequences. cbAnimChange then
    // stores that index, which is -1 for none.
    cbAnim->setCurrentIndex(cbAnim->count() > 0 ? 0 : -1);
    cbAnimChange();
}

void TQteModelBrowser::cbAnimChange()
{
    entity.sequence = cbAnim->currentIndex();
    // Each newly selected sequence plays from its start.
    entity.frame = 0.0f;
}

void TQteModelBrowser::rgRenderModeClick()
{
    for (int i = 0; i < 4; ++i)
    {
        if (rgRenderModeItems[i]->isChecked())
            entity.renderMode = i;
    }
}

void TQteModelBrowser::cbWireframeOverlayClick()
{
    // The overlay is one bit of entity.flags; the other bits keep their values.
    if (cbWireframeOverlay->isChecked())
        entity.flags |= ENTITY_RENDER_OVERLAY;
    else
        entity.flags &= ~ENTITY_RENDER_OVERLAY;
}

void TQteModelBrowser::btEyeViewClick()
{
    // Eye view puts the camera at the origin with fixed angles, whatever the model's size.
    camera->SetPosition(Vector(0, 0, 0));
    camera->SetAngles(Vector(90, 0, 90));
}

void TQteModelBrowser::btOkClick()
{
    // Leaves edFilePath as it is, so Choose returns it.
    close();
}

void TQteModelBrowser::btCancelClick()
{
    // Emptied before closing, so Choose returns an empty path.
    edFilePath->clear();
    close();
}

void TQteModelBrowser::mvHeartBeatTimer()
{
    qe_gl_context_descriptor_s* context = pnGLOutput->Context();
    // Without a GL context yet, the tick draws nothing.
    if (!context)
        return;
    qe_gl_render_frame(context);
    pnGLOutput->FrameDrawn();
}

void TQteModelBrowser::PreviewFrame()
{
    // Stopwatch milliseconds become seconds. frameTime is the gap since the previous frame: 1016
    // ms and then 1033 ms give 0.017 s.
    const float now = static_cast<float>(stopwatch.Elapsed()) * 0.001f;
    frameTime = now - time;
    time = now;

    // The 2D viewport background from the grid options, stored as components from 0 to 255.
    const QTE_Color3& background = EditorOptions.GridOptions.m_cViewportBackground2D;
    // The clear colour set on the next line is used by the following frame's glClear.
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(background[0] / 255.0f, background[1] / 255.0f, background[2] / 255.0f, 1.0f);

    lookDelta = Vector();
    if (mouseLook)
    {
        int x = 0, y = 0, centreX = 0, centreY = 0;
        QTE_GetCursorPos(x, y);
        PreviewCentre(centreX, centreY);
        // The cursor's offset from the preview centre, scaled by the mouse sensitivity; the cursor
        // is then put back at the centre, so each frame reads only new movement. For example, 5
        // pixels to the right with sensitivity 0.2 gives a delta of 1.
        lookDelta = Vector((x - centreX) * EditorOptions.m_flMouseSensivity,
                           (y - centreY) * EditorOptions.m_flMouseSensivity, 0);
        QTE_SetCursorPos(centreX, centreY);
    }
    // Called every frame, with zero deltas outside mouse look.
    camera->Move(lookDelta.x, lookDelta.y);
    camera->SetupViewForPanel(pnGLOutput->descriptor());

    DrawGrid();
    glEnable(GL_DEPTH_TEST);

    const QTE_Document* document = QTE_GetActiveDocument();
    if (model != -1 && document && document->m_pRenderPlugin)
    {
        // The record is refreshed each frame from the chosen model before the plug-in draws it.
        entity.modelIndex = model;
        entity.scale = 1.0f;
        // The frame advances by elapsed seconds times frameRate: 0.017 s at rate 1 adds 0.017.
        entity.frame += frameTime * entity.frameRate;
        glEnable(GL_TEXTURE_2D);
        glColor3f(1, 1, 1);
        document->m_pRenderPlugin->DrawEntity(&entity);
        glDisable(GL_TEXTURE_2D);
        // Runs only after DrawEntity, which writes the bounds that FrameModel reads.
        if (frameModel)
        {
            frameModel = false;
            FrameModel();
        }
    }
}

void TQteModelBrowser::FrameModel()
{
    const Vector mins = LoadRenderVector(entity.modelMins);
    const Vector maxs = LoadRenderVector(entity.modelMaxs);
    const Vector extent = maxs - mins;
    // Half the box diagonal, the radius of a sphere around the bounds. Bounds from (-16,-16,0) to
    // (16,16,72) give an extent of length about 85.0 and a radius of about 42.5.
    const float radius = std::sqrt(extent.Dot(extent)) * 0.5f;
    const qe_gl_context_descriptor_s* context = pnGLOutput->descriptor();
    // A zero, NaN or infinite radius, or a panel with no size, leaves the camera where it is.
    if (!context || !(radius > 0.0f) || !std::isfinite(radius) || context->size.x <= 0.0f ||
        context->size.y <= 0.0f)
        return;
    // The projection's vertical angle is the field of view over the aspect; the narrower side decides.
    const double aspect = static_cast<double>(context->size.x) / context->size.y;
    // Half the vertical angle in radians, fov / aspect degrees times pi / 360. With fov 90 and a
    // 455 by 449 panel (aspect about 1.013) this is about 0.775.
    const double vertical = EditorOptions.m_flFov / aspect * std::numbers::pi / 360.0;
    // The horizontal half angle is atan(tan(vertical) * aspect), about 0.782 in the example above;
    // the smaller of the two, 0.775, is used.
    const double half = std::min(vertical, std::atan(std::tan(vertical) * aspect));
    if (!(half > 0.0 && half < std::numbers::pi / 2))
        return;
    // The distance at which the sphere just fits the narrower side is radius / sin(half): 42.5 /
    // sin(0.775) gives about 60.7.
    const auto distance = static_cast<float>(radius / std::sin(half));
    // Backs away along the current view direction; the camera's angles are unchanged.
    camera->SetPosition((mins + maxs) * 0.5f - camera->m_vForward * distance);
}

void TQteModelBrowser::DrawGrid() const
{
    QTE_SetGridLineSmoothing(EditorOptions.GridOptions);
    // The grid spans -512 to 512 on both axes in the z = 0 plane.
    constexpr int HALF = 512;
    glBegin(GL_LINES);
    // A fine 16-unit grid in dark red is drawn first, then yellow 512-unit lines over it. A 512
    // step gives only the lines at -512, 0 and 512.
    for (const auto& [step, red, green] : {std::tuple{16, 0.5f, 0.0f}, std::tuple{512, 1.0f, 1.0f}})
    {
        glColor3f(red, green, 0.0f);
        for (int i = -HALF; i <= HALF; i += step)
        {
            glVertex3f(i, -HALF, 0);
            glVertex3f(i, HALF, 0);
            glVertex3f(-HALF, i, 0);
            glVertex3f(HALF, i, 0);
        }
    }
    QTE_DrawAxisLines(16.0f);
    glEnd();
}

void TQteModelBrowser::PreviewCentre(int& x, int& y) const
{
    // In global screen coordinates, the same space as the cursor positions compared with it.
    const QPoint centre = pnGLOutput->mapToGlobal(pnGLOutput->rect().center());
    x = centre.x();
    y = centre.y();
}

bool TQteModelBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // The whole application's events pass through here while the window is shown.
    return EventsMessage(watched, event);
}

bool TQteModelBrowser::EventsMessage(QObject* watched, QEvent* event)
{
    // Each event is taken where it reaches a widget, never also on its way through the window.
    if (!isVisible() || !watched->isWidgetType() || QTE_WidgetUnderCursor() != pnGLOutput)
        return false;
    switch (event->type())
    {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys go to the camera while the cursor is over the preview, whichever widget has the
        // focus, and are consumed.
        camera->HandleKey(QTE_VirtualKeyOfEvent(*key), event->type() == QEvent::KeyPress);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    {
        // Presses on any widget other than the panel pass on; only a press on the panel starts
        // mouse look.
        if (watched != pnGLOutput)
            return false;
        const auto button = static_cast<QMouseEvent*>(event)->button();
        mouseLook = true;
        int x = 0, y = 0;
        PreviewCentre(x, y);
        QTE_SetCursorPos(x, y);
        // The left button keeps turn mode; the right and middle buttons switch to fly mode until
        // release.
        if (button == Qt::RightButton || button == Qt::MiddleButton)
            camera->SetMode(QTE_Camera::MODE_FLY);
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Any release ends mouse look and restores turn mode, whichever button was pressed.
        mouseLook = false;
        camera->SetMode(QTE_Camera::MODE_TURN);
        return true;
    case QEvent::Wheel:
    {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Only the wheel delta's sign counts: one fixed step forward or back per event.
        camera->m_vPosition += camera->m_vForward * (delta < 0 ? -WHEEL_STEP : WHEEL_STEP);
        return true;
    }
    default:
        return false;
    }
}

std::vector<std::string> QTE_ModelPaths(const char* entries, int32_t count, size_t entrySize)
{
    // A path as compared: lower case, one separator.
    const auto key = [](std::string path)
    {
        for (char& c : path)
            c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return path;
    };
    std::vector<std::string> paths;
    std::set<std::string> keys;
    // A null buffer yields no paths.
    for (int32_t i = 0; i < count && entries; ++i)
    {
        const char* entry = entries + static_cast<size_t>(i) * entrySize;
        // Each record ends at its first NUL or after entrySize bytes, whichever comes first.
        paths.emplace_back(entry, strnlen(entry, entrySize));
        keys.insert(key(paths.back()));
    }
    const std::string textureEnd = "t.mdl";
    std::vector<std::string> models;
    for (const std::string& path : paths)
    {
        const std::string k = key(path);
        // A path is a texture file when its key ends in "t.mdl" and the key with ".mdl" in place
        // of that ending is listed. "guardt.mdl" is dropped when "guard.mdl" exists, while
        // "robot.mdl" stays unless "robo.mdl" is listed. "t.mdl" alone is too short to count.
        const bool textures = k.size() > textureEnd.size() &&
                              k.compare(k.size() - textureEnd.size(), textureEnd.size(), textureEnd) == 0 &&
                              keys.count(k.substr(0, k.size() - textureEnd.size()) + ".mdl") != 0;
        // Kept paths keep their original spelling and order; only the comparison uses keys.
        if (!textures)
            models.push_back(path);
    }
    return models;
}
