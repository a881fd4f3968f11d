#pragma once

#include <QDialog>

#include "ui/ReferenceFields.h"

#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTE_Viewport;

// The reference-image dialog of one 2D viewport: the picture's file, its offset and scale, and nine
// buttons that put it against a corner, an edge or the centre of the viewport's visible area.
class TQteReferenceLoad : public QDialog
{
public:
    static constexpr int CLIENT_WIDTH = 390;
    static constexpr int CLIENT_HEIGHT = 292;

    explicit TQteReferenceLoad(QWidget* mainForm = nullptr);
    ~TQteReferenceLoad() override;

    // Binds the dialog to the viewport, fills the controls from its picture record and shows the dialog
    // modally where it stands.
    void ShowForViewport(QTE_Viewport* boundViewport);

    void btBrowseReferenceClick();
    void btOkClick();
    void btApplyChangesClick();
    void btCancelClick();
    void btTopLeftClick();
    void btTopClick();
    void btTopRightClick();
    void btLeftClick();
    void btCenterClick();
    void btRightClick();
    void btBottomLeftClick();
    void btBottomClick();
    void btBottomRightClick();

    // The viewport the dialog was opened for last; not owned.
    QTE_Viewport* viewport = nullptr;

    QLabel* lbReferencePath;
    QLineEdit* edReferencePath;
    QPushButton* btBrowseReference;
    QGroupBox* gbPosAndScale;
    QGroupBox* gbVieportRelative;
    QLabel* lbOffset;
    QLineEdit* edFirstCoord;
    QLineEdit* edSecondCoord;
    QLabel* lbScale;
    QSpinBox* seScale;
    QPushButton* btTopLeft;
    QPushButton* btTop;
    QPushButton* btTopRight;
    QPushButton* btLeft;
    QPushButton* btCenter;
    QPushButton* btRight;
    QPushButton* btBottomLeft;
    QPushButton* btBottom;
    QPushButton* btBottomRight;
    QPushButton* btOk;
    QPushButton* btApplyChanges;
    QPushButton* btCancel;

private:
    // The picture file dialog, starting on all supported formats; false when cancelled.
    static bool OpenDialog(std::string& path);
    void FillControls();
    // The controls' values, as applying takes them.
    QTE_ReferenceFields TypedFields() const;
    void Anchor(int column, int row);
};

extern TQteReferenceLoad* qteReferenceLoad;
