#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class QTE_TerrainFace;

// The terrain tool's window: the face being edited, the tool's sub-tool, the resolution of new terrain
// and the brush radius and power the sub-tools read. Shown while the terrain tool is active.
class TQteTerrainEditor : public QWidget
{
public:
    static constexpr int CLIENT_WIDTH = 420;
    static constexpr int CLIENT_HEIGHT = 365;

    explicit TQteTerrainEditor(QWidget* mainForm = nullptr);
    ~TQteTerrainEditor() override;

    // The previous face loses its chosen mark, the new one (may be null) gets it; the resolution box
    // shows the face's resolution without applying it.
    void SetEditedFace(QTE_TerrainFace* face);
    // Sub-tool 1; the resolution box takes the option's default.
    void FormShow();
    // Sub-tool 1; no face is edited any more; the active document window redraws.
    void FormClose();
    void btSelectClick();
    void btRaiseLowerClick();
    void btLockVertsClick();
    // Re-tessellates the edited face at the box's resolution.
    void seTerrainResolutionChange();
    void tbToolRadiusChange();
    // The typed number becomes the radius track bar's position; an empty text keeps the radius and
    // shows the conversion error.
    void edToolRadChange();
    void tbToolPowChange();
    // After a confirmation, the edited face's terrain becomes a group of prism brushes.
    void btConvertToBrushesClick();

    // Not owned; null while no face is edited.
    QTE_TerrainFace* editedFace = nullptr;

    QGroupBox* gbParameters;
    QLabel* lbTerrainResolution;
    QSpinBox* seTerrainResolution;
    QGroupBox* gbTools;
    QToolButton* btSelect;
    QToolButton* btRaiseLower;
    QToolButton* btLockVerts;
    QLabel* lbToolRadius;
    QSlider* tbToolRadius;
    QLineEdit* edToolRad;
    QLabel* lbToolPow;
    QSlider* tbToolPow;
    QLineEdit* edToolPow;
    QGroupBox* gbActions;
    QPushButton* btConvertToBrushes;
    QPushButton* btRemoveTerrain;
    QPushButton* btConvertToModel;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

extern TQteTerrainEditor* qteTerrainEditor;

// The brush power a power track bar position stands for (position / 32), as the window shows it: up
// to three decimals, no trailing zeros, no leading zero (48 → "1.5", 1 → ".031", 32 → "1").
QString QTE_TerrainPowerText(int position);
