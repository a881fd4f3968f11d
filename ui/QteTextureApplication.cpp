/*
 * Builds the texture application tool window and applies its controls to the faces selected in the
 * active document. Face edits go through ApplyToSelectedFaces or btJFitClick. Each first turns the
 * selection into faces and gathers them in list order, then runs the edit inside
 * QTE_RecordFaceEdit, stepping a progress window once per face, and redraws. The values loaded
 * from a face (shifts, scales, rotation, lightmap scale, axes and texture) are held in members.
 * UpdateControls copies them into the controls with signals blocked, so loading never writes back
 * to the faces. A timer redraws the texture preview every 100 ms while the window is shown.
 */
#include "ui/QteTextureApplication.h"

#include "core/ActiveDocument.h"
#include "core/DocTexture.h"
#include "core/EditorOptions.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/FaceTextureEdit.h"
#include "document/MapFace.h"
#include "document/SelectionList.h"
#include "engine/GLContext.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tools/ToolInput.h"
#include "ui/FormControls.h"
#include "ui/QteMainWindow.h"
#include "ui/QteProgressForm.h"
#include "ui/QteReplaceTextureForm.h"
#include "ui/QteTexturesBrowser.h"
#include "ui/TexturePreviewQuad.h"
#include "ui/ToolWindowPlacement.h"
#include "views/ButtonPictures.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

TQteTextureApplication* qteTextureApplication = nullptr;

namespace
{
constexpr int PREVIEW_INTERVAL_MS = 100;
constexpr int PREVIEW_SIZE = 188;
// The spin boxes accept −100000 to 100000 with two decimals.
constexpr double SPIN_LIMIT = 100000.0;
constexpr int SPIN_DECIMALS = 2;
constexpr const char* PROGRESS_CAPTION = "Определяю фейсы брашев в выделенном...";
constexpr const char* MODE_NAMES[] = {"Выделение", "Наложение", "Бесшовное копирование"};
// Per justification button tag: the face operation's mode.
constexpr int JUSTIFY_MODES[] = {JUSTIFY_FIT,    JUSTIFY_TOP,   JUSTIFY_LEFT,
                                 JUSTIFY_CENTER, JUSTIFY_RIGHT, JUSTIFY_BOTTOM};

QDoubleSpinBox* FloatSpin(QWidget* parent, const char* name, const QRect& geometry, double step)
{
    auto* spin = QTE_FormControl<QDoubleSpinBox>(parent, name, geometry);
    spin->setRange(-SPIN_LIMIT, SPIN_LIMIT);
    spin->setDecimals(SPIN_DECIMALS);
    spin->setSingleStep(step);
    spin->setValue(1.0);
    // A typed number counts once it is complete (Enter, or leaving the field): each keystroke would
    // apply a part of it, and the progress window its apply shows takes the keys that follow.
    spin->setKeyboardTracking(false);
    return spin;
}

QString Formatted(const char* format, const Vector& axis, float shift)
{
    char text[256];
    // The format takes the three axis components and then the shift; longer output is cut to 255
    // characters.
    std::snprintf(text, sizeof(text), format, axis.x, axis.y, axis.z, shift);
    return QString::fromUtf8(text);
}

// Brushes in the selection give way to their faces, appended and marked selected, and the brush loses
// its mark; other objects that are not faces leave the list too unless kept, and lose their marks with
// it: a mark left behind would show an entity selected that no command takes, and its next click would
// unselect it.
void SelectionToFaces(QTE_Document* document, bool keepOthers)
{
    MiniVector<QTE_SelectableObject*>& selection = document->m_Selection;
    uint32_t i = 0;
    // The count is read on each pass because the loop both removes and appends entries.
    while (i < selection.count)
    {
        QTE_SelectableObject* object = selection[i];
        const int kind = object->Classify();
        if (kind == SO_MAP_FACE)
        {
            ++i;
            continue;
        }
        auto* brush = kind == SO_BRUSH ? dynamic_cast<QTE_BrushObject*>(object) : nullptr;
        if (!brush && keepOthers)
        {
            ++i;
            continue;
        }
        // i is not advanced after an erase, so whatever entry now sits at index i is examined
        // next.
        selection.erase(i);
        object->m_bSelected = false;
        if (!brush)
            continue;
        for (QTE_MapFace* face : brush->m_Faces)
        {
            // Faces are added through the unique insert, so a face already listed is not added
            // twice; its mark is set either way.
            QTE_AddUniqueSelectable(selection, face);
            face->m_bSelected = true;
        }
    }
}

// The faces of the selection, in list order.
std::vector<QTE_MapFace*> SelectedFaces(QTE_Document* document)
{
    std::vector<QTE_MapFace*> faces;
    for (QTE_SelectableObject* object : document->m_Selection)
    {
        if (object->Classify() == SO_MAP_FACE)
            faces.push_back(static_cast<QTE_MapFace*>(object));
    }
    return faces;
}

// The smallest and largest x, y and z over the vertices of all the faces, the first face seeding all
// six.
void CommonFaceExtents(const std::vector<QTE_MapFace*>& faces, Vector points[6])
{
    // Needs a non-empty list. The first face's own extremes seed all six slots; slots 0 and 1 hold
    // the vertices with the smallest and largest x, 2 and 3 the same for y, and 4 and 5 for z.
    faces.front()->GetExtremePoints(points);
    for (QTE_MapFace* face : faces)
    {
        for (int i = 0; i < face->m_iVertexCount; ++i)
        {
            const Vector& vertex = face->m_pVertices[i];
            for (int axis = 0; axis < 3; ++axis)
            {
                // Each slot stores the whole vertex, not only the one coordinate compared.
                if (vertex[axis] < points[axis * 2][axis])
                    points[axis * 2] = vertex;
                if (vertex[axis] > points[axis * 2 + 1][axis])
                    points[axis * 2 + 1] = vertex;
            }
        }
    }
}

void Redraw(TQteDocumentWindow* window)
{
    window->RequestRedraw();
    QTE_InvalidateViewports(window);
}
} // namespace

TQteTextureApplication::TQteTextureApplication(QWidget* mainForm)
    : QWidget(mainForm, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("qteTextureApplication");
    setWindowTitle("Наложение текстуры:");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    // Labels, buttons and the axis lines take the room their texts need in the editor's font.
    QTE_FormControl<QLabel>(this, "lbScale", QRect(8, 10, 130, 20), "Масштаб:");
    seScaleX = FloatSpin(this, "seScaleX", QRect(140, 8, 66, 24), 0.1);
    seScaleY = FloatSpin(this, "seScaleY", QRect(210, 8, 66, 24), 0.1);
    QTE_FormControl<QLabel>(this, "lbOffset", QRect(8, 38, 130, 20), "Смещение:");
    seOffsetX = FloatSpin(this, "seOffsetX", QRect(140, 36, 66, 24), 1.0);
    seOffsetY = FloatSpin(this, "seOffsetY", QRect(210, 36, 66, 24), 1.0);
    QTE_FormControl<QLabel>(this, "lbRotation", QRect(8, 66, 130, 20), "Поворот:");
    seRotation = FloatSpin(this, "seRotation", QRect(140, 64, 66, 24), 1.0);
    QTE_FormControl<QLabel>(this, "lbLmScale", QRect(8, 94, 130, 20), "Масштаб Лайтмапы:");
    seLmScale = QTE_FormControl<QSpinBox>(this, "seLmScale", QRect(140, 92, 66, 24));
    seLmScale->setPrefix("x");
    seLmScale->setRange(0, 1024);
    seLmScale->setValue(16);
    // Shown only: nothing stores a typed lightmap scale.
    seLmScale->setReadOnly(true);

    auto* gbJustify = QTE_FormControl<QGroupBox>(this, "gbJustify", QRect(8, 122, 268, 80));
    gbJustify->setTitle("Выравнивание:");
    struct JustifyButton
    {
        QToolButton*& button;
        const char* name;
        const char* hint;
    };
    const JustifyButton justify[] = {
        {btJFit, "btJFit", "Подогнать"},   {btJUp, "btJUp", "Верх"},        {btJLeft, "btJLeft", "Лево"},
        {btJCenter, "btJCenter", "Центр"}, {btJRight, "btJRight", "Право"}, {btJDown, "btJDown", "Низ"},
    };
    int tag = 0;
    for (const JustifyButton& b : justify)
    {
        // Buttons sit 30 pixels apart from x 8, so the sixth starts at 158 and ends at 186, left
        // of the check boxes at 190.
        b.button = QTE_FormControl<QToolButton>(gbJustify, b.name, QRect(8 + tag * 30, 20, 28, 28));
        b.button->setIcon(QTE_ButtonPicture(b.name));
        b.button->setIconSize(QSize(24, 24));
        b.button->setToolTip(QString::fromUtf8(b.hint));
        // The tag is the button's index in JUSTIFY_MODES, and the lambda passes that same tag to
        // btJFitClick: 0 fit, 1 top, 2 left, 3 centre, 4 right, 5 bottom.
        b.button->setProperty("tag", tag);
        connect(b.button, &QToolButton::clicked, this, [this, tag] { btJFitClick(tag); });
        ++tag;
    }
    btAlignWorld = QTE_FormControl<QCheckBox>(gbJustify, "btAlignWorld", QRect(190, 18, 70, 20), "Мир");
    btAlignFace = QTE_FormControl<QCheckBox>(gbJustify, "btAlignFace", QRect(190, 38, 70, 20), "Фейс");
    cbThreatAsOne = QTE_FormControl<QCheckBox>(gbJustify, "cbThreatAsOne", QRect(8, 54, 250, 20),
                                               "Обрабатывать как один");

    // One axis a row across the window: four numbers of six decimals each, the shift up to the world's
    // edge, need that width.
    auto* gbAxes = QTE_FormControl<QGroupBox>(this, "gbAxes", QRect(8, 244, CLIENT_WIDTH - 16, 76));
    gbAxes->setTitle("Оси");
    QTE_FormControl<QLabel>(gbAxes, "lbUAxis", QRect(6, 21, 40, 16), "U-Ось");
    edUAxis = QTE_FormControl<QLineEdit>(gbAxes, "edUAxis", QRect(48, 18, CLIENT_WIDTH - 108, 22));
    cbULock = QTE_FormControl<QCheckBox>(gbAxes, "cbULock", QRect(CLIENT_WIDTH - 56, 18, 32, 22), "Б");
    QTE_FormControl<QLabel>(gbAxes, "lbVAxis", QRect(6, 47, 40, 16), "V-Ось");
    edVAxis = QTE_FormControl<QLineEdit>(gbAxes, "edVAxis", QRect(48, 44, CLIENT_WIDTH - 108, 22));
    cbVLock = QTE_FormControl<QCheckBox>(gbAxes, "cbVLock", QRect(CLIENT_WIDTH - 56, 44, 32, 22), "Б");
    for (QCheckBox* lock : {cbULock, cbVLock})
        lock->setToolTip(QString::fromUtf8("Блокировка этой оси"));
    // The axes are shown, not edited: typed text would be stored nowhere.
    edUAxis->setReadOnly(true);
    edVAxis->setReadOnly(true);

    GLPreview = QTE_FormControl<TGLPanel>(this, "GLPreview", QRect(284, 8, PREVIEW_SIZE, PREVIEW_SIZE));
    lbSize = QTE_FormControl<QLabel>(this, "lbSize", QRect(284, 200, 188, 18), "Размер:");
    lbTextureName = QTE_FormControl<QLabel>(this, "lbTextureName", QRect(284, 220, 188, 18));

    btApply = QTE_FormControl<QPushButton>(this, "btApply", QRect(478, 8, 96, 25), "Применить");
    btBrowse = QTE_FormControl<QPushButton>(this, "btBrowse", QRect(478, 38, 96, 25), "Обзор...");
    btReplace = QTE_FormControl<QPushButton>(this, "btReplace", QRect(478, 68, 96, 25), "Заменить...");
    btHideMask = QTE_FormControl<QPushButton>(this, "btHideMask", QRect(478, 98, 96, 25), "Убрать маску");
    btReset = QTE_FormControl<QPushButton>(this, "btReset", QRect(478, 128, 96, 25), "Сбросить");
    btMode = QTE_FormControl<QPushButton>(this, "btMode", QRect(478, 158, 96, 25), "Режим");

    pmMode = new QMenu(this);
    pmMode->setObjectName("pmMode");
    QAction** items[] = {&miSelect, &miApply, &miSeamlessCopy};
    const char* itemNames[] = {"miSelect", "miApply", "miSeamlessCopy"};
    for (int i = 0; i < 3; ++i)
    {
        *items[i] = pmMode->addAction(QString::fromUtf8(MODE_NAMES[i]));
        (*items[i])->setObjectName(itemNames[i]);
        // The action's index i is the mode number, which also indexes MODE_NAMES for the window
        // title.
        connect(*items[i], &QAction::triggered, this, [this, i] { SetMode(i); });
    }

    PreviewRenderTimer = new QTimer(this);
    PreviewRenderTimer->setObjectName("PreviewRenderTimer");
    PreviewRenderTimer->setInterval(PREVIEW_INTERVAL_MS);
    connect(PreviewRenderTimer, &QTimer::timeout, this, [this] { DrawPreview(); });
    // PaintCallback renders a frame through the panel's context when it has one. The second
    // callback reaches RenderPreview through the global pointer, so it does nothing once the
    // window has been destroyed.
    GLPreview->PaintCallback = [](TGLPanel* sender)
    {
        if (qe_gl_context_descriptor_s* context = sender->Context())
            qe_gl_render_frame(context);
    };
    GLPreview->setPaintCallback(
        []
        {
            if (qteTextureApplication)
                qteTextureApplication->RenderPreview();
        });

    connect(seScaleX, &QDoubleSpinBox::valueChanged, this, [this] { seScaleXChange(); });
    connect(seScaleY, &QDoubleSpinBox::valueChanged, this, [this] { seScaleYChange(); });
    connect(seOffsetX, &QDoubleSpinBox::valueChanged, this, [this] { seOffsetXChange(); });
    connect(seOffsetY, &QDoubleSpinBox::valueChanged, this, [this] { seOffsetYChange(); });
    connect(seRotation, &QDoubleSpinBox::valueChanged, this, [this] { seRotationChange(); });
    connect(btApply, &QPushButton::clicked, this, [this] { btApplyClick(); });
    connect(btReset, &QPushButton::clicked, this, [this] { btResetClick(); });
    connect(btBrowse, &QPushButton::clicked, this, [this] { btBrowseClick(); });
    connect(btReplace, &QPushButton::clicked, this, [this] { btReplaceClick(); });
    connect(btHideMask, &QPushButton::clicked, this, [this] { btHideMaskClick(); });
    connect(btMode, &QPushButton::clicked, this, [this] { btModeClick(); });
    connect(cbULock, &QCheckBox::clicked, this, [this] { cbULockClick(); });
    // Both lock boxes go to one handler, which reads both check boxes.
    connect(cbVLock, &QCheckBox::clicked, this, [this] { cbULockClick(); });
    connect(cbThreatAsOne, &QCheckBox::clicked, this, [this] { cbThreatAsOneClick(); });

    ClearLoadedValues();
    qteTextureApplication = this;
    // Called after the global is set; the title shows the current mode.
    UpdateModeCaption();
}

TQteTextureApplication::~TQteTextureApplication()
{
    // A number typed but not yet ended counts when its field loses the focus, which its destruction
    // would do: the window is no longer there to apply it.
    for (QDoubleSpinBox* spin : {seScaleX, seScaleY, seOffsetX, seOffsetY, seRotation})
        spin->disconnect(this);
    if (qteTextureApplication == this)
        qteTextureApplication = nullptr;
}

void TQteTextureApplication::ClearLoadedValues()
{
    shiftU = shiftV = scaleU = scaleV = rotation = 0.0f;
    lightmapScale = 0;
    uAxis = vAxis = Vector();
    texture = nullptr;
}

void TQteTextureApplication::LoadFromFace(QTE_MapFace* face)
{
    ClearLoadedValues();
    FaceToControls(face);
}

// Copies the face's texture info and texture into the members, then refreshes the controls; unlike
// LoadFromFace, nothing is cleared first.
void TQteTextureApplication::FaceToControls(QTE_MapFace* face)
{
    const qte_face_texinfo_s& info = face->m_TexInfo;
    shiftU = info.uShift;
    shiftV = info.vShift;
    scaleU = info.uScale;
    scaleV = info.vScale;
    rotation = info.rotation;
    lightmapScale = info.lightmapScale;
    texture = face->m_pTexture;
    vAxis = info.vAxis;
    uAxis = info.uAxis;
    UpdateControls();
}

void TQteTextureApplication::ShowListedFace(QTE_Document* document)
{
    // Only the active document's selection is shown; calls for any other document are ignored.
    if (!document || document != QTE_GetActiveDocument())
        return;
    const std::vector<QTE_MapFace*> faces = SelectedFaces(document);
    if (faces.empty())
        return;
    // The chosen texture is kept because FaceToControls replaces it with the shown face's texture.
    QTE_DocTexture* const chosen = texture;
    // The last face in the list is the one shown.
    FaceToControls(faces.back());
    texture = chosen;
    UpdateControls();
}

void TQteTextureApplication::UpdateControls()
{
    const std::pair<QDoubleSpinBox*, float> spins[] = {{seOffsetX, shiftU},
                                                       {seOffsetY, shiftV},
                                                       {seScaleX, scaleU},
                                                       {seScaleY, scaleV},
                                                       {seRotation, rotation}};
    for (const auto& [spin, value] : spins)
    {
        const QSignalBlocker blocker(spin);
        spin->setValue(value);
    }
    {
        const QSignalBlocker blocker(seLmScale);
        seLmScale->setValue(lightmapScale);
    }
    // With no texture, the name and size labels keep whatever they showed before.
    if (texture)
    {
        lbTextureName->setText(QString::fromUtf8(texture->m_pTexture->name));
        lbSize->setText(QString("%1x%2").arg(texture->Width()).arg(texture->Height()));
    }
    // %f prints six decimals per number, the width the axes group is sized for.
    edUAxis->setText(Formatted("%f %f %f %f", uAxis, shiftU));
    edVAxis->setText(Formatted("%f %f %f %f", vAxis, shiftV));
}

void TQteTextureApplication::UpdateModeCaption()
{
    // MODE_NAMES has three entries, so mode must be 0, 1 or 2; the menu only passes those.
    setWindowTitle(QString::fromUtf8("Наложение текстуры, ") + QString::fromUtf8(MODE_NAMES[mode]));
}

void TQteTextureApplication::SetMode(int newMode)
{
    mode = newMode;
    UpdateModeCaption();
}

void TQteTextureApplication::ShowAxes(QTE_MapFace* face, const char* uFormat, const char* vFormat)
{
    const qte_face_texinfo_s& info = face->m_TexInfo;
    // Shows the face's own axes and shifts, not the member values.
    edUAxis->setText(Formatted(uFormat, info.uAxis, info.uShift));
    edVAxis->setText(Formatted(vFormat, info.vAxis, info.vShift));
}

void TQteTextureApplication::ApplyToSelectedFaces(const FaceStep& step)
{
    TQteDocumentWindow* window = QTE_ActiveDocumentWindow();
    // Nothing happens without an active document window.
    if (!window)
        return;
    QTE_Document* document = window->m_pDocument.get();
    // Brushes are split into their faces; other objects that are not faces leave the selection and
    // lose their marks.
    SelectionToFaces(document, false);
    const std::vector<QTE_MapFace*> faces = SelectedFaces(document);

    // The whole loop is one recorded face edit over the faces' owners.
    QTE_RecordFaceEdit(document, QTE_FaceOwners(faces),
                       [&faces, &step]
                       {
                           QTE_ProgressBegin(static_cast<int>(faces.size()), PROGRESS_CAPTION);
                           for (QTE_MapFace* face : faces)
                           {
                               step(face);
                               QTE_ProgressStep(1);
                           }
                           QTE_ProgressEnd();
                       });

    // The axis lines show the first face only when there is exactly one face, or when treatAsOne
    // is set. Otherwise they keep their text. In this format the U axis's z gets three decimals.
    if (faces.size() == 1 || (treatAsOne && !faces.empty()))
        ShowAxes(faces.front(), "%0.2f %0.2f %0.3f %0.2f", "%0.2f %0.2f %0.2f %0.2f");
    Redraw(window);
}

void TQteTextureApplication::SetUnlessLocked(float qte_face_texinfo_s::*field, bool locked, double value)
{
    // Converted once here, so every face gets the same float.
    const float number = static_cast<float>(value);
    ApplyToSelectedFaces(
        [field, locked, number](QTE_MapFace* face)
        {
            // A locked axis leaves the face untouched, though the selection is still turned into
            // faces and the edit still recorded.
            if (locked)
                return;
            face->m_TexInfo.*field = number;
            face->UpdateTexCoords();
            face->MarkMapModified();
        });
}

void TQteTextureApplication::seScaleXChange()
{
    // Scale X and offset X belong to U and follow the U lock; the Y values follow the V lock.
    SetUnlessLocked(&qte_face_texinfo_s::uScale, lockU, seScaleX->value());
}

void TQteTextureApplication::seScaleYChange()
{
    SetUnlessLocked(&qte_face_texinfo_s::vScale, lockV, seScaleY->value());
}

void TQteTextureApplication::seOffsetXChange()
{
    SetUnlessLocked(&qte_face_texinfo_s::uShift, lockU, seOffsetX->value());
}

void TQteTextureApplication::seOffsetYChange()
{
    SetUnlessLocked(&qte_face_texinfo_s::vShift, lockV, seOffsetY->value());
}

void TQteTextureApplication::seRotationChange()
{
    // The rotation is relative: every change turns the faces by the whole value shown.
    const float degrees = static_cast<float>(seRotation->value());
    // For example, stepping the box 0 → 1 → 2 turns the faces by 1 and then by 2, 3 degrees in
    // all.
    ApplyToSelectedFaces([degrees](QTE_MapFace* face) { face->RotateTexture(degrees); });
}

void TQteTextureApplication::btApplyClick()
{
    // Without a chosen texture nothing happens, not even the turn of the selection into faces.
    if (!texture)
        return;
    ApplyToSelectedFaces(
        [this](QTE_MapFace* face)
        {
            face->SetTexture(texture);
            face->UpdateTexCoords();
        });
}

void TQteTextureApplication::btResetClick()
{
    ApplyToSelectedFaces(
        [this](QTE_MapFace* face)
        {
            qte_face_texinfo_s& info = face->m_TexInfo;
            // A copy is taken before the reset so a locked axis and its shift can be put back.
            const qte_face_texinfo_s before = info;
            // The reset rebuilds world-aligned axes for everything. The locks restore only the
            // axis direction and shift, not the scale or rotation.
            face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
            if (lockU)
            {
                info.uAxis = before.uAxis;
                info.uShift = before.uShift;
            }
            if (lockV)
            {
                info.vAxis = before.vAxis;
                info.vShift = before.vShift;
            }
            face->UpdateTexCoords();
        });
}

void TQteTextureApplication::btJFitClick(int tag)
{
    TQteDocumentWindow* window = QTE_ActiveDocumentWindow();
    // A tag outside JUSTIFY_MODES is ignored.
    if (!window || tag < 0 || tag >= static_cast<int>(std::size(JUSTIFY_MODES)))
        return;
    QTE_Document* document = window->m_pDocument.get();
    // Unlike the other edits, entities stay selected beside the faces.
    SelectionToFaces(document, true);
    const std::vector<QTE_MapFace*> faces = SelectedFaces(document);
    const int justifyMode = JUSTIFY_MODES[tag];
    // Treating the faces as one needs at least two faces and the check box, so CommonFaceExtents
    // never gets an empty list.
    const bool asOne = faces.size() >= 2 && cbThreatAsOne->isChecked();
    QTE_RecordFaceEdit(document, QTE_FaceOwners(faces),
                       [&faces, justifyMode, asOne]
                       {
                           Vector common[6];
                           if (asOne)
                               CommonFaceExtents(faces, common);
                           for (QTE_MapFace* face : faces)
                           {
                               Vector own[6];
                               if (!asOne)
                                   face->GetExtremePoints(own);
                               // With asOne, every face is justified against the shared extremes
                               // of all the faces, so the group lines up as one surface. Otherwise
                               // each face uses its own extremes.
                               face->JustifyTexture(justifyMode, asOne ? common : own);
                           }
                       });
    // Reads the treatAsOne member, set by cbThreatAsOneClick, not the local asOne.
    if (faces.size() == 1 || (treatAsOne && !faces.empty()))
    {
        QTE_MapFace* first = faces.front();
        ShowAxes(first, "%0.2f %0.2f %0.2f %0.2f", "%0.2f %0.2f %0.2f %0.2f");
        // Only shifts and scales are read back from the first face. UpdateControls then rewrites
        // the axis lines from the uAxis and vAxis members and the new shifts.
        shiftU = first->m_TexInfo.uShift;
        shiftV = first->m_TexInfo.vShift;
        scaleU = first->m_TexInfo.uScale;
        scaleV = first->m_TexInfo.vScale;
        UpdateControls();
    }
    Redraw(window);
}

void TQteTextureApplication::FormShow()
{
    // Each selected face is loaded into the controls in turn, so the last one's values stay. This
    // also turns the selection into faces and runs as a recorded face edit.
    ApplyToSelectedFaces([this](QTE_MapFace* face) { FaceToControls(face); });
    QTE_PlaceToolWindow(this);
    if (QTE_Document* document = QTE_GetActiveDocument())
    {
        // The selection is faces now, which the box does not stand around.
        document->BoxTheSelection();
        // The document's current texture then replaces the face's texture as the one Apply uses.
        texture = document->m_pCurrentTexture;
        if (texture)
            lbTextureName->setText(QString::fromUtf8(texture->m_pTexture->name));
    }
    // FormClose and hideEvent stop the timer again.
    PreviewRenderTimer->start();
}

void TQteTextureApplication::FormClose()
{
    PreviewRenderTimer->stop();
    QTE_Document* document = QTE_GetActiveDocument();
    // With no active document, only the timer stops.
    if (!document)
        return;
    // The faces stay listed: only their marks go. An entity kept selected beside them keeps its mark, as
    // copy and delete still take it.
    for (QTE_SelectableObject* object : document->m_Selection)
        if (object->Classify() == SO_MAP_FACE)
            object->m_bSelected = false;
    if (TQteDocumentWindow* window = QTE_ActiveDocumentWindow())
        window->RequestRedraw();
}

void TQteTextureApplication::OnTexturePicked(qte_texture_s* picked)
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document || !picked)
        return;
    // Looked up by name in the active document; the result replaces texture even when it is null.
    texture = document->GetTexture(picked->name);
    if (texture)
        lbTextureName->setText(QString::fromUtf8(texture->m_pTexture->name));
    UpdateControls();
}

void TQteTextureApplication::DocumentDestroyed(QTE_Document* document)
{
    const auto owns = [this](const std::vector<QTE_DocTexture*>& list)
    { return std::find(list.begin(), list.end(), texture) != list.end(); };
    // A texture from the document being destroyed is forgotten, so neither Apply nor the preview
    // uses it afterwards.
    if (texture && (owns(document->m_Textures) || owns(document->m_FallbackTextures)))
        texture = nullptr;
}

void TQteTextureApplication::btBrowseClick()
{
    if (qteTexturesBrowser)
        qteTexturesBrowser->ShowForPick([this](qte_texture_s* picked) { OnTexturePicked(picked); });
}

void TQteTextureApplication::btReplaceClick()
{
    if (qteReplaceTextureForm)
        qteReplaceTextureForm->show();
}

void TQteTextureApplication::btHideMaskClick()
{
    EditorOptions.g_bShowSelectionMask = !EditorOptions.g_bShowSelectionMask;
    // The caption names what the next click will do.
    btHideMask->setText(EditorOptions.g_bShowSelectionMask ? "Убрать маску" : "Показать маску");
    if (TQteDocumentWindow* window = QTE_ActiveDocumentWindow())
        window->RequestRedraw();
}

void TQteTextureApplication::btModeClick()
{
    // Opens at the mouse position; its actions call SetMode.
    pmMode->popup(QCursor::pos());
}

void TQteTextureApplication::cbULockClick()
{
    lockU = cbULock->isChecked();
    lockV = cbVLock->isChecked();
    // The face operations read the locks too.
    g_bTextureULock = lockU;
    g_bTextureVLock = lockV;
}

void TQteTextureApplication::cbThreatAsOneClick()
{
    // Read only by the axis display in ApplyToSelectedFaces and btJFitClick.
    treatAsOne = cbThreatAsOne->isChecked();
}

void TQteTextureApplication::DrawPreview()
{
    // Nothing is drawn while the window is not visible.
    if (!isVisible())
        return;
    if (qe_gl_context_descriptor_s* context = GLPreview->Context())
    {
        qe_gl_render_frame(context);
        GLPreview->FrameDrawn();
    }
}

void TQteTextureApplication::RenderPreview()
{
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    // Unbinding first means that, with no texture, the cleared frame shows no leftover texture.
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!texture)
        return;
    texture->Bind();
    // The quad is sized to the panel's current width and height in pixels.
    QTE_DrawTexturePreviewQuad(static_cast<float>(GLPreview->width()),
                               static_cast<float>(GLPreview->height()));
}

void TQteTextureApplication::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // As in the terrain window, only the program's own show() runs FormShow, which also restarts
    // the timer.
    if (!event->spontaneous())
        FormShow();
}

void TQteTextureApplication::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void TQteTextureApplication::hideEvent(QHideEvent* event)
{
    // The preview stops while hidden; FormShow starts it again.
    PreviewRenderTimer->stop();
    QWidget::hideEvent(event);
}
