#pragma once

#include "core/common/Vector.h"

#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;
class QTE_DocTexture;
class QTE_Document;
class QTE_MapFace;
class TGLPanel;
struct qte_face_texinfo_s;
struct qte_texture_s;

// The tool window that puts a texture on faces and aligns it: scale, shift, rotation, justification,
// axis reset and axis locks. Showing it turns the active document's selection into faces; while it
// shows, the select tool picks single faces. Each change of faces made here is one history step.
class TQteTextureApplication : public QWidget
{
public:
    static constexpr int CLIENT_WIDTH = 580;
    static constexpr int CLIENT_HEIGHT = 328;

    // What "Режим" chose; shown in the caption only.
    enum
    {
        MODE_SELECT = 0,
        MODE_APPLY = 1,
        MODE_SEAMLESS_COPY = 2
    };

    using FaceStep = std::function<void(QTE_MapFace* face)>;

    explicit TQteTextureApplication(QWidget* mainForm = nullptr);
    ~TQteTextureApplication() override;

    // Forgets the values shown, then shows the face's.
    void LoadFromFace(QTE_MapFace* face);
    void FaceToControls(QTE_MapFace* face);
    // The values of the last face the document's selection lists, when it is the active document and
    // lists one; the window's texture stays.
    void ShowListedFace(QTE_Document* document);
    // The selection becomes faces, the step runs on each under the progress window as one history
    // step, the first face's axes are shown when one face or all as one are edited, and the views
    // redraw. Nothing without an active document window.
    void ApplyToSelectedFaces(const FaceStep& step);
    void UpdateControls();
    void UpdateModeCaption();
    void RenderPreview();
    // Makes the picked texture the window's.
    void OnTexturePicked(qte_texture_s* picked);
    // The document is going: the window lets go of its texture when it is one of that document's.
    void DocumentDestroyed(QTE_Document* document);

    void FormShow();
    void FormClose();
    void seScaleXChange();
    void seScaleYChange();
    void seOffsetXChange();
    void seOffsetYChange();
    void seRotationChange();
    void btApplyClick();
    void btResetClick();
    // Shared by the six justification buttons; the tag (0..5) picks the mode.
    void btJFitClick(int tag);
    void btBrowseClick();
    void btReplaceClick();
    void btHideMaskClick();
    void btModeClick();
    void cbULockClick();
    void cbThreatAsOneClick();
    void SetMode(int newMode);

    QDoubleSpinBox* seScaleX;
    QDoubleSpinBox* seScaleY;
    QDoubleSpinBox* seOffsetX;
    QDoubleSpinBox* seOffsetY;
    QDoubleSpinBox* seRotation;
    QSpinBox* seLmScale;
    QToolButton* btJFit;
    QToolButton* btJUp;
    QToolButton* btJLeft;
    QToolButton* btJCenter;
    QToolButton* btJRight;
    QToolButton* btJDown;
    QCheckBox* btAlignWorld;
    QCheckBox* btAlignFace;
    QCheckBox* cbThreatAsOne;
    QLineEdit* edUAxis;
    QLineEdit* edVAxis;
    QCheckBox* cbULock;
    QCheckBox* cbVLock;
    QLabel* lbSize;
    QLabel* lbTextureName;
    TGLPanel* GLPreview;
    QPushButton* btApply;
    QPushButton* btBrowse;
    QPushButton* btReplace;
    QPushButton* btHideMask;
    QPushButton* btReset;
    QPushButton* btMode;
    QTimer* PreviewRenderTimer;
    QMenu* pmMode;
    QAction* miSelect;
    QAction* miApply;
    QAction* miSeamlessCopy;

    int mode = MODE_APPLY;
    bool lockU = false;
    bool lockV = false;
    bool treatAsOne = false;
    // The texture "Применить" puts on faces; a texture of the active document, not owned.
    QTE_DocTexture* texture = nullptr;

    // The values shown.
    float shiftU = 0.0f;
    float shiftV = 0.0f;
    float scaleU = 0.0f;
    float scaleV = 0.0f;
    float rotation = 0.0f;
    int lightmapScale = 0;
    // The axes shown with shiftU and shiftV as their fourth value.
    Vector uAxis;
    Vector vAxis;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The spin's value into that field of every selected face, unless the field's axis is locked.
    void SetUnlessLocked(float qte_face_texinfo_s::*field, bool locked, double value);
    void ClearLoadedValues();
    void ShowAxes(QTE_MapFace* face, const char* uFormat, const char* vFormat);
    void DrawPreview();
};

extern TQteTextureApplication* qteTextureApplication;
