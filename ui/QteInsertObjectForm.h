#pragma once

#include "ui/FormPlacement.h"

#include <QIcon>
#include <QPixmap>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTE_ObjectClassDescriptor;

// The entity classes of the active document's game as a tree grouped by name prefix, filtered by a
// text; a double-clicked class is inserted as a point entity, or as a brush entity over a new brush.
class TQteInsertObjectForm : public QTE_CentredDialog
{
public:
    explicit TQteInsertObjectForm(QWidget* mainForm = nullptr);
    ~TQteInsertObjectForm() override;

    // The filter is emptied and the tree filled.
    void FormShow();
    void leFilterChange();
    // A class node inserts its class; a class or group node closes the window.
    void tvObjectsDblClick();
    // The classes of the active document that the filter keeps (case-sensitive part of the name), base
    // classes and the world class left out, under their prefix groups and "Остальное".
    void FillTree();
    // A point entity at the box gizmo's centre (at the origin while the box is hidden), or a brush entity
    // over the chosen object made in the box (a cube of twice the grid step about the origin while the
    // box is hidden); it becomes the selection, which the box then fits.
    void InsertClass(QTE_ObjectClassDescriptor* objectClass);

    QLabel* lbFilter;
    QLineEdit* leFilter;
    QLabel* lbObjects;
    QTreeWidget* tvObjects;
    // The tree's pictures: 1, a class; 2, a group.
    QPixmap TreeImages[2];

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The pictures as the nodes show them: "Остальное"'s classes show picture 2 while selected.
    QIcon m_ClassPicture;
    QIcon m_GroupPicture;
    QIcon m_OtherClassPicture;
};

extern TQteInsertObjectForm* qteInsertObjectForm;
