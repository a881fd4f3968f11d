#pragma once

#include "core/Stopwatch.h"
#include "core/common/Vector.h"
#include "plugins/plugin_api/EntityRenderRecord.h"
#include "plugins/plugin_api/RenderRecords.h"
#include "ui/FormPlacement.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;
class QTE_Camera;
class TGLPanel;
struct QTE_FSNode;

// The window in which the user picks a model, sprite or BSP file of the game for an entity key: the
// render plug-in's files as a folder tree and a filtered list, the clicked model drawn live in a preview
// with a free camera of its own, its sequence, render mode and wireframe overlay. While it shows, the
// render plug-in takes its camera and clock from here.
class TQteModelBrowser : public QTE_CentredDialog
{
public:
    explicit TQteModelBrowser(QWidget* mainForm = nullptr);
    ~TQteModelBrowser() override;

    QLabel* lbDirs;
    QTreeWidget* tvFolders;
    QLabel* lbNavNotes;
    TGLPanel* pnGLOutput;
    QGroupBox* gbFiles;
    QListWidget* lbFiles;
    QLineEdit* edFileFilter;
    QLineEdit* edFilePath;
    QGroupBox* gbParams;
    QComboBox* cbAnim;
    QComboBox* cbSkin;
    QGroupBox* rgRenderMode;
    QRadioButton* rgRenderModeItems[4];
    QCheckBox* cbWireframeOverlay;
    QPushButton* btEyeView;
    QPushButton* btOk;
    QPushButton* btCancel;
    QTimer* mvHeartBeat;

    // Shows the window modally; the chosen path when it closes, empty after "Отмена".
    QString Choose();
    // The preview camera's position, forward, up and right vectors, copied into the record handed out.
    const re_camera_s* GetCamera();
    void GetViewState(float* frameTime, float* time) const;

    void FormShow();
    void FormResize();
    void tvFoldersClick();
    void edFileFilterChange();
    void lbFilesClick();
    void cbAnimChange();
    void rgRenderModeClick();
    void cbWireframeOverlayClick();
    void btEyeViewClick();
    void btOkClick();
    void btCancelClick();
    void mvHeartBeatTimer();
    // The preview's paint callback: one frame in the panel's context.
    void PreviewFrame();
    // Camera input of the whole application while the cursor is over the preview; true when handled.
    bool EventsMessage(QObject* watched, QEvent* event);

    std::unique_ptr<QTE_Camera> camera;
    bool mouseLook = false;
    Vector lookDelta;
    std::unique_ptr<QTE_FSNode> root;
    int model = -1;
    QTE_Stopwatch stopwatch;
    float frameTime = 0.0f;
    float time = 0.0f;
    // What the render plug-in draws of the previewed model.
    qte_entity_render_s entity;
    // A model was just chosen: the camera frames it once the plug-in has drawn it and written its bounds.
    bool frameModel = false;
    re_camera_s cameraRecord;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DrawGrid() const;
    // The camera moved back along its view from the centre of the drawn model's bounds until their sphere
    // fills the preview's narrower side; a model without bounds leaves it where it is.
    void FrameModel();
    // The preview's centre on the screen.
    void PreviewCentre(int& x, int& y) const;
};

extern TQteModelBrowser* qteModelBrowser;

// The paths of the list (count entries of entrySize bytes) that are models: a studio model's texture
// file, "<name>T.mdl" listed beside "<name>.mdl" (in any case and with either separator), is none.
std::vector<std::string> QTE_ModelPaths(const char* entries, int32_t count, size_t entrySize);
