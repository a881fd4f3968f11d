// The commands of the sequences, each as a user gives it: the top view, the tool buttons, the keys and
// the main menu's items. A command with nothing to act on does what the editor does then (mostly nothing).
#include "core/DocTexture.h"
#include "core/EditorOptions.h"
#include "core/common/BoundedCopy.h"
#include "core/common/CLocaleNumbers.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "document/Game.h"
#include "document/GameConfig.h"
#include "document/MapFace.h"
#include "document/ObjectGroup.h"
#include "document/SelectableObject.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/sequences/SequenceRunner.h"
#include "tests/support/FileContents.h"
#include "tests/ui/MapModifiedMark.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/ProgramMapPlugins.h"
#include "ui/DisplayText.h"
#include "ui/QteHollowThicknessDialog.h"
#include "ui/QteObjectPropsWnd.h"
#include "ui/QteReplaceTextureForm.h"
#include "ui/QteScaleForm.h"
#include "ui/QteScriptEditor.h"
#include "ui/QteTerrainEditor.h"
#include "ui/QteTextureApplication.h"
#include "ui/QteTexturesBrowser.h"
#include "ui/TexturesBrowserGUI.h"
#include "views/Camera.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

// A key the keys page names in the entity: its name, whether the entity holds it, and the value it holds
// when that is known.
struct ExpectedKey
{
    QString name;
    bool held = true;
    std::optional<QString> value;
};

// What the keys page's edit of one entity (or the world's) left to check once the window is closed.
struct KeysEdit
{
    int32_t entityId = -1;
    std::vector<ExpectedKey> keys;
    // Set when a cell the edit needed opened no editor.
    std::string blocked;
};

namespace
{
// The first brush of the selection, or null when none is selected.
const QTE_BrushObject* FirstSelectedBrush(QTE_Document& document)
{
    for (QTE_SelectableObject* object : document.m_Selection)
        if (object->Classify() == SO_BRUSH)
            return static_cast<QTE_BrushObject*>(object);
    return nullptr;
}

// The face chosen by the number on the first brush of the selection, or null when none is selected.
const QTE_MapFace* FaceOfFirstSelectedBrush(QTE_Document& document, int argument)
{
    const QTE_BrushObject* brush = FirstSelectedBrush(document);
    return brush ? brush->m_Faces[argument % brush->m_Faces.count] : nullptr;
}

// Two corners of the brush on one edge, at one height and apart in the top view, the first the highest
// the top view shows at its place (the one a press there takes): dragged onto the second there, it merges
// with it. The number chooses the face and the corner the search starts from; none when no edge serves.
std::optional<std::pair<Vector, Vector>> MergingCorners(const QTE_BrushObject& brush, int argument)
{
    const auto covered = [&brush](const Vector& corner)
    {
        for (const QTE_MapFace* face : brush.m_Faces)
            for (int i = 0; i < face->m_iVertexCount; ++i)
            {
                const Vector& other = face->m_pVertices[i];
                if (std::abs(other.x - corner.x) < 0.5f && std::abs(other.y - corner.y) < 0.5f &&
                    other.z > corner.z + 0.5f)
                    return true;
            }
        return false;
    };
    const uint32_t faces = brush.m_Faces.count;
    for (uint32_t f = 0; f < faces; ++f)
    {
        const QTE_MapFace* face = brush.m_Faces[(argument / 8 + f) % faces];
        const int count = face->m_iVertexCount;
        for (int c = 0; c < count; ++c)
        {
            const Vector& corner = face->m_pVertices[(argument + c) % count];
            const Vector& onto = face->m_pVertices[(argument + c + 1) % count];
            const float apart = std::hypot(onto.x - corner.x, onto.y - corner.y);
            if (std::abs(onto.z - corner.z) < 0.01f && apart >= 1 && !covered(corner))
                return std::pair(corner, onto);
        }
    }
    return std::nullopt;
}

// Whether two corners of the object, a brush, can merge as MergingCorners() finds them, leaving corners
// enough for a solid: four corners merged to three span none, and the vertex tool refuses that.
bool CornersCanMerge(QTE_SelectableObject* object)
{
    if (object->Classify() != SO_BRUSH)
        return false;
    const auto& brush = *static_cast<QTE_BrushObject*>(object);
    std::vector<Vector> corners;
    for (const QTE_MapFace* face : brush.m_Faces)
        for (int i = 0; i < face->m_iVertexCount; ++i)
        {
            const Vector& corner = face->m_pVertices[i];
            if (std::none_of(corners.begin(), corners.end(),
                             [&corner](const Vector& seen)
                             { return (seen - corner).Dot(seen - corner) < 0.01f; }))
                corners.push_back(corner);
        }
    return corners.size() > 4 && MergingCorners(brush, 0).has_value();
}

// Whether the object is a brush that a mirror about the world's middle across the axis (x or y) changes:
// one whose corners it does not map onto corners of its own.
bool ChangedByMirror(QTE_SelectableObject* object, int axis)
{
    if (object->Classify() != SO_BRUSH)
        return false;
    const auto& faces = static_cast<QTE_BrushObject*>(object)->m_Faces;
    const auto isCorner = [&faces](const Vector& point)
    {
        return std::any_of(faces.begin(), faces.end(),
                           [&point](const QTE_MapFace* face)
                           {
                               return std::any_of(face->m_pVertices, face->m_pVertices + face->m_iVertexCount,
                                                  [&point](const Vector& corner)
                                                  { return (corner - point).Dot(corner - point) < 0.01f; });
                           });
    };
    return std::any_of(faces.begin(), faces.end(),
                       [axis, &isCorner](const QTE_MapFace* face)
                       {
                           return std::any_of(face->m_pVertices, face->m_pVertices + face->m_iVertexCount,
                                              [axis, &isCorner](Vector mirrored)
                                              {
                                                  mirrored[axis] = -mirrored[axis];
                                                  return !isCorner(mirrored);
                                              });
                       });
}

// The brushes the selection begins with: the button that puts the current texture on the selection
// textures those.
std::vector<const QTE_BrushObject*> LeadingBrushes(QTE_Document& document)
{
    std::vector<const QTE_BrushObject*> brushes;
    for (QTE_SelectableObject* object : document.m_Selection)
    {
        if (object->Classify() != SO_BRUSH)
            break;
        brushes.push_back(static_cast<const QTE_BrushObject*>(object));
    }
    return brushes;
}

bool ShownBrush(QTE_SelectableObject* object)
{
    return object->m_bVisible && object->Classify() == SO_BRUSH;
}

bool ShownLoneBrush(QTE_SelectableObject* object)
{
    return ShownBrush(object) && !object->m_pParentGroup;
}

// Whether the object is a brush of a brush entity.
bool EntityBrush(QTE_SelectableObject* object)
{
    QTE_ObjectGroup* parent = object->m_pParentGroup;
    return object->Classify() == SO_BRUSH && parent && parent->Classify() == SO_ENTITY;
}

// The entity the object is, or whose brush it is, when it is shown; else null.
QTE_Entity* ShownEntityOf(QTE_SelectableObject* object)
{
    if (!object->m_bVisible)
        return nullptr;
    if (object->Classify() == SO_ENTITY)
        return static_cast<QTE_Entity*>(object);
    return EntityBrush(object) ? static_cast<QTE_Entity*>(object->m_pParentGroup) : nullptr;
}

// Whether the game offers the entity a class of its kind other than its own (and the world's): the class
// box then has one to step to.
bool ClassCanChange(const QTE_Document& document, const QTE_Entity& entity)
{
    if (!document.m_pFGDLoader)
        return false;
    const QTE_ObjectClassDescriptor* world =
        document.m_pWorldspawn ? document.m_pWorldspawn->m_pClass : nullptr;
    const int kind = entity.PointKind();
    return std::any_of(document.m_pFGDLoader->m_Classes.begin(), document.m_pFGDLoader->m_Classes.end(),
                       [&entity, world, kind](const QTE_ObjectClassDescriptor* objectClass) {
                           return objectClass->m_iKind == kind && objectClass != entity.m_pClass &&
                                  objectClass != world;
                       });
}

// Whether a click picked the object: it is selected, or the group or entity it stands in is.
bool Picked(QTE_SelectableObject* object)
{
    for (QTE_SelectableObject* at = object; at; at = at->m_pParentGroup)
        if (at->m_bSelected)
            return true;
    return false;
}

// The outermost group or entity the object stands in, or the object itself when it stands in none.
QTE_SelectableObject* OutermostOwner(QTE_SelectableObject* object)
{
    while (object->m_pParentGroup)
        object = object->m_pParentGroup;
    return object;
}

// The outermost owners of the selected objects: a grouping joins these, and needs two.
std::set<QTE_SelectableObject*> SelectedOwners(QTE_Document& document)
{
    std::set<QTE_SelectableObject*> owners;
    for (QTE_SelectableObject* object : document.m_Selection)
    {
        const int kind = object->Classify();
        if (kind == SO_BRUSH || kind == SO_ENTITY || kind == SO_TERRAIN_BRUSH || kind == SO_OBJECT_GROUP)
            owners.insert(OutermostOwner(object));
    }
    return owners;
}

// The objects and terrain patches the views show.
int ShownObjects(QTE_Document& document)
{
    int shown = 0;
    for (const QTE_SelectableObject* object : document.m_Objects)
        shown += object->m_bVisible;
    for (const QTE_SelectableObject* terrain : document.m_TerrainBrushes)
        shown += terrain->m_bVisible;
    return shown;
}

// What differs between two sorted lists of lines that are not equal: the first line the expected one
// holds more often than the seen one ("lost"), and the first the seen one holds more often ("came").
std::string Unmatched(const std::vector<std::string>& expected, const std::vector<std::string>& seen)
{
    std::vector<std::string> lost;
    std::vector<std::string> came;
    std::set_difference(expected.begin(), expected.end(), seen.begin(), seen.end(), std::back_inserter(lost));
    std::set_difference(seen.begin(), seen.end(), expected.begin(), expected.end(), std::back_inserter(came));
    std::string detail = lost.empty() ? "" : "lost {" + lost.front() + "}";
    if (!came.empty())
        detail += (detail.empty() ? "came {" : ", came {") + came.front() + "}";
    return detail;
}

// A step of one to two grid units in each direction chosen by the number.
Vector Offset(int argument)
{
    return Vector((argument % 5 - 2) * 16, (argument / 5 % 5 - 2) * 16, 0);
}

// The point turned about the centre in the top view by the degrees.
Vector Turned(const Vector& point, const Vector& centre, float degrees)
{
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float x = point.x - centre.x;
    const float y = point.y - centre.y;
    return Vector(centre.x + x * std::cos(radians) - y * std::sin(radians),
                  centre.y + x * std::sin(radians) + y * std::cos(radians), 0);
}

// A value that reads as a number, a colour or a place, whatever the key.
QString TypedValue(int argument)
{
    return QString("%1 %2 %3").arg(argument % 7 * 16).arg(argument / 7 % 5 * 16).arg(argument % 3 * 8);
}

// A double click on the grid's cell, the text typed over what it held, Enter; whether the cell opened an
// editor to type into.
bool TypeIntoCell(QTableWidget* grid, int row, int column, const QString& text)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item)
        return false;
    grid->scrollToItem(item);
    const QPoint at = grid->visualItemRect(item).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    // Editors closed before wait for their deletion, hidden.
    QLineEdit* editor = nullptr;
    for (QLineEdit* line : grid->viewport()->findChildren<QLineEdit*>())
        if (line->isVisible())
            editor = line;
    if (!editor)
        return false;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    return true;
}

// A click on the tab of the page.
void ShowPage(QTabWidget* tabs, QWidget* page)
{
    QTabBar* bar = tabs->findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->indexOf(page)).center());
}

// The entity's name for the key that no other of its keys has: the stem, else the stem and a number.
QString FreeKeyName(const QTE_Entity& entity, const QString& stem)
{
    QString name = stem;
    for (int n = 2; entity.FindKey(name.toUtf8().constData()) >= 0; ++n)
        name = stem + "_" + QString::number(n);
    return name;
}

// The rows of the keys page whose keys may be renamed or removed: the editor keeps those the entity's class
// defines, which an opening of the map gives back, and a point entity's origin, where the map keeps its
// place.
std::vector<int> FreeKeyRows(const QTE_Entity& entity, const QTableWidget* grid)
{
    std::vector<int> rows;
    for (int row = 0; row < grid->rowCount(); ++row)
    {
        const QTableWidgetItem* item = grid->item(row, 0);
        if (!item)
            continue;
        const QByteArray name = item->text().toUtf8();
        const bool origin = name == "origin" && entity.PointKind() == QTE_Entity::POINT_ENTITY;
        if (!origin && !(entity.m_pClass && entity.m_pClass->FindProperty(name.constData())))
            rows.push_back(row);
    }
    return rows;
}

// Empty when the entity of the edit holds each key it names as expected; else the first that differs.
std::string KeysApart(QTE_Document& document, const KeysEdit& edit)
{
    QTE_Entity* entity = document.m_pWorldspawn;
    if (!entity || entity->m_iObjectId != edit.entityId)
    {
        QTE_SelectableObject* object = document.FindObjectById(edit.entityId);
        entity = object && object->Classify() == SO_ENTITY ? static_cast<QTE_Entity*>(object) : nullptr;
    }
    if (!entity)
        return "the edited entity is gone once the window closed";
    for (const ExpectedKey& key : edit.keys)
    {
        const int index = entity->FindKey(key.name.toUtf8().constData());
        const std::string name = "\"" + key.name.toStdString() + "\"";
        if (!key.held && index >= 0)
            return "the " + std::string(entity->m_szClassName) + " still holds the key " + name;
        if (key.held && index < 0)
            return "the " + std::string(entity->m_szClassName) + " holds no key " + name;
        if (key.value && QString::fromUtf8(entity->m_Keys[index].value) != *key.value)
            return "the " + std::string(entity->m_szClassName) + "'s key " + name + " holds \"" +
                   entity->m_Keys[index].value + "\" instead of \"" + key.value->toStdString() + "\"";
    }
    return "";
}

// The steps of "key" and "mapprops" on the keys page of the window's entity: a key added and named (when
// adding), a value typed over the row's; what the entity should then hold.
KeysEdit TypeKey(TQteObjectPropsWnd* form, bool adding, const QString& stem, int row, const QString& value)
{
    KeysEdit edit;
    ShowPage(form->pcObjectProps, form->tsKeys);
    QTableWidget* grid = form->vlRawKeys;
    if (!form->entity)
        return edit;
    edit.entityId = form->entity->m_iObjectId;
    if (adding || grid->rowCount() == 0)
    {
        QTest::mouseClick(form->btAddRawKey, Qt::LeftButton);
        const QString name = FreeKeyName(*form->entity, stem);
        if (!TypeIntoCell(grid, std::max(grid->currentRow(), 0), 0, name))
        {
            edit.blocked = "the added key's name cell opened no editor";
            return edit;
        }
        edit.keys.push_back({name, true, std::nullopt});
    }
    const QTableWidgetItem* named = grid->item(row % std::max(grid->rowCount(), 1), 0);
    if (!named)
    {
        edit.blocked = "the keys page shows no key to type a value for";
        return edit;
    }
    const QString name = named->text();
    if (!TypeIntoCell(grid, named->row(), 1, value))
        edit.blocked = "the value cell of the key \"" + name.toStdString() + "\" opened no editor";
    std::erase_if(edit.keys, [&name](const ExpectedKey& key) { return key.name == name; });
    edit.keys.push_back({name, true, value});
    return edit;
}

// The number typed over the field's text and ended with Enter, where the face window takes it.
void TypeNumber(QDoubleSpinBox* field, const QString& number)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, number);
    QTest::keyClick(field, Qt::Key_Return);
}

// A click on a check box's indicator, where it toggles.
void ClickBox(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// A script of brushes, a point entity and its keys around the place, as a user types it into the script
// window.
QString PlacingScript(const Vector& at, int argument)
{
    QString script;
    for (int brush = 0; brush <= argument % 3; ++brush)
        script += QString("BrushWork.CreatePrimitiveBrush(Vector:new(%1, %2, 0), Vector:new(%3, %4, 32))\n")
                      .arg(at.x + brush * 48)
                      .arg(at.y)
                      .arg(at.x + brush * 48 + 32)
                      .arg(at.y + 32);
    script += QString("local id = EntWork.CreateEntity(\"light\", Vector:new(%1, %2, 48))\n")
                  .arg(at.x + 16)
                  .arg(at.y + 16);
    script += QString("if id then EntWork.SetEntityKey(id, \"targetname\", \"lamp_%1\") end\n").arg(argument);
    if (argument / 3 % 2)
        script += "if id then EntWork.SetEntityKey(id, \"_light\", \"1 2 3 4\") end\n";
    // The light made a player start by its class name, its keys kept.
    if (argument / 6 % 2)
        script += "if id then EntWork.SetEntityKey(id, \"classname\", \"info_player_start\") end\n";
    return script;
}

// The first line where the texts part, with its number, as "<seen>" instead of "<expected>".
std::string LinesApart(const std::string& seen, const std::string& expected)
{
    std::istringstream a(seen);
    std::istringstream b(expected);
    std::string first;
    std::string second;
    for (int line = 1;; ++line)
    {
        const bool more = static_cast<bool>(std::getline(a, first));
        const bool moreExpected = static_cast<bool>(std::getline(b, second));
        if (!more && !moreExpected)
            return "the same lines";
        if (!more || !moreExpected || first != second)
            return "at line " + std::to_string(line) + " \"" + (more ? first : "(end)") + "\" instead of \"" +
                   (moreExpected ? second : "(end)") + "\"";
    }
}

constexpr const char* HALF_LIFE_MAP = "Half-Life v.220 Map ( *.map )";

} // namespace

bool SequenceRunner::EditInPropertiesWindow(const char* item, const std::function<void()>& steps)
{
    TQteObjectPropsWnd* form = m_pPropsWindow.get();
    bool shown = false;
    // With no entity selected the map's properties come, modally.
    WhenModalShown(
        [form, steps, &shown](QWidget* modal)
        {
            if (modal != form)
                return;
            shown = true;
            QApplication::setActiveWindow(form);
            steps();
            QTest::keyClick(form, Qt::Key_Escape);
        });
    Trigger(item);
    if (form->isVisible() && !form->isModal())
    {
        shown = true;
        QApplication::setActiveWindow(form);
        steps();
        QTest::keyClick(form, Qt::Key_Escape);
    }
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(window.get());
    return shown;
}

void SequenceRunner::TypeKeyInWindow(const char* item, const char* kind, bool adding, const QString& stem,
                                     int row, const QString& value)
{
    TQteObjectPropsWnd* form = m_pPropsWindow.get();
    KeysEdit edit;
    const bool shown = EditInPropertiesWindow(item, [&] { edit = TypeKey(form, adding, stem, row, value); });
    CheckKeysEdit(kind, shown, edit);
}

void SequenceRunner::CheckKeysEdit(const char* kind, bool shown, const KeysEdit& edit)
{
    if (!shown)
        Note("blocked", "the properties window did not show");
    else if (edit.entityId < 0)
        Note("blocked", "the properties window showed no entity");
    else if (!edit.blocked.empty())
        Note("blocked", edit.blocked);
    else
        Note(kind, Unclocked([&] { return KeysApart(Document(), edit); }));
}

void SequenceRunner::BrowseTexture(int texture, bool picked)
{
    TQteTexturesBrowser* browser = m_pTexturesBrowser.get();
    QTest::mouseClick(window->findChild<QPushButton*>("btBrowse"), Qt::LeftButton);
    const QList<QListWidgetItem*> packs = browser->lbCats->findItems("textures", Qt::MatchExactly);
    if (!browser->isVisible() || packs.isEmpty())
        throw std::runtime_error("the textures browser shows no pack");
    QTest::mouseClick(browser->lbCats->viewport(), Qt::LeftButton, {},
                      browser->lbCats->visualItemRect(packs[0]).center());
    const QTE_TextureBrowserGUI& shown = *g_TextureBrowserGUI;
    if (shown.entries.empty())
        throw std::runtime_error("the textures browser shows no texture of the pack");
    // The middle of the texture where the browser draws it, the cursor there as the user moves it.
    const tbTexture_s& entry = shown.entries[texture % shown.entries.size()];
    const qte_texture_s* tapped = entry.texture;
    const tbTexture_s::Layout& place = entry.layouts[shown.mode];
    const QPoint at(static_cast<int>(place.position.x + place.size.x / 2),
                    static_cast<int>(place.position.y + place.size.y / 2 + shown.scroll.y));
    TGLPanel* panel = browser->pnTextures;
    const QPoint global = panel->mapToGlobal(at);
    cursor.x = global.x();
    cursor.y = global.y();
    cursor.widget = panel;
    QTest::mouseClick(panel, Qt::LeftButton, {}, at);
    if (picked)
    {
        QTest::mouseClick(panel, Qt::LeftButton, {}, at);
        const QTE_DocTexture* current = Document().m_pCurrentTexture;
        if (browser->isVisible() || !current || current->m_pTexture != tapped)
            Note("browser", std::string("the texture tapped twice, ") + tapped->name +
                                ", is not the map's current texture or the browser stayed open");
    }
    // The browser, shown, took the activation offscreen; the user goes on in the main window, which a window
    // manager gives back at the next click there.
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(window.get());
}

Vector SequenceRunner::InView(int view, float horizontal, float vertical) const
{
    Vector point(0, 0, 0);
    point[View(view).m_iAxisX] = horizontal;
    point[View(view).m_iAxisY] = vertical;
    return point;
}

void SequenceRunner::MoveSelection(int view, int argument)
{
    if (!HasSelection())
        return;
    const BBox box = SelectionBox();
    const Vector middle = (box.mins + box.maxs) * 0.5f;
    const Vector offset = Offset(argument);
    LookAt(middle, view);
    Drag(view, middle, middle + InView(view, offset.x, offset.y));
}

void SequenceRunner::ResizeSelection(int view, bool left, int argument)
{
    if (!HasSelection())
        return;
    const BBox box = SelectionBox();
    const int across = View(view).m_iAxisX;
    const int up = View(view).m_iAxisY;
    const float middleAcross = (box.mins[across] + box.maxs[across]) / 2;
    const float middleUp = (box.mins[up] + box.maxs[up]) / 2;
    const float distance = 16.0f * static_cast<float>(1 + argument % 3);
    const Vector handle =
        left ? InView(view, box.mins[across] - 8, middleUp) : InView(view, middleAcross, box.maxs[up] + 8);
    LookAt(handle, view);
    Drag(view, handle, handle + (left ? InView(view, -distance, 0) : InView(view, 0, distance)));
}

// Правка > Режим гизмо, the mode's item (Поворот), the box's top left corner handle dragged 10 to 80
// degrees about its middle either way, Shift held on odd numbers so the angle snaps; the gizmo back to
// moving and resizing. The rotation's first frame takes only the handle's direction, so the press holds two.
void SequenceRunner::RotateSelection(int view, int argument, const char* mode)
{
    if (!HasSelection())
        return;
    // The handles stand at the box the view shows, which holds every brush of a selected entity.
    const QTE_BoxGizmo& box = *Document().m_pBoxGizmo;
    if (!box.IsVisible())
        return;
    const int across = View(view).m_iAxisX;
    const int up = View(view).m_iAxisY;
    const Vector middle = InView(view, (box.m_vMins[across] + box.m_vMaxs[across]) / 2,
                                 (box.m_vMins[up] + box.m_vMaxs[up]) / 2);
    const Vector handle = InView(view, box.m_vMins[across] - 8, box.m_vMaxs[up] + 8);
    const float degrees = (argument / 2 % 8 + 1) * 10.0f * (argument / 16 % 2 ? -1 : 1);
    const bool snapped = argument % 2;
    LookAt(middle, view);
    Trigger(mode);
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    if (snapped)
        QTest::keyPress(focus, Qt::Key_Shift, Qt::ShiftModifier);
    MoveTo(view, handle);
    Press(view, 2);
    const Vector turned =
        Turned(Vector(handle[across], handle[up], 0), Vector(middle[across], middle[up], 0), degrees);
    MoveTo(view, InView(view, turned.x, turned.y));
    Frame(view);
    Release(view);
    if (snapped)
        QTest::keyRelease(focus, Qt::Key_Shift);
    Trigger("miGizmoModeScale");
}

void SequenceRunner::Aim3D(const Vector& at, int argument)
{
    // From in front, from the right, from behind or from the left, above at a slant: every side shows.
    const float sides[][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const float* side = sides[argument % 4];
    const Vector from = at + Vector(side[0] * 320, side[1] * 320, 200);
    const Vector d = at - from;
    const float length = std::sqrt(d.Dot(d));
    const float degrees = 180.0f / std::numbers::pi_v<float>;
    QTE_Camera& camera = View(VIEW_3D).m_Camera;
    camera.SetPosition(from);
    camera.SetAngles(Vector(std::acos(-d.z / length) * degrees, 0.0f, std::atan2(d.x, d.y) * degrees));
    Frame(VIEW_3D);
}

bool SequenceRunner::Shown3D(const Vector& world, QPoint& pixel) const
{
    const QTE_Viewport& view = View(VIEW_3D);
    const Matrix4& clip = view.m_Camera.m_Frustum.m_ClipMatrix;
    const float w = clip[3] * world.x + clip[7] * world.y + clip[11] * world.z + clip[15];
    if (w <= 0.0f)
        return false;
    const float x = (clip[0] * world.x + clip[4] * world.y + clip[8] * world.z + clip[12]) / w;
    const float y = (clip[1] * world.x + clip[5] * world.y + clip[9] * world.z + clip[13]) / w;
    pixel = QPoint(static_cast<int>(std::lround((x + 1.0f) * 0.5f * view.ClientWidth())),
                   static_cast<int>(std::lround((1.0f - y) * 0.5f * view.ClientHeight())));
    return QRect(0, 0, view.ClientWidth(), view.ClientHeight()).contains(pixel);
}

void SequenceRunner::PointAt3D(const QPoint& pixel, Qt::MouseButtons held)
{
    TGLPanel& panel = Panel(VIEW_3D);
    const QPoint screen = panel.mapToGlobal(pixel);
    cursor.x = screen.x();
    cursor.y = screen.y();
    cursor.widget = &panel;
    QMouseEvent event(QEvent::MouseMove, QPointF(pixel), QPointF(screen), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(&panel, &event);
}

void SequenceRunner::Drag3D(const QPoint& from, const QPoint& to, Qt::MouseButton button)
{
    TGLPanel& panel = Panel(VIEW_3D);
    PointAt3D(from, Qt::NoButton);
    QTest::mousePress(&panel, button, {}, from);
    Frame(VIEW_3D);
    if (to != from)
    {
        PointAt3D(to, button);
        Frame(VIEW_3D);
        Frame(VIEW_3D);
    }
    QTest::mouseRelease(&panel, button, {}, to);
    Frame(VIEW_3D);
}

void SequenceRunner::DragArrow3D(int argument, bool cone)
{
    if (!HasSelection())
        return;
    const BBox box = SelectionBox();
    const Vector centre = (box.mins + box.maxs) * 0.5f;
    Aim3D(centre, argument);
    // The arrows grow with the camera's distance: a size unit is 0.005 of it; the shaft reaches 48 units
    // from the centre, the cone stands at 60.
    const QTE_Camera& camera = View(VIEW_3D).m_Camera;
    const Vector apart = centre - camera.m_vPosition;
    const float unit = std::sqrt(apart.Dot(apart)) * 0.005f;
    Vector axis(0, 0, 0);
    axis[argument / 4 % 3] = 1.0f;
    const float pressed = (cone ? 60.0f : 40.0f) * unit;
    const float moved = static_cast<float>(16 * (argument / 12 % 4 + 1) * (argument / 48 % 2 ? -1 : 1));
    QPoint from;
    QPoint to;
    if (!Shown3D(centre + axis * pressed, from) || !Shown3D(centre + axis * (pressed + moved), to))
        return;
    Drag3D(from, to, Qt::LeftButton);
}

void SequenceRunner::CloseFaceWindow()
{
    if (!m_pFaceWindow->isVisible())
        return;
    m_pFaceWindow->close();
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(window.get());
}

bool SequenceRunner::SelectFitting(int argument, const std::function<bool(QTE_SelectableObject*)>& fits)
{
    CloseFaceWindow();
    const std::vector<QTE_SelectableObject*> objects = LevelObjects();
    if (std::any_of(objects.begin(), objects.end(),
                    [&fits](QTE_SelectableObject* object) { return fits(object) && Picked(object); }))
        return true;
    QTE_SelectableObject* chosen = ChosenAmong(argument, fits);
    return chosen && SelectChosen(chosen);
}

bool SequenceRunner::SelectChosen(QTE_SelectableObject* chosen)
{
    CloseFaceWindow();
    const size_t undoBefore = UndoCount();
    ClickAt(PickPoint(chosen), false);
    // A selected object the click also meets keeps the pick: the user clears the selection and clicks again.
    if (!Picked(chosen))
    {
        Key(Qt::Key_Escape);
        ClickAt(PickPoint(chosen), false);
    }
    // The click's selection entry drops the redo list, as a new step does: the states kept for the entries
    // it dropped are gone, and the one at the new entry is the map as it stands, which a redo the command
    // then asks for, with nothing left to redo, keeps.
    if (UndoCount() > undoBefore)
        Unclocked(
            [this, undoBefore]
            {
                m_States.erase(m_States.upper_bound(undoBefore), m_States.end());
                m_States[UndoCount()] = Saved();
                return 0;
            });
    m_SelectedEntities = Unclocked([this] { return EntityKeys(Document(), true, false); });
    if (Picked(chosen))
        return true;
    Unable("the click did not select the chosen object");
    return false;
}

void SequenceRunner::AddCommands()
{
    m_Commands["select"] = [this](int argument)
    {
        QTE_SelectableObject* object = ChosenObject(argument);
        if (!object)
            return Unable("no object to choose");
        ClickAt(PickPoint(object), false);
        if (!Picked(object))
            Unable("the click did not select the object");
    };
    // A click with Ctrl: the object joins the selection, or leaves it when it was selected.
    m_Commands["add"] = [this](int argument)
    {
        QTE_SelectableObject* object = ChosenObject(argument);
        if (!object)
            return Unable("no object to choose");
        const bool wasSelected = Picked(object);
        ClickAt(PickPoint(object), true);
        if (Picked(object) == wasSelected)
            Unable("the click left the object's selection as it was");
    };
    m_Commands["escape"] = [this](int) { Key(Qt::Key_Escape); };
    m_Commands["brush"] = [this](int argument)
    {
        const float width = 32.0f + argument % 2 * 16;
        const Vector corner = PlaceFor(argument, width, 32);
        LookAt(corner);
        const uint32_t objects = Document().m_Objects.count;
        // The face window refuses the tool: nothing to make.
        if (m_pFaceWindow->isVisible())
            return Unable("the brush tool refused");
        ClickButton("btNewBrush");
        Drag(VIEW_XY, corner, corner + Vector(width, 32, 0));
        // A press on an object other than a brush starts no box: there is nothing to make.
        if (!Document().m_pBoxGizmo->m_bVisible)
        {
            ClickButton("btSelectionTool");
            return Unable("the drag began on an object the brush tool starts no box from");
        }
        // Enter goes to the main window's keyboard, as after a user's drag in its view, wherever the last
        // command left the focus (a copy by its keys leaves none).
        QApplication::setActiveWindow(window.get());
        // A drag shorter than the grid's step on an axis snaps to a flat box: Enter says so and makes
        // nothing.
        const Vector extent = Document().m_pBoxGizmo->m_vMaxs - Document().m_pBoxGizmo->m_vMins;
        const bool flat = extent.x < 1.0f || extent.y < 1.0f || extent.z < 1.0f;
        const size_t shownBoxes = prompts.boxes.size();
        Key(Qt::Key_Return);
        if (flat)
        {
            if (Document().m_Objects.count != objects || prompts.boxes.size() != shownBoxes + 1 ||
                prompts.boxes.back().text != "Область пуста!")
                Note("brush",
                     "Enter under the brush tool in a flat box did not say \"Область пуста!\" alone and "
                     "make nothing");
            ClickButton("btSelectionTool");
            return Unable("the drag was shorter than the grid's step: the box was flat");
        }
        // No command chooses another primitive: the list keeps its first, whatever the point-entity tool's
        // list chose, and Enter makes it.
        if (Document().m_Objects.count != objects + 1 || window->cbObjects->currentIndex() != 0)
            Note("brush", "Enter under the brush tool made " +
                              std::to_string(Document().m_Objects.count - objects) +
                              " objects, the primitives' list showing \"" +
                              window->cbObjects->currentText().toStdString() + "\"");
        ClickButton("btSelectionTool");
    };
    // The point-entity tool's marker put at a free place, the class chosen in the object list with a key
    // when asked, Enter.
    const auto placeEntity = [this](int argument, Qt::Key classKey)
    {
        const Vector place = PlaceFor(argument, 32, 32) + Vector(16, 16, 0);
        LookAt(place);
        ClickButton("btEnts");
        if (classKey != Qt::Key_unknown)
            QTest::keyClick(window->cbObjects, classKey);
        const std::string chosen = window->cbObjects->currentText().toStdString();
        Click(VIEW_XY, place);
        QApplication::setActiveWindow(window.get());
        const uint32_t entities = Document().m_Entities.count;
        Key(Qt::Key_Return);
        const MiniVector<QTE_Entity*>& made = Document().m_Entities;
        if (classKey != Qt::Key_unknown &&
            (made.count != entities + 1 || chosen != made[made.count - 1]->m_szClassName))
            Note("entityclass", "Enter under the point-entity tool made no " + chosen);
        ClickButton("btSelectionTool");
    };
    m_Commands["entity"] = [placeEntity](int argument) { placeEntity(argument, Qt::Key_unknown); };
    // The same with the class chosen first: the last in the list (even numbers) or the next.
    m_Commands["entityclass"] = [placeEntity](int argument)
    { placeEntity(argument, argument % 2 == 0 ? Qt::Key_End : Qt::Key_Down); };
    m_Commands["terrain"] = [this](int argument)
    {
        ValueScope<int> resolution(EditorOptions.m_iDefTerrainBrushResoulution, 4);
        const Vector corner = PlaceFor(argument, 64, 64);
        LookAt(corner);
        ClickButton("btTerrainTool");
        Drag(VIEW_XY, corner, corner + Vector(64, 64, 0));
        QApplication::setActiveWindow(window.get());
        Key(Qt::Key_Return);
        ClickButton("btSelectionTool");
    };
    // The box gizmo's middle dragged in the top view: the selection moves.
    m_Commands["move"] = [this](int argument) { MoveSelection(VIEW_XY, argument); };
    // The box gizmo's left handle dragged out in the top view: the selection grows to the left.
    m_Commands["resize"] = [this](int argument) { ResizeSelection(VIEW_XY, true, argument); };
    m_Commands["rotate"] = [this](int argument) { RotateSelection(VIEW_XY, argument, "miGizmoModeRotate"); };
    // Правка > Режим гизмо > Наклон (an item the menu keeps hidden), the box's corner dragged as "rotate"
    // drags it, in the top or a side view.
    m_Commands["shear"] = [this](int argument)
    { RotateSelection(VIEW_XY + argument % 3, argument / 3, "miGizmoModeShear"); };
    // The same in a side view (the front on even numbers, the side on odd ones), up and down among the
    // ways: the selection moves, grows to the left or upwards, turns about the view's own axis.
    m_Commands["sidemove"] = [this](int argument) { MoveSelection(VIEW_XZ + argument % 2, argument / 2); };
    m_Commands["sideresize"] = [this](int argument)
    { ResizeSelection(VIEW_XZ + argument % 2, argument / 2 % 2, argument / 4); };
    m_Commands["siderotate"] = [this](int argument)
    { RotateSelection(VIEW_XZ + argument % 2, argument / 2, "miGizmoModeRotate"); };
    // The 3D view's camera turned to the selection from one of four sides; an arrow of the 3D gizmo (the
    // axis by the number, up and down among them) dragged by its cone: the selection moves along it; by its
    // shaft: the far side stretches or shrinks.
    m_Commands["move3d"] = [this](int argument) { DragArrow3D(argument, true); };
    m_Commands["resize3d"] = [this](int argument) { DragArrow3D(argument, false); };
    // Правка > Режим гизмо > Поворот; in the 3D view turned to the selection, a ring of the 3D gizmo (the
    // axis by the number) pressed where it shows and the captured mouse moved either way; the gizmo back to
    // moving and resizing.
    m_Commands["rotate3d"] = [this](int argument)
    {
        if (!HasSelection())
            return;
        const QTE_BoxGizmo& box = *Document().m_pBoxGizmo;
        if (!box.IsVisible())
            return;
        const Vector centre = (box.m_vMins + box.m_vMaxs) * 0.5f;
        const Vector half = (box.m_vMaxs - box.m_vMins) * 0.5f;
        const float radius = std::sqrt(half.Dot(half));
        Trigger("miGizmoModeRotate");
        Aim3D(centre, argument);
        const int part = argument / 4 % 3;
        QPoint at;
        bool shown = false;
        for (int quarter = 0; quarter < 4 && !shown; ++quarter)
        {
            const float angle = static_cast<float>(quarter) * std::numbers::pi_v<float> / 2 + 0.3f;
            const float c = std::cos(angle);
            const float n = std::sin(angle);
            const Vector ring = part == 0 ? Vector(c, n, 0) : part == 1 ? Vector(0, n, c) : Vector(-n, 0, c);
            shown = Shown3D(centre + ring * radius, at);
        }
        if (shown)
            Drag3D(at, at + QPoint((argument / 12 % 2 ? -1 : 1) * (20 + argument / 24 % 4 * 20), 0),
                   Qt::LeftButton);
        Trigger("miGizmoModeScale");
    };
    // The texture tool on the selection: the face window shows; in the 3D view, turned to a selected brush, a
    // click on a face facing the camera picks it (the source of a seamless copy) and a right click on a face
    // of another object, turned to from the number's side, copies its texture on seamlessly; the select
    // tool again.
    m_Commands["face3d"] = [this](int argument)
    {
        QTE_BrushObject* source = nullptr;
        for (QTE_SelectableObject* object : Document().m_Selection)
            if (object->Classify() == SO_BRUSH)
                source = static_cast<QTE_BrushObject*>(object);
        // Aimed, the texture comes from another brush, so that the copy changes a face.
        std::vector<QTE_SelectableObject*> objects = LevelObjects();
        if (argument >= AIMED)
        {
            std::erase_if(objects, [source](QTE_SelectableObject* object)
                          { return object == source || object->Classify() != SO_BRUSH; });
            // A brush with a face textured unlike all of the source's, when one is: a copy of the texture
            // it has already may change nothing.
            const auto differs = [source](QTE_SelectableObject* object)
            {
                const auto& faces = static_cast<QTE_BrushObject*>(object)->m_Faces;
                return std::any_of(faces.begin(), faces.end(),
                                   [source](const QTE_MapFace* face)
                                   {
                                       return std::none_of(source->m_Faces.begin(), source->m_Faces.end(),
                                                           [face](const QTE_MapFace* own)
                                                           { return own->m_pTexture == face->m_pTexture; });
                                   });
            };
            if (source && std::any_of(objects.begin(), objects.end(), differs))
                std::erase_if(objects, [&differs](QTE_SelectableObject* object) { return !differs(object); });
            else if (source && !objects.empty())
            {
                // Every other brush has the source's textures: the source first takes another texture
                // of the pack, picked in the textures browser and put on with the button beside it.
                BrowseTexture(argument / 4, true);
                if (Document().m_pCurrentTexture == source->m_Faces[0]->m_pTexture)
                    BrowseTexture(argument / 4 + 1, true);
                ClickButton("btApplyCurrent");
            }
        }
        if (!source || objects.empty())
            return Unable("no brush selected or none other to copy from");
        // The copy's own step tells whether it changed a face.
        const size_t undoBefore = UndoCount();
        ClickButton("btTextureTool");
        if (!m_pFaceWindow->isVisible())
        {
            ClickButton("btSelectionTool");
            return;
        }
        QApplication::setActiveWindow(window.get());
        ClickButton("btSelectionTool");
        // The middle of a face of the object that faces the camera, as the 3D view shows it, and is not
        // textured with the texture given.
        const auto facing =
            [this](QTE_SelectableObject* object, int side, QPoint& pixel, const QTE_DocTexture* unlike)
        {
            const Vector centre = (object->m_Bounds.mins + object->m_Bounds.maxs) * 0.5f;
            Aim3D(centre, side);
            if (object->Classify() != SO_BRUSH)
                return Shown3D(centre, pixel);
            const Vector camera = View(VIEW_3D).m_Camera.m_vPosition;
            for (const QTE_MapFace* face : static_cast<QTE_BrushObject*>(object)->m_Faces)
            {
                Vector middle(0, 0, 0);
                for (int32_t v = 0; v < face->m_iVertexCount; ++v)
                    middle = middle + face->m_pVertices[v];
                if (face->m_iVertexCount == 0)
                    continue;
                middle = middle * (1.0f / static_cast<float>(face->m_iVertexCount));
                if (face->m_pTexture != unlike && face->m_Plane.normal.Dot(camera - middle) > 0 &&
                    Shown3D(middle, pixel))
                    return true;
            }
            return false;
        };
        QPoint at;
        if (facing(source, argument, at, nullptr))
            Drag3D(at, at, Qt::LeftButton);
        // Aimed, the face copied onto is one textured unlike the picked one, turned to from the next side
        // when the number's side shows none: a copy onto its own texture may change nothing.
        const QTE_MapFace* picked = Document().SeamlessCopySource();
        const QTE_DocTexture* unlike = argument >= AIMED && picked ? picked->m_pTexture : nullptr;
        bool shown = false;
        for (int turn = 0; turn < (unlike ? 4 : 1) && !shown; ++turn)
            shown = facing(objects[argument / 4 % objects.size()], argument / 2 + turn, at, unlike);
        if (shown)
            Drag3D(at, at, Qt::RightButton);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(window.get());
        if (MapStepsSince(undoBefore).empty())
            Unable("the copy changed no face");
    };
    // Space with the cursor over the selection in a flat view (the top, front or side one by the number):
    // the selection is cloned a grid step aside. Aimed, unless all that is selected is of a kind cloning
    // copies (a brush or a point entity of its own: not groups, brush entities, their brushes or terrain
    // patches), such an object chosen by the number is selected with a click first.
    m_Commands["clone"] = [this](int argument)
    {
        if (argument >= AIMED)
        {
            // The key goes to the map's views only while the main window is the active one.
            QApplication::setActiveWindow(window.get());
            const auto copied = [](QTE_SelectableObject* object)
            {
                const int kind = object->Classify();
                return (kind == SO_BRUSH || kind == SO_ENTITY) && !object->m_pParentGroup;
            };
            const MiniVector<QTE_SelectableObject*>& selection = Document().m_Selection;
            if (selection.count == 0 || !std::all_of(selection.begin(), selection.end(), copied))
            {
                QTE_SelectableObject* chosen = ChosenAmong(argument - AIMED, copied);
                if (!chosen)
                    return Unable("nothing of a kind cloning copies");
                ClickAt(PickPoint(chosen), false);
            }
        }
        if (!HasSelection())
            return;
        const int view = VIEW_XY + argument % 3;
        const BBox box = SelectionBox();
        const Vector middle = (box.mins + box.maxs) * 0.5f;
        LookAt(middle, view);
        MoveTo(view, middle);
        Key(Qt::Key_Space);
    };
    // The vertex tool: a corner of a selected brush (else of the selection's box) in the top view dragged
    // by a grid step or two, Enter keeps it. The pick of a vertex takes a frame of its own after the
    // object pick.
    m_Commands["vertex"] = [this](int argument)
    {
        if (!HasSelection())
            return;
        const BBox box = SelectionBox();
        Vector corner(argument % 2 ? box.maxs.x : box.mins.x, argument / 2 % 2 ? box.maxs.y : box.mins.y, 0);
        for (QTE_SelectableObject* object : Document().m_Selection)
        {
            if (object->Classify() != SO_BRUSH)
                continue;
            const QTE_MapFace* face = static_cast<QTE_BrushObject*>(object)->m_Faces[0];
            if (face->m_iVertexCount > 0)
                corner = face->m_pVertices[argument % face->m_iVertexCount];
            corner.z = 0;
            break;
        }
        LookAt(corner);
        ClickButton("btVertexTool");
        MoveTo(VIEW_XY, corner);
        Press(VIEW_XY, 2);
        MoveTo(VIEW_XY, corner + Offset(argument / 4));
        Frame(VIEW_XY);
        Release(VIEW_XY);
        Key(Qt::Key_Return);
        ClickButton("btSelectionTool");
    };
    // The terrain tool over a terrain patch: a click on it in the top view makes its face the edited one,
    // Поднять/опустить in the terrain editor, a stroke held for a few frames near the patch's middle,
    // raising with the left button (even numbers) or lowering with the right. Aimed, the newest patch, its
    // face under the patch's middle made the edited one with a click there, where the stroke's grid is.
    m_Commands["stroke"] = [this](int argument)
    {
        Vector middle;
        if (!TerrainToolOn(argument, middle))
            return Unable("no terrain patch to stroke");
        if (argument >= AIMED)
            Click(VIEW_XY, middle);
        QTest::mouseClick(m_pTerrainEditor->btRaiseLower, Qt::LeftButton);
        const Qt::MouseButton button = argument % 2 ? Qt::RightButton : Qt::LeftButton;
        MoveTo(VIEW_XY, middle + Offset(argument / 2));
        Press(VIEW_XY, 1 + argument / 50 % 3, button);
        Release(VIEW_XY, button);
        ClickButton("btSelectionTool");
    };
    // The clip tool's line across the selection, Enter.
    m_Commands["clip"] = [this](int argument)
    {
        if (!HasSelection())
            return;
        const BBox box = SelectionBox();
        const float x = std::round((box.mins.x + box.maxs.x) / 32) * 16;
        LookAt(Vector(x, (box.mins.y + box.maxs.y) / 2, 0));
        ClickButton("btClipTool");
        Drag(VIEW_XY, Vector(x - 16 * (argument % 3), box.mins.y - 32, 0),
             Vector(x + 16 * (argument % 2), box.maxs.y + 32, 0));
        Key(Qt::Key_Return);
        ClickButton("btSelectionTool");
    };
    m_Commands["hollow"] = [this](int argument)
    {
        const int thickness = 2 + argument % 6;
        WhenModalShown(
            [this, thickness](QWidget* modal)
            {
                if (modal != m_pHollowDialog.get())
                    return;
                m_pHollowDialog->seThickness->setValue(thickness);
                QTest::mouseClick(m_pHollowDialog->btOk, Qt::LeftButton);
            });
        Trigger("miMakeHollow");
        QCoreApplication::processEvents();
        // The closed dialog stays the active window offscreen; a window manager gives the main one back.
        QApplication::setActiveWindow(window.get());
    };
    // Свойства объекта: the class box stepped with a key, the window closed. Aimed, the key steps the other
    // way when the class shown is the first or last of the box that way, so that another class is chosen.
    m_Commands["class"] = [this](int argument)
    {
        TQteObjectPropsWnd* form = m_pPropsWindow.get();
        EditInPropertiesWindow(
            "miObjectProps",
            [form, argument]
            {
                const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home};
                int key = argument % 4;
                const int at = form->cbClassType->currentIndex();
                const bool down = key % 2 == 0;
                if (argument >= AIMED && (down ? at == form->cbClassType->count() - 1 : at <= 0))
                    key ^= 1;
                form->cbClassType->setFocus();
                QTest::keyClick(form->cbClassType, keys[key]);
            });
    };
    // Свойства объекта, the page of keys: a value typed over, or a key added and named (a name the entity's
    // keys leave free) and its value typed; the window closed: the entity holds the keys as typed.
    m_Commands["key"] = [this](int argument)
    {
        TypeKeyInWindow("miObjectProps", "key", argument % 3 == 0, QString("key_%1").arg(argument % 4),
                        argument / 3, TypedValue(argument));
    };
    // Свойства объекта, the page of parameters: a whole number typed into Pitch, Yaw or Roll after a click
    // there, Enter; the window closed. An entity without "angles" shows no lines and is left as it is; one
    // with the key holds the number in its place and its other two angles as they were. Aimed, a shown
    // entity (or a brush of one) chosen by the number is selected with a click first, one holding "angles"
    // when any does, else given the key on the keys page; and the number typed differs from the one shown.
    m_Commands["angles"] = [this](int argument)
    {
        TQteObjectPropsWnd* form = m_pPropsWindow.get();
        const bool aimed = argument >= AIMED;
        if (aimed)
        {
            argument -= AIMED;
            QTE_SelectableObject* chosen = ChosenAmong(argument,
                                                       [](QTE_SelectableObject* object)
                                                       {
                                                           const QTE_Entity* entity = ShownEntityOf(object);
                                                           return entity && entity->FindKey("angles") >= 0;
                                                       });
            if (!chosen)
                chosen = ChosenAmong(argument, [](QTE_SelectableObject* object)
                                     { return ShownEntityOf(object) != nullptr; });
            if (!chosen)
                return Unable("no shown entity to choose");
            ClickAt(PickPoint(chosen), false);
            if (ShownEntityOf(chosen)->FindKey("angles") < 0)
            {
                KeysEdit added;
                const bool shown = EditInPropertiesWindow(
                    "miObjectProps", [form, &added]
                    { added = TypeKey(form, true, "angles", form->vlRawKeys->rowCount(), "0 0 0"); });
                CheckKeysEdit("angles", shown, added);
            }
        }
        std::string detail;
        EditInPropertiesWindow(
            "miObjectProps",
            [form, argument, aimed, &detail]
            {
                QTE_Entity* entity = form->entity;
                const int key = entity ? entity->FindKey("angles") : -1;
                if (key < 0)
                    return;
                ShowPage(form->pcObjectProps, form->tsClassParams);
                float expected[3] = {};
                QTE_ScanFloatsC(entity->m_Keys[key].value, expected, 3);
                QLineEdit* lines[] = {form->edAnglePitch, form->edAngleYaw, form->edAngleRoll};
                const int which = argument % 3;
                int number = (argument / 3 % 2 ? -1 : 1) * (argument / 6 % 361);
                if (aimed && static_cast<float>(number) == expected[which])
                    number += number > 0 ? -1 : 1;
                expected[which] = static_cast<float>(number);
                QLineEdit* line = lines[which];
                QTest::mouseClick(line, Qt::LeftButton);
                QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(line, QString::number(number));
                QTest::keyClick(line, Qt::Key_Return);
                const int typed = entity->FindKey("angles");
                float angles[3] = {};
                if (typed >= 0)
                    QTE_ScanFloatsC(entity->m_Keys[typed].value, angles, 3);
                if (typed < 0 || !std::equal(angles, angles + 3, expected))
                    detail = "\"" + QString::number(number).toStdString() + "\" typed into line " +
                             std::to_string(which) + " left the key \"" +
                             (typed >= 0 ? entity->m_Keys[typed].value : "(none)") + "\"";
            });
        Note("angles", detail);
    };
    // Свойства объекта, the page of keys: a key's row chosen and Удалить (odd numbers), or its name typed
    // over (even) with a name the entity's keys leave free; the window closed: the key is gone, or holds
    // its value under the new name. Only keys the editor lets go are chosen (none: nothing is done). Aimed,
    // an entity (or a brush of one) chosen by the number is selected with a click first, and given a key of
    // its own on the keys page, so that it holds one to let go.
    m_Commands["keys"] = [this](int argument)
    {
        if (argument >= AIMED)
        {
            argument -= AIMED;
            QTE_SelectableObject* chosen =
                ChosenAmong(argument, [](QTE_SelectableObject* object)
                            { return object->Classify() == SO_ENTITY || EntityBrush(object); });
            if (!chosen)
                return Unable("no entity to choose");
            ClickAt(PickPoint(chosen), false);
            TypeKeyInWindow("miObjectProps", "keys", true, "own_key", argument / 3, TypedValue(argument));
        }
        TQteObjectPropsWnd* form = m_pPropsWindow.get();
        KeysEdit edit;
        const bool shown = EditInPropertiesWindow(
            "miObjectProps",
            [this, form, argument, &edit]
            {
                ShowPage(form->pcObjectProps, form->tsKeys);
                QTableWidget* grid = form->vlRawKeys;
                if (!form->entity)
                    return;
                edit.entityId = form->entity->m_iObjectId;
                const std::vector<int> rows = FreeKeyRows(*form->entity, grid);
                if (rows.empty())
                    return Unable("the entity holds no key the editor lets go");
                QTableWidgetItem* item = grid->item(rows[argument / 2 % rows.size()], 0);
                const QString name = item->text();
                const int index = form->entity->FindKey(name.toUtf8().constData());
                const QString value = QString::fromUtf8(form->entity->m_Keys[index].value);
                if (argument % 2)
                {
                    grid->scrollToItem(item);
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                      grid->visualItemRect(item).center());
                    QTest::mouseClick(form->btRemoveRawKey, Qt::LeftButton);
                    edit.keys.push_back({name, false, std::nullopt});
                    return;
                }
                const QString renamed = FreeKeyName(*form->entity, QString("renamed_%1").arg(argument % 5));
                if (!TypeIntoCell(grid, item->row(), 0, renamed))
                    edit.blocked = "the name cell of the key \"" + name.toStdString() + "\" opened no editor";
                edit.keys.push_back({name, false, std::nullopt});
                edit.keys.push_back({renamed, true, value});
            });
        CheckKeysEdit("keys", shown, edit);
    };
    // A texture of the pack picked in the textures browser (1 and 2 of every four numbers), or only marked
    // there with the browser left open (3), or none (0); then the map's current texture on the selection,
    // by the button beside the texture tool. Aimed, the button has brushes to texture (the ones the selection
    // begins with: a brush is selected alone with a click when it begins with none), and a texture is
    // always picked, the next of the pack while every face of those brushes has it already.
    m_Commands["texture"] = [this](int argument)
    {
        if (argument >= AIMED)
        {
            CloseFaceWindow();
            if (LeadingBrushes(Document()).empty())
            {
                QTE_SelectableObject* chosen = ChosenAmong(argument - AIMED, ShownLoneBrush);
                if (!chosen)
                    chosen = ChosenAmong(argument - AIMED, ShownBrush);
                if (!chosen)
                    return Unable("no shown brush to texture");
                if (!SelectChosen(chosen))
                    return;
            }
            const auto textured = [this]
            {
                const QTE_DocTexture* current = Document().m_pCurrentTexture;
                const std::vector<const QTE_BrushObject*> brushes = LeadingBrushes(Document());
                return std::all_of(brushes.begin(), brushes.end(),
                                   [current](const QTE_BrushObject* brush)
                                   {
                                       return std::all_of(brush->m_Faces.begin(), brush->m_Faces.end(),
                                                          [current](const QTE_MapFace* face)
                                                          { return face->m_pTexture == current; });
                                   });
            };
            BrowseTexture(argument / 4, true);
            for (size_t next = 1; next < g_TextureBrowserGUI->entries.size() && textured(); ++next)
                BrowseTexture(argument / 4 + static_cast<int>(next), true);
        }
        else if (argument % 4 > 0)
            BrowseTexture(argument / 4, argument % 4 < 3);
        ClickButton("btApplyCurrent");
    };
    // The texture tool on the selection: the face window shows its faces; a face picked with a click in the
    // top view on odd eighths; then one of the window's fields typed (scale, shift, rotation) or one of its
    // buttons (fit, justify, align to the world or the face); the select tool again.
    m_Commands["face"] = [this](int argument)
    {
        if (!HasSelection())
            return;
        const BBox box = SelectionBox();
        const Vector middle((box.mins.x + box.maxs.x) / 2, (box.mins.y + box.maxs.y) / 2, 0);
        LookAt(middle);
        ClickButton("btTextureTool");
        TQteTextureApplication* form = m_pFaceWindow.get();
        // Aimed, on a selected brush's outline, where the top view picks a face: its middle shows none.
        const auto brush =
            std::find_if(Document().m_Selection.begin(), Document().m_Selection.end(),
                         [](QTE_SelectableObject* object) { return object->Classify() == SO_BRUSH; });
        if (argument / 8 % 2)
            Click(VIEW_XY, argument < AIMED                        ? middle
                           : brush != Document().m_Selection.end() ? PickPoint(*brush)
                                                                   : Vector(box.mins.x, middle.y, 0));
        if (form->isVisible())
        {
            QApplication::setActiveWindow(form);
            const int choice = argument / 16 % 4;
            // Aimed, one of the fields is typed with a value other than the one it shows, so that the
            // faces change: a button may leave them as they are.
            if (argument >= AIMED)
            {
                QDoubleSpinBox* fields[] = {form->seScaleX, form->seScaleY, form->seOffsetX, form->seOffsetY,
                                            form->seRotation};
                const double steps[] = {0.25, 0.25, 8, 8, 15};
                const int which = argument % 5;
                QDoubleSpinBox* field = fields[which];
                const double step = steps[which] * (1 + choice);
                const double typed =
                    field->value() + step <= field->maximum() ? field->value() + step : field->value() - step;
                TypeNumber(field, QString::number(typed));
            }
            else
                switch (argument % 8)
                {
                case 0:
                    TypeNumber(form->seScaleX, QString::number(0.5 + choice * 0.25));
                    break;
                case 1:
                    TypeNumber(form->seScaleY, QString::number(2.0 - choice * 0.25));
                    break;
                case 2:
                    TypeNumber(form->seOffsetX, QString::number(8 + choice * 16));
                    break;
                case 3:
                    TypeNumber(form->seOffsetY, QString::number(-4 - choice * 8));
                    break;
                case 4:
                    TypeNumber(form->seRotation, QString::number(15 + choice * 30));
                    break;
                case 5:
                    QTest::mouseClick(form->btJFit, Qt::LeftButton);
                    break;
                case 6:
                {
                    QToolButton* sides[] = {form->btJUp, form->btJLeft, form->btJCenter, form->btJRight,
                                            form->btJDown};
                    QTest::mouseClick(sides[argument / 16 % 5], Qt::LeftButton);
                    break;
                }
                default:
                    ClickBox(choice % 2 ? form->btAlignFace : form->btAlignWorld);
                    break;
                }
            QCoreApplication::processEvents();
            QApplication::setActiveWindow(window.get());
        }
        ClickButton("btSelectionTool");
    };
    // The face window (odd numbers, the texture tool on the selection) or the properties window (even, an
    // entity's, left open) showing the selection; Ctrl+Z, or Ctrl+Y on every other pair; a right click on
    // where the selection was in the top view, the menu closed; Delete; the select tool again.
    m_Commands["windowundo"] = [this](int argument)
    {
        if (!HasSelection())
            return;
        const BBox box = SelectionBox();
        const Vector middle((box.mins.x + box.maxs.x) / 2, (box.mins.y + box.maxs.y) / 2, 0);
        LookAt(middle);
        if (argument % 2)
            ClickButton("btTextureTool");
        else
        {
            // With no entity selected the map's properties come, modally: closed again.
            TQteObjectPropsWnd* form = m_pPropsWindow.get();
            WhenModalShown(
                [form](QWidget* modal)
                {
                    if (modal == form)
                        QTest::keyClick(form, Qt::Key_Escape);
                });
            Trigger("miObjectProps");
        }
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(window.get());
        const bool redoing = argument / 2 % 2;
        Note("history", HistoryKey(redoing));
        EditBeginsHere(redoing ? "redo" : "undo");
        RightClickAt(middle);
        Key(Qt::Key_Delete);
        ClickButton("btSelectionTool");
    };
    // Инструменты > Редактор скриптов, the script typed, Выполнить, the window closed: brushes, a light and
    // its keys at a free place.
    m_Commands["script"] = [this](int argument)
    {
        TQteScriptEditor* editor = m_pScriptEditor.get();
        const QString script = PlacingScript(PlaceFor(argument, 32, 32), argument);
        WhenModalShown(
            [editor, script](QWidget* modal)
            {
                if (modal != editor)
                    return;
                editor->reSourceCode->setPlainText(script);
                editor->findChild<QAction*>("miRunScript")->trigger();
                editor->findChild<QAction*>("miExit")->trigger();
            });
        Trigger("miScriptEditor");
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(window.get());
    };
    // A point entity chosen by the number, selected with a click and turned by the rotate gizmo as
    // "rotate" turns a selection.
    m_Commands["turnentity"] = [this](int argument)
    {
        std::vector<QTE_SelectableObject*> entities;
        for (QTE_SelectableObject* object : argument < AIMED ? LevelObjects() : Newest(false))
            if (object->Classify() == SO_ENTITY)
                entities.push_back(object);
        if (entities.empty())
            return;
        ClickAt(PickPoint(entities[argument < AIMED ? argument % entities.size() : 0]), false);
        m_Commands["rotate"](argument);
    };
    // Вид > Сетка > Увеличить шаг (odd numbers) or Уменьшить шаг: the next commands snap to that step.
    m_Commands["grid"] = [this](int argument)
    { Trigger(argument % 2 ? "miIncreaseGridStep" : "miDecreaseGridStep"); };
    // The select bar's toggles: the texture lock (odd numbers) or the ignoring of groups.
    m_Commands["toggle"] = [this](int argument)
    { ClickButton(argument % 2 ? "btTextureLock" : "btIgnoreGroups"); };
    // Скрыть выделеное, Скрыть невыделеное or Показать скрытые on the select bar. Aimed, Показать скрытые
    // only when something is hidden (else Скрыть выделеное), and a hide with a shown object selected with a
    // click first when none is.
    m_Commands["hide"] = [this](int argument)
    {
        const char* buttons[] = {"btHideSelected", "btHideUnselected", "btShowHidden"};
        const int shown = ShownObjects(Document());
        int button = argument % 3;
        if (argument >= AIMED)
        {
            const auto visible = [](QTE_SelectableObject* object) { return object->m_bVisible; };
            const std::vector<QTE_SelectableObject*> objects = LevelObjects();
            if (button == 2 && std::all_of(objects.begin(), objects.end(), visible))
                button = 0;
            if (button != 2 && !SelectFitting(argument - AIMED, visible))
                return Unable("no shown object to select");
        }
        ClickButton(buttons[button]);
        if (ShownObjects(Document()) == shown)
            Unable("nothing hidden or shown");
    };
    // A click on an entry of the history list: the history goes back or on to it.
    m_Commands["jump"] = [this](int argument)
    {
        QListWidget* list = window->lbHistoryActionList;
        if (list->count() == 0 || !list->isVisible())
            return Unable("the history list is empty or hidden");
        const int row = argument % list->count();
        QListWidgetItem* item = list->item(row);
        list->scrollToItem(item);
        const HistoryRows before = ShownHistory();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(window.get());
        Note("history", HistoryApart(before, row, "a click on an entry"));
    };
    // Файл > Сохранить как... under the other of two names: the file holds the map as it is, and the map
    // shows no "*".
    m_Commands["saveas"] = [this](int)
    {
        const std::string before = Unclocked([this] { return Saved(); });
        m_WorkFile = app.dir().file(m_WorkFile == app.dir().file("work.tqm") ? "renamed.tqm" : "work.tqm");
        SaveMapAs(*window, prompts, m_WorkFile);
        const std::string written = Unclocked([this] { return Comparable(ReadWholeFile(m_WorkFile)); });
        if (written != before)
            Note("saveas", "the map saved under a new name wrote " + ChunkDifference(written, before));
        else if (ShownCaption(*map).back() == '*')
            Note("mark", "the map saved under a new name still shows \"*\"");
    };
    // Файл > Экспорт as a Half-Life map, Файл > Импорт of that file into a new window, exported again from
    // there: the same text. The imported map is closed unsaved.
    m_Commands["export"] = [this](int)
    {
        QAction* exporting = MenuItemNamed(window->miExport, HALF_LIFE_MAP);
        QAction* importing = MenuItemNamed(window->miImport, HALF_LIFE_MAP);
        if (!exporting || !importing)
            throw std::runtime_error("no Half-Life map export or import in the main menu");
        const std::string path = app.dir().file("exported.map");
        const std::string again = app.dir().file("exported-again.map");
        // An export that writes nothing must not find an earlier one's file.
        std::remove(path.c_str());
        std::remove(again.c_str());
        prompts.savePaths = {path};
        exporting->trigger();
        QCoreApplication::processEvents();
        const std::string exported = Unclocked([&] { return ReadWholeFile(path); });
        if (exported.empty())
        {
            Note("export", "the export wrote nothing to " + path);
            return;
        }
        TQteDocumentWindow* source = map;
        ChooseGameWhenAsked(0);
        prompts.openPaths = {path};
        importing->trigger();
        TQteDocumentWindow* imported = window->ActiveDocumentWindow();
        if (!imported || imported == source)
        {
            Note("export", "the exported map did not import");
            return;
        }
        BecomeCurrent(imported);
        prompts.savePaths = {again};
        exporting->trigger();
        QCoreApplication::processEvents();
        const std::string reexported = Unclocked([&] { return ReadWholeFile(again); });
        if (reexported.empty())
            Note("export", "the imported map's export wrote nothing to " + again);
        else if (reexported != exported)
            Note("export", "the imported map exports " + LinesApart(reexported, exported));
        prompts.answers.clear();
        prompts.answers.push_back(QTE_PromptService::ANSWER_NO);
        window->miCloseCurrentDocClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        prompts.answers.clear();
        window->m_pMdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(source->parentWidget()));
        BecomeCurrent(source);
        QApplication::setActiveWindow(window.get());
    };
    // Заменить on the texture bar: the replace window from the map's current texture to a texture of the pack
    // typed by name, or the faces of the current texture marked instead (odd numbers); Ок. Aimed, the source
    // is the texture of a face of a brush the number chooses, typed by name, the texture typed to replace it
    // another, and the faces replaced rather than marked (a mark leaves the map as it is).
    m_Commands["replace"] = [this](int argument)
    {
        TQteReplaceTextureForm* form = m_pReplaceWindow.get();
        const char* names[] = {"wall_red", "wall_green", "floor_blue"};
        const bool aimed = argument >= AIMED;
        QString source;
        if (aimed)
        {
            argument -= AIMED;
            const QTE_SelectableObject* chosen = ChosenAmong(argument, [](QTE_SelectableObject* object)
                                                             { return object->Classify() == SO_BRUSH; });
            if (!chosen)
                return Unable("no brush whose texture to replace");
            const auto* brush = static_cast<const QTE_BrushObject*>(chosen);
            const QTE_DocTexture* texture = brush->m_Faces[argument / 6 % brush->m_Faces.count]->m_pTexture;
            if (!texture || !texture->m_pTexture)
                return Unable("the chosen face holds no texture");
            char name[sizeof(texture->m_pTexture->name)];
            QTE_BoundedCopyField(name, sizeof(name), texture->m_pTexture->name, sizeof(name));
            source = QTE_DisplayText(name);
            // The texture typed to replace it: the number's, or the next when that is the source.
            if (source == names[argument / 2 % 3])
                argument += 2;
            argument -= argument % 2;
        }
        QTest::mouseClick(window->findChild<QPushButton*>("btReplace"), Qt::LeftButton);
        if (!form->isVisible())
            return;
        QApplication::setActiveWindow(form);
        if (aimed)
        {
            form->edSourceTexture->setFocus();
            QTest::keyClick(form->edSourceTexture, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(form->edSourceTexture, source);
        }
        form->edDestTexture->setFocus();
        QTest::keyClick(form->edDestTexture, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form->edDestTexture, names[argument / 2 % 3]);
        if (form->cbMark->isChecked() != (argument % 2 == 1))
            ClickBox(form->cbMark);
        QTest::mouseClick(form->btOk, Qt::LeftButton);
        if (form->isVisible())
            QTest::mouseClick(form->btCancel, Qt::LeftButton);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(window.get());
    };
    // Карта > Свойства...: the map's keys page, a value typed over or a key added, the window closed: the
    // world holds the keys as typed.
    m_Commands["mapprops"] = [this](int argument)
    {
        TypeKeyInWindow("miMapProps", "mapprops", argument % 2 == 0, QString("map_key_%1").arg(argument % 3),
                        argument / 2, TypedValue(argument));
    };
    // The clip tool's line across the selection, X pressed once or twice over the view (keeping one side or
    // the other instead of both), Enter.
    m_Commands["clipside"] = [this](int argument)
    {
        if (!HasSelection())
            return;
        const BBox box = SelectionBox();
        const float x = std::round((box.mins.x + box.maxs.x) / 32) * 16;
        LookAt(Vector(x, (box.mins.y + box.maxs.y) / 2, 0));
        ClickButton("btClipTool");
        Drag(VIEW_XY, Vector(x - 16 * (argument / 2 % 3), box.mins.y - 32, 0),
             Vector(x + 16 * (argument / 6 % 2), box.maxs.y + 32, 0));
        for (int press = 0; press <= argument % 2; ++press)
            Key(Qt::Key_X);
        Key(Qt::Key_Return);
        ClickButton("btSelectionTool");
    };
    // The vertex tool: a corner of a selected brush dragged onto the next corner of its face, where the two
    // merge; Enter keeps it. Aimed, the brush is one with corners to spare, and the two corners are ones the
    // top view shows apart on an edge at one height, the first under no other, so that the one dragged is
    // the one that merges.
    m_Commands["vertexmerge"] = [this](int argument)
    {
        const QTE_MapFace* face = FaceOfFirstSelectedBrush(Document(), argument / 8);
        if (!face || face->m_iVertexCount < 2)
            return;
        const int first = argument % face->m_iVertexCount;
        Vector corner = face->m_pVertices[first];
        Vector onto = face->m_pVertices[(first + 1) % face->m_iVertexCount];
        if (argument >= AIMED)
        {
            const auto merging = MergingCorners(*FirstSelectedBrush(Document()), argument);
            if (!merging)
                return Unable("no two corners of the brush the top view can merge");
            std::tie(corner, onto) = *merging;
        }
        corner.z = 0;
        onto.z = 0;
        LookAt(corner);
        ClickButton("btVertexTool");
        MoveTo(VIEW_XY, corner);
        Press(VIEW_XY, 2);
        MoveTo(VIEW_XY, onto);
        Frame(VIEW_XY);
        Release(VIEW_XY);
        Key(Qt::Key_Return);
        ClickButton("btSelectionTool");
    };
    // The vertex tool: two corners of a face of a selected brush picked, the second with Ctrl; E, the scale
    // window's factor typed, Ок; Enter keeps it.
    m_Commands["vertexscale"] = [this](int argument)
    {
        const QTE_MapFace* face = FaceOfFirstSelectedBrush(Document(), argument / 8);
        if (!face || face->m_iVertexCount < 2)
            return;
        const int first = argument % face->m_iVertexCount;
        Vector corner = face->m_pVertices[first];
        Vector other = face->m_pVertices[(first + 1) % face->m_iVertexCount];
        corner.z = 0;
        other.z = 0;
        // Aimed, the second corner is the next one the top view shows apart from the first: one straight
        // above it is the same point there, and its pick takes the first back.
        for (int next = 2;
             argument >= AIMED && next < face->m_iVertexCount && (other - corner).Dot(other - corner) < 1;
             ++next)
        {
            other = face->m_pVertices[(first + next) % face->m_iVertexCount];
            other.z = 0;
        }
        double factor = 0.5 + (argument / 4 % 2) * 1.5;
        // Aimed, a short edge grows: halved, its corners may snap back to the grid where they were.
        const float step = static_cast<float>(Document().m_pWindow->GridStep());
        if (argument >= AIMED && (other - corner).Dot(other - corner) <= 4 * step * step)
            factor = 2;
        LookAt((corner + other) * 0.5f);
        ClickButton("btVertexTool");
        MoveTo(VIEW_XY, corner);
        Press(VIEW_XY, 2);
        Release(VIEW_XY);
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyPress(focus, Qt::Key_Control, Qt::ControlModifier);
        MoveTo(VIEW_XY, other);
        Press(VIEW_XY, 2);
        Release(VIEW_XY);
        focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyRelease(focus, Qt::Key_Control);
        WhenModalShown(
            [factor](QWidget* modal)
            {
                auto* form = dynamic_cast<TQteScaleForm*>(modal);
                if (!form)
                    return;
                TypeNumber(form->seScaleValue, QString::number(factor));
                if (form->isVisible())
                    QTest::mouseClick(form->btOk, Qt::LeftButton);
            });
        Key(Qt::Key_E);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(window.get());
        Key(Qt::Key_Return);
        ClickButton("btSelectionTool");
    };
    // The terrain tool over a terrain patch, its face made the edited one with a click; in the terrain
    // editor the resolution typed, the vertices locked (right button) or freed with a held stroke,
    // Преобразовать в браши answered yes, or Убрать ландшафт. Aimed, a patch is made first as the aimed
    // terrain tool makes one when the map has none, the patch's top is clicked as well, and what is done is
    // one that edits the map: a resolution other than the one shown, or the conversion (the vertices' locks
    // are kept in the view alone, and Убрать ландшафт does nothing).
    m_Commands["terrainedit"] = [this](int argument)
    {
        if (argument >= AIMED && Document().m_TerrainBrushes.count == 0)
            m_Commands.at("terrain")(argument);
        Vector middle;
        if (!TerrainToolOn(argument, middle))
            return Unable("no terrain patch");
        const bool aimed = argument >= AIMED;
        if (aimed)
            Click(VIEW_XY, middle);
        TQteTerrainEditor* editor = m_pTerrainEditor.get();
        const int choice = argument / 2 % 4;
        switch (aimed && choice != 2 ? 0 : choice)
        {
        case 0:
        {
            int resolution = 2 + argument / 8 % 7;
            if (aimed && resolution == editor->seTerrainResolution->value())
                resolution = 2 + (argument / 8 + 1) % 7;
            QApplication::setActiveWindow(editor);
            editor->seTerrainResolution->setFocus();
            QTest::keyClick(editor->seTerrainResolution, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor->seTerrainResolution, QString::number(resolution));
            QTest::keyClick(editor->seTerrainResolution, Qt::Key_Return);
            break;
        }
        case 1:
        {
            QTest::mouseClick(editor->btLockVerts, Qt::LeftButton);
            const Qt::MouseButton button = argument / 8 % 2 ? Qt::RightButton : Qt::LeftButton;
            MoveTo(VIEW_XY, middle + Offset(argument / 16));
            Press(VIEW_XY, 2, button);
            Release(VIEW_XY, button);
            Unable("the vertices' locks are not kept in the map");
            break;
        }
        case 2:
            prompts.yesNoAnswers.push_back(true);
            QTest::mouseClick(editor->btConvertToBrushes, Qt::LeftButton);
            prompts.yesNoAnswers.clear();
            break;
        default:
            QTest::mouseClick(editor->btRemoveTerrain, Qt::LeftButton);
            Unable("Убрать ландшафт has no action");
            break;
        }
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(window.get());
        ClickButton("btSelectionTool");
    };
    // Инструменты > Вырезать with the selection. Aimed, a brush of its own chosen by the number (the carve
    // cuts with selected brushes, not with groups or brush entities) is selected alone with a click and
    // cloned a grid step aside with Space first, so that the clone overlaps it and carves it; with no such
    // brush in the map, one is made first as the aimed brush tool makes one.
    m_Commands["carve"] = [this](int argument)
    {
        if (argument >= AIMED)
        {
            const auto ownBrush = [](QTE_SelectableObject* object)
            { return object->Classify() == SO_BRUSH && !object->m_pParentGroup && object->m_bVisible; };
            if (!ChosenAmong(0, ownBrush))
                m_Commands.at("brush")(argument);
            QTE_SelectableObject* chosen = ChosenAmong(argument - AIMED, ownBrush);
            if (!chosen)
                return Unable("no brush of its own to choose");
            if (!SelectChosen(chosen))
                return;
            // A grid step as wide as the brush would set the clone beside it rather than over it; the
            // clone is made in the top view, since a brush may be no deeper than a step.
            const BBox& box = chosen->m_Bounds;
            const float narrowest = std::min(box.maxs.x - box.mins.x, box.maxs.y - box.mins.y);
            for (int left = 8; left > 0 && static_cast<float>(Document().m_pWindow->GridStep()) >= narrowest;
                 --left)
                Trigger("miDecreaseGridStep");
            m_Commands["clone"](argument - argument % 3);
        }
        // The clone changed the map already: the carve's own step tells whether it cut.
        const size_t undoBefore = UndoCount();
        Trigger("miCarve");
        if (MapStepsSince(undoBefore).empty())
            Unable("the carve cut nothing");
    };
    // Aimed, about the world's middle (a box flipped about its own middle may stay as it was), with the
    // cursor over the selection in the top view, whose axes the flip takes, and a brush the flip changes
    // selected (with a click when none is): a brush the mirror maps onto itself stays as it was, and an
    // entity stays at its origin key.
    m_Commands["flip"] = [this](int argument)
    {
        const char* items[] = {"miFlipHorOrigin", "miFlipVerOrigin", "miFlipHorWorld", "N3"};
        if (argument >= AIMED)
        {
            const int axis = argument % 2;
            if (!SelectFitting(argument - AIMED, [axis](QTE_SelectableObject* object)
                               { return object->m_bVisible && ChangedByMirror(object, axis); }))
                return Unable("no shown brush the flip changes");
            const BBox box = SelectionBox();
            const Vector middle((box.mins.x + box.maxs.x) / 2, (box.mins.y + box.maxs.y) / 2, 0);
            LookAt(middle);
            MoveTo(VIEW_XY, middle);
        }
        Trigger(items[argument >= AIMED ? 2 + argument % 2 : argument % 4]);
    };
    // Aimed, with the selection inside fewer than two outermost groups or entities, a shown object the number
    // chooses is selected with a click (when none is) and shown ones of other outermost owners added with
    // Ctrl, a few tries at most, until two owners are: a group of one changes nothing, and brushes of one
    // entity stay in it.
    m_Commands["group"] = [this](int argument)
    {
        if (argument >= AIMED && SelectedOwners(Document()).size() < 2)
        {
            const auto shown = [](QTE_SelectableObject* object) { return object->m_bVisible; };
            if (!SelectFitting(argument - AIMED, shown))
                return Unable("no shown object to group");
            const std::set<QTE_SelectableObject*> owners = SelectedOwners(Document());
            std::vector<QTE_SelectableObject*> others = LevelObjects();
            std::erase_if(others, [&owners, &shown](QTE_SelectableObject* object)
                          { return !shown(object) || owners.count(OutermostOwner(object)); });
            const size_t first = others.empty() ? 0 : (argument - AIMED) % others.size();
            for (size_t tried = 0;
                 tried < std::min<size_t>(others.size(), 4) && SelectedOwners(Document()).size() < 2; ++tried)
                ClickAt(PickPoint(others[(first + tried) % others.size()]), true);
            if (SelectedOwners(Document()).size() < 2)
                return Unable("the clicks did not select objects of two owners");
        }
        Trigger("miMergeToGroup");
    };
    // Aimed, a shown object of a group is selected with a click first when none is; with none in the map,
    // a group is made first as the aimed grouping makes one.
    m_Commands["ungroup"] = [this](int argument)
    {
        if (argument >= AIMED)
        {
            const auto grouped = [](QTE_SelectableObject* object)
            {
                return object->m_bVisible && object->m_pParentGroup &&
                       object->m_pParentGroup->Classify() == SO_OBJECT_GROUP;
            };
            if (!ChosenAmong(0, grouped))
                m_Commands.at("group")(argument);
            if (!SelectFitting(argument - AIMED, grouped))
                return Unable("no shown object of a group to select");
        }
        Trigger("miUngroup");
    };
    // The properties window the new entity opens stays open; the user goes on in the main window, which a
    // window manager gives back at the next click in a view.
    // Aimed, a world brush chosen by the number is selected with a click first.
    m_Commands["tie"] = [this](int argument)
    {
        if (argument >= AIMED)
        {
            QTE_SelectableObject* chosen =
                ChosenAmong(argument - AIMED, [](QTE_SelectableObject* object)
                            { return object->Classify() == SO_BRUSH && !EntityBrush(object); });
            if (!chosen)
                return Unable("no world brush to choose");
            ClickAt(PickPoint(chosen), false);
        }
        ClickButton("btTurnToBrushEntity");
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(window.get());
    };
    // The same for a game that names no default brush class: the properties window asks for the class,
    // modally; one chosen with a key in the class box (two numbers of three), or none, and the window closed.
    // Aimed, a shown world brush chosen by the number is selected with a click first (with none, a brush of
    // an entity, taken to the world by its button), and a class always chosen: the tie must make an entity.
    m_Commands["tieclass"] = [this](int argument)
    {
        const bool aimed = argument >= AIMED;
        if (aimed)
        {
            const auto shownBrush = [](QTE_SelectableObject* object)
            { return object->Classify() == SO_BRUSH && object->m_bVisible; };
            QTE_SelectableObject* chosen =
                ChosenAmong(argument - AIMED, [&shownBrush](QTE_SelectableObject* object)
                            { return shownBrush(object) && !EntityBrush(object); });
            if (chosen)
                ClickAt(PickPoint(chosen), false);
            else if ((chosen = ChosenAmong(argument - AIMED, shownBrush)))
            {
                ClickAt(PickPoint(chosen), false);
                ClickButton("btToWorldObject");
            }
            else
                return Unable("no shown brush to choose");
            argument = 1 + argument % 2;
        }
        TQteObjectPropsWnd* form = m_pPropsWindow.get();
        char* defaultClass = Document().m_pGameConfig->m_szDefaultBrushEntity;
        const std::string kept = defaultClass;
        defaultClass[0] = '\0';
        WhenModalShown(
            [form, argument](QWidget* modal)
            {
                // A selection that cannot be tied (terrain alone) opens no window.
                if (!modal)
                    return;
                if (modal == form && argument % 3 != 0)
                {
                    QApplication::setActiveWindow(form);
                    form->cbClassType->setFocus();
                    QTest::keyClick(form->cbClassType, argument % 3 == 1 ? Qt::Key_Down : Qt::Key_End);
                }
                QTest::keyClick(modal, Qt::Key_Escape);
            });
        const uint32_t entities = Document().m_Entities.count;
        ClickButton("btTurnToBrushEntity");
        QTE_BoundedCopy(defaultClass, sizeof(Document().m_pGameConfig->m_szDefaultBrushEntity), kept.c_str());
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(window.get());
        if (aimed && Document().m_Entities.count <= entities)
            Unable("the tie made no entity");
    };
    // Aimed, a brush of an entity chosen by the number is selected with a click first.
    m_Commands["toworld"] = [this](int argument)
    {
        if (argument >= AIMED)
        {
            QTE_SelectableObject* chosen = ChosenAmong(argument - AIMED, EntityBrush);
            if (!chosen)
                return Unable("no brush of an entity to choose");
            ClickAt(PickPoint(chosen), false);
        }
        ClickButton("btToWorldObject");
    };
    m_Commands["delete"] = [this](int argument)
    {
        if (argument % 2)
            Trigger("miDelete");
        else
            Key(Qt::Key_Delete);
    };
    m_Commands["cut"] = [this](int) { Key(Qt::Key_X, Qt::ControlModifier); };
    m_Commands["copy"] = [this](int)
    {
        if (!HasSelection())
            Unable("nothing selected");
        Key(Qt::Key_C, Qt::ControlModifier);
    };
    // Aimed, with the clipboard empty, the selection (an object chosen by the number when none is) is
    // copied first.
    m_Commands["paste"] = [this](int argument)
    {
        if (argument >= AIMED && ClipboardText().empty() &&
            SelectFitting(argument - AIMED, [](QTE_SelectableObject*) { return true; }))
            Key(Qt::Key_C, Qt::ControlModifier);
        if (ClipboardText().empty())
            Unable("the clipboard is empty");
        Key(Qt::Key_V, Qt::ControlModifier);
    };
    m_Commands["undo"] = [this](int)
    {
        if (UndoCount() == 0)
            Unable("nothing to undo");
        Note("history", HistoryKey(false));
    };
    // Aimed, with nothing to redo, the last step is undone first.
    m_Commands["redo"] = [this](int argument)
    {
        if (argument >= AIMED && RedoCount() == 0 && UndoCount() > 0)
            Note("history", HistoryKey(false));
        if (RedoCount() == 0)
            Unable("nothing to redo");
        Note("history", HistoryKey(true));
    };
    // Файл > Сохранить: the file holds the map as it is, and the map shows no "*".
    m_Commands["save"] = [this](int)
    {
        Trigger("miSave");
        const std::string written = Unclocked([this] { return Comparable(ReadWholeFile(m_WorkFile)); });
        const std::string kept = Unclocked([this] { return Saved(); });
        if (written != kept)
            Note("save", "Сохранить wrote " + ChunkDifference(written, kept));
        else if (ShownCaption(*map).back() == '*')
            Note("mark", "the saved map still shows \"*\"");
    };
    // Cut and paste in place: the same objects as before the cut, but that brushes cut from an entity
    // (not itself selected) that keeps others come back as an entity of their own with its class and keys:
    // the clipboard's text names no entity of the map, so a paste, in this map or another, makes the entities
    // it carries. So with the groups it carries: objects cut from a group (groups ignored, the rest of it
    // left) come back in a new group of their own.
    m_Commands["cutpaste"] = [this](int)
    {
        std::set<const QTE_SelectableObject*> carried;
        std::set<const QTE_SelectableObject*> parting;
        for (QTE_SelectableObject* object : Document().m_Selection)
        {
            const int kind = object->Classify();
            if (kind == SO_BRUSH || kind == SO_ENTITY)
                carried.insert(object);
            if (kind == SO_BRUSH && object->m_pParentGroup && object->m_pParentGroup->Classify() == SO_ENTITY)
                parting.insert(object);
            // A selected entity goes whole, with brushes an undo brought back unselected.
            if (kind == SO_ENTITY)
                parting.insert(static_cast<QTE_ObjectGroup*>(object)->m_Objects.begin(),
                               static_cast<QTE_ObjectGroup*>(object)->m_Objects.end());
        }
        // A cut of terrain alone leaves the map and the clipboard as they were: the paste after it brings
        // what an earlier cut or copy left there, not the cut's objects.
        if (carried.empty())
            return Unable("no brush or entity selected");
        const std::vector<std::string> before =
            Unclocked([&] { return Objects(Document(), carried, parting); });
        Trigger("miCut");
        Trigger("miPaste");
        const std::vector<std::string> after = Unclocked([this] { return Objects(Document()); });
        const ObjectsApart apart = Apart(before, after);
        if (!apart.went.empty() || !apart.came.empty())
            Note("cut-paste", (apart.went.empty() ? "" : "{" + apart.went + "} went") +
                                  (apart.came.empty() ? "" : ", {" + apart.came + "} came"));
    };
    // Copy, a new map of the same game (even numbers) or the other game, paste: every selected entity's
    // keys and class arrive. The new map is closed unsaved.
    m_Commands["pasteother"] = [this](int argument)
    {
        if (!HasSelection())
            return Unable("nothing selected");
        const std::vector<std::string> copied = CopyEntities();
        TQteDocumentWindow* source = map;
        NewMapOf(argument % 2);
        Trigger("miPaste");
        const std::vector<std::string> pasted =
            Unclocked([this] { return EntityKeys(Document(), false, false); });
        if (pasted != copied)
            Note("paste-keys",
                 std::string(argument % 2 ? "into the other game's map: " : "into a map of the same game: ") +
                     Unmatched(copied, pasted));
        prompts.answers.clear();
        prompts.answers.push_back(QTE_PromptService::ANSWER_NO);
        window->miCloseCurrentDocClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        prompts.answers.clear();
        window->m_pMdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(source->parentWidget()));
        map = source;
        QApplication::setActiveWindow(window.get());
    };
    // Copy, another map already open of the same game (even numbers) or the other game (made, saved and
    // left open the first time), paste there, back: every selected entity's keys and class arrive, and that
    // map shows "*".
    m_Commands["pasteopen"] = [this](int argument)
    {
        const std::vector<std::string> copied = CopyEntities();
        TQteDocumentWindow* source = map;
        const int game = argument % 2;
        TQteDocumentWindow* other = nullptr;
        for (TQteDocumentWindow* open : window->DocumentWindows())
            if (open != source && open->m_pDocument->m_pGameConfig == g_Games[game]->m_pConfig)
                other = open;
        if (other)
        {
            window->m_pMdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
            BecomeCurrent(other);
        }
        else
        {
            // Saved, so that the paste has an unmodified map to mark.
            NewMapOf(game);
            SaveMapAs(*window, prompts, app.dir().file("open" + std::to_string(game) + ".tqm"));
        }
        // The paste selects nothing: what it brought is what the map holds beyond what it held.
        const std::vector<std::string> held =
            Unclocked([this] { return EntityKeys(Document(), false, false); });
        const size_t undoBefore = UndoCount();
        Trigger("miPaste");
        if (UndoCount() == undoBefore)
            Unable("the paste brought nothing");
        const std::vector<std::string> holds =
            Unclocked([this] { return EntityKeys(Document(), false, false); });
        std::vector<std::string> pasted;
        std::set_difference(holds.begin(), holds.end(), held.begin(), held.end(), std::back_inserter(pasted));
        if (pasted != copied)
            Note("paste-keys", std::string(game ? "into the other game's open map: "
                                                : "into an open map of the same game: ") +
                                   Unmatched(copied, pasted));
        else if (!copied.empty() && ShownCaption(*map).back() != '*')
            Note("mark", "the map pasted into shows no \"*\"");
        window->m_pMdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(source->parentWidget()));
        BecomeCurrent(source);
        QApplication::setActiveWindow(window.get());
    };
    // Save, close, open again: the saved bytes come back, and saving again writes the same bytes but for the
    // map information record (editing time, cameras).
    m_Commands["reopen"] = [this](int)
    {
        Trigger("miSave");
        const std::string saved = Unclocked([this] { return ReadWholeFile(m_WorkFile); });
        const std::string before = Unclocked([this] { return Saved(); });
        CloseEveryMap();
        OpenMapOf(m_WorkFile, 0);
        if (!map)
        {
            Note("reopen", "the saved map did not open");
            return;
        }
        const std::string reopened = Unclocked([this] { return Saved(); });
        if (reopened != before)
            Note("reopen", "the reopened map saves " + ChunkDifference(reopened, before));
        Trigger("miSave");
        const std::string again = Unclocked([this] { return Comparable(ReadWholeFile(m_WorkFile)); });
        if (again != Unclocked([&] { return Comparable(saved); }))
            Note("reopen", "saving the reopened map wrote " + ChunkDifference(again, Comparable(saved)));
    };
    // Aimed, the commands that act on the selection first select, with a click, an object of the kind they
    // need chosen by the number when none such is selected, as a user selects before acting; the number
    // goes on to the command as it is.
    using Fits = std::function<bool(QTE_SelectableObject*)>;
    const Fits anyObject = [](QTE_SelectableObject*) { return true; };
    const Fits loneBrush = [](QTE_SelectableObject* object)
    { return object->Classify() == SO_BRUSH && !object->m_pParentGroup; };
    const Fits classChanging = [this](QTE_SelectableObject* object)
    {
        const QTE_Entity* entity = ShownEntityOf(object);
        return entity && ClassCanChange(Document(), *entity);
    };
    const Fits anyBrush = [](QTE_SelectableObject* object) { return object->Classify() == SO_BRUSH; };
    // A command that needs a brush takes one of a group or an entity when none stands alone.
    const std::pair<std::vector<std::string>, std::vector<Fits>> needs[] = {
        {{"move", "resize", "rotate", "shear", "sidemove", "sideresize", "siderotate", "move3d", "resize3d",
          "rotate3d", "clone", "windowundo", "delete", "cut", "copy", "cutpaste", "pasteother", "pasteopen"},
         {anyObject}},
        {{"face3d", "vertex", "clip", "clipside", "hollow", "face", "vertexscale", "tieclass"},
         {loneBrush, anyBrush}},
        {{"vertexmerge"},
         {[loneBrush](QTE_SelectableObject* object) { return loneBrush(object) && CornersCanMerge(object); },
          CornersCanMerge}},
        {{"class"}, {classChanging}}};
    for (const auto& need : needs)
        for (const std::string& name : need.first)
            m_Commands[name] = [this, command = m_Commands.at(name), kinds = need.second](int argument)
            {
                if (argument >= AIMED && std::none_of(kinds.begin(), kinds.end(),
                                                      [this, argument](const Fits& fits)
                                                      { return SelectFitting(argument - AIMED, fits); }))
                    return Unable("no object of the kind the command needs");
                command(argument);
            };
}
