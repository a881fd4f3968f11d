/*
 * Lists the entity classes of the active document's game loader in a tree and inserts the class
 * that is double-clicked into that document. FillTree rebuilds the whole tree on each show and on
 * each change of the filter text. Each class node carries its class descriptor pointer in a data
 * role, which the double-click handler reads back. InsertClass makes a point entity directly, or
 * first makes an object in the box gizmo and turns it into a brush entity; in both cases the
 * result becomes the selection, which the box then fits.
 */
#include "ui/QteInsertObjectForm.h"

#include "core/ActiveDocument.h"
#include "document/BoxGizmo.h"
#include "document/ClassDescriptors.h"
#include "document/ClassPrefixGroups.h"
#include "document/CreationStep.h"
#include "document/Document.h"
#include "document/DocumentWindowLink.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "ui/FormControls.h"
#include "ui/QteObjectPropsWnd.h"
#include "views/ButtonPictures.h"

#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTreeWidget>

// Set by the constructor. The destructor clears it only while it still names this form, so
// destroying an older form leaves a newer one reachable.
TQteInsertObjectForm* qteInsertObjectForm = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 456;
constexpr int CLIENT_HEIGHT = 347;
constexpr QSize PICTURE_SIZE(16, 16);
// Role that holds a class descriptor pointer as quintptr; group nodes and "Остальное" get no data
// under it.
constexpr int CLASS_ROLE = Qt::UserRole;

QTE_ObjectClassDescriptor* NodeClass(const QTreeWidgetItem* node)
{
    // A node without data under the role gives an invalid QVariant, which converts to 0, so group
    // nodes yield null.
    return reinterpret_cast<QTE_ObjectClassDescriptor*>(node->data(0, CLASS_ROLE).value<quintptr>());
}

QTreeWidgetItem* ClassNode(QTreeWidgetItem* parent, QTE_ObjectClassDescriptor* objectClass,
                           const QIcon& picture)
{
    auto* node = new QTreeWidgetItem(parent, {QString::fromUtf8(objectClass->m_szName)});
    node->setData(0, CLASS_ROLE, QVariant::fromValue(reinterpret_cast<quintptr>(objectClass)));
    node->setIcon(0, picture);
    return node;
}
} // namespace

TQteInsertObjectForm::TQteInsertObjectForm(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteInsertObjectForm");
    setWindowTitle(QString::fromUtf8("Вставить объект"));
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    TreeImages[0] = QTE_DataPicture("pictures/tree/object_class.svg", PICTURE_SIZE);
    TreeImages[1] = QTE_DataPicture("pictures/tree/class_group.svg", PICTURE_SIZE);
    const QPixmap& classPicture = TreeImages[0];
    const QPixmap& groupPicture = TreeImages[1];
    m_ClassPicture.addPixmap(classPicture, QIcon::Normal);
    m_ClassPicture.addPixmap(classPicture, QIcon::Selected);
    m_GroupPicture.addPixmap(groupPicture, QIcon::Normal);
    m_GroupPicture.addPixmap(groupPicture, QIcon::Selected);
    m_OtherClassPicture.addPixmap(classPicture, QIcon::Normal);
    m_OtherClassPicture.addPixmap(groupPicture, QIcon::Selected);

    lbFilter = QTE_FormControl<QLabel>(this, "lbFilter", QRect(8, 12, 60, 18), "Фильтр:");
    leFilter = QTE_FormControl<QLineEdit>(this, "leFilter", QRect(72, 8, 376, 24));
    lbObjects = QTE_FormControl<QLabel>(this, "lbObjects", QRect(8, 40, 120, 18), "Объекты:");
    tvObjects = QTE_FormControl<QTreeWidget>(this, "tvObjects", QRect(8, 60, 440, 279));
    tvObjects->setHeaderHidden(true);
    tvObjects->setIconSize(PICTURE_SIZE);
    // A double-click runs the window's own command; it neither opens nor closes a group.
    tvObjects->setExpandsOnDoubleClick(false);
    connect(leFilter, &QLineEdit::textChanged, this, [this] { leFilterChange(); });
    connect(tvObjects, &QTreeWidget::itemDoubleClicked, this, [this] { tvObjectsDblClick(); });

    qteInsertObjectForm = this;
}

TQteInsertObjectForm::~TQteInsertObjectForm()
{
    if (qteInsertObjectForm == this)
        qteInsertObjectForm = nullptr;
}

void TQteInsertObjectForm::showEvent(QShowEvent* event)
{
    QTE_CentredDialog::showEvent(event);
    // Shows that the window system makes by itself, such as a restore from minimized, keep the
    // tree and the typed filter; only shows the program asks for reset them.
    if (!event->spontaneous())
        FormShow();
}

void TQteInsertObjectForm::FormShow()
{
    // Without the blocker, clear() would emit textChanged and fill the tree a second time through
    // leFilterChange.
    const QSignalBlocker blocker(leFilter);
    leFilter->clear();
    FillTree();
}

void TQteInsertObjectForm::leFilterChange()
{
    FillTree();
}

void TQteInsertObjectForm::FillTree()
{
    // Every node goes here, with the class pointers it held; nothing from an earlier fill
    // survives.
    tvObjects->clear();
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document)
        return;
    // Made before the loader check, so an active document without a loader still shows this one
    // empty node.
    auto* other = new QTreeWidgetItem(tvObjects, {QString::fromUtf8("Остальное")});
    other->setIcon(0, m_GroupPicture);
    if (!document->m_pFGDLoader)
        return;

    // The filter is matched byte for byte with strstr against the class name: "light" keeps
    // "light_spot" and "env_light" but not "Light"; an empty filter keeps each non-base class.
    const QByteArray filter = leFilter->text().toUtf8();
    const QTE_ClassGrouping grouping = QTE_GroupClassesByPrefix(
        document->m_pFGDLoader->m_Classes, [&filter](const QTE_ObjectClassDescriptor* c)
        { return c->m_iKind != CK_BASE && (filter.isEmpty() || strstr(c->m_szName, filter.constData())); });
    for (const QTE_ClassPrefixGroup& group : grouping.groups)
    {
        auto* node = new QTreeWidgetItem(tvObjects, {QString::fromUtf8(group.prefix) + "_*"});
        node->setIcon(0, m_GroupPicture);
        for (QTE_ObjectClassDescriptor* objectClass : group.classes)
            ClassNode(node, objectClass, m_ClassPicture);
    }
    // Group captions end in "_*", which no name without "_" equals: such classes all go under
    // "Остальное".
    for (QTE_ObjectClassDescriptor* objectClass : grouping.unprefixed)
        ClassNode(other, objectClass, m_OtherClassPicture);
}

void TQteInsertObjectForm::tvObjectsDblClick()
{
    QTreeWidgetItem* node = tvObjects->currentItem();
    if (!node)
        return;
    // Group nodes carry no class, so a double-click on one only closes the window.
    if (QTE_ObjectClassDescriptor* objectClass = NodeClass(node))
        InsertClass(objectClass);
    close();
}

void TQteInsertObjectForm::InsertClass(QTE_ObjectClassDescriptor* objectClass)
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document)
        return;
    QTE_BoxGizmo* box = document->m_pBoxGizmo;
    if (objectClass->m_iKind == CK_POINT)
    {
        // The step is opened before the selection is cleared, and it is handed the new entity once
        // that entity is added and selected.
        QTE_CreationStep step(document);
        document->ClearSelection();
        auto* entity = new QTE_Entity;
        entity->SetClass(objectClass, QTE_Entity::AddedKeys::STAGED_OR_DEFAULT);
        // With the box hidden, the entity keeps the origin that SetClass left it.
        if (box->IsVisible())
            entity->SetOrigin((box->m_vMins + box->m_vMaxs) * 0.5f);
        document->AddEntity(entity);
        document->m_Selection.push_back(entity);
        // Runs after the entity is selected, so the box wraps the new entity.
        box->FitToSelection();
        step.Push(entity);
        return;
    }
    document->ClearSelection();
    if (!box->IsVisible())
    {
        // The grid step of the document's window, or 1 without one; a step of 16 gives a box from
        // -16 to 16 on each axis.
        const float step = document->m_pWindow ? static_cast<float>(document->m_pWindow->GridStep()) : 1.0f;
        box->m_vMins = Vector(-step, -step, -step);
        box->m_vMaxs = Vector(step, step, step);
    }
    // A box too thin for an object makes none: then there is nothing to turn into an entity.
    QTE_SelectableObject* object = document->MakeObjectInGizmo();
    if (!object)
        return;
    // ClearSelection ran above, so the new object is the whole selection when it is turned into a
    // brush entity.
    document->m_Selection.push_back(object);
    // No brush entity is made while the properties window shows: it closes first, keeping its edits,
    // and shows the new entity below.
    if (qteObjectPropsWnd && qteObjectPropsWnd->isVisible())
        qteObjectPropsWnd->close();
    // The object and its entity are one step.
    document->TurnSelectionToBrushEntity(objectClass, object);
    box->FitToSelection();
    // Made with a class, the entity's properties do not open by themselves; the user fills its keys
    // next.
    QTE_ObjectGroup* parent = object->m_pParentGroup;
    // Without a parent group, or with one that does not classify as an entity, the properties stay
    // closed.
    if (parent && parent->Classify() == SO_ENTITY)
        document->ShowSelectionProperties();
}
