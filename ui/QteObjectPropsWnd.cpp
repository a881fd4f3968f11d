/*
 * Implements the entity properties window. It has a page of class properties, each with its own
 * editor, a raw key and value grid, a page of spawn flag boxes, and a graph editor button. The
 * window tracks one entity by pointer, document and object id, and LiveEntity finds it again so
 * edits never reach an object the document has dropped. Every change goes through EditKeys, which
 * captures the keys before and after and has the entity read them back. It then pushes one undo
 * action, or merges typing into the last one while the merge name and group match. HistoryChanged,
 * ForgetEntity and DocumentDestroyed keep the window in step with undo, deletion and closing
 * documents, while showEvent and hideEvent bracket an editing session.
 */
#include "ui/QteObjectPropsWnd.h"

#include "core/ActiveDocument.h"
#include "core/ConsoleOutput.h"
#include "core/common/BoundedCopy.h"
#include "core/common/CLocaleNumbers.h"
#include "core/common/ElfHash.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/EntityKeysAction.h"
#include "document/FGDLoader.h"
#include "document/HistoryTracker.h"
#include "document/PluginServices.h"
#include "plugins/plugin_api/RenderRecords.h"
#include "tools/ToolInput.h"
#include "ui/FormControls.h"
#include "ui/QTEAngleEdit.h"
#include "ui/QTEColorEdit.h"
#include "ui/QteEntityGraphEditor.h"
#include "ui/QteMainWindow.h"
#include "ui/QteModelBrowser.h"
#include "ui/QteSoundBrowser.h"
#include "ui/SignedNumberValidator.h"
#include "ui/SoundChannel.h"
#include "ui/SoundKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QHideEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

TQteObjectPropsWnd* qteObjectPropsWnd = nullptr;

namespace
{
// Tab indices, in the order the pages are added.
constexpr int PAGE_PARAMS = 0;
constexpr int PAGE_KEYS = 1;
constexpr int PAGE_FLAGS = 2;
// The size of every key, value and last-value field written here; longer text is cut to
// BUFFER_SIZE - 1 bytes.
constexpr int BUFFER_SIZE = 256;
constexpr const char* WORLDSPAWN = "worldspawn";
constexpr const char* NEW_KEY = "Новый ключ";
constexpr const char* NEW_VALUE = "Значение";

// Pointers travel in item data as integers, so a pointer is only as valid as the object it named
// when stored.
template <typename T> T* Carried(const QVariant& data)
{
    return reinterpret_cast<T*>(data.value<quintptr>());
}

template <typename T> QVariant Carrying(T* pointer)
{
    return QVariant::fromValue(reinterpret_cast<quintptr>(pointer));
}

// QString::toStdString gives UTF-8, the encoding stored in the keys.
std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// Three decimal integers "%d %d %d"; missing ones stay 0.
QColor ColorFromText(const char* text)
{
    int red = 0;
    int green = 0;
    int blue = 0;
    std::sscanf(text, "%d %d %d", &red, &green, &blue);
    // Each number keeps only its low 8 bits: 300 becomes 44 and -1 becomes 255.
    return QColor(red & 0xFF, green & 0xFF, blue & 0xFF);
}

// A light's value "R G B I": the colour needs its three numbers, the brightness is the fourth (none when
// missing). False when the text holds no colour.
bool ReadLight(const char* text, QColor& colour, QString& intensity)
{
    float values[4] = {};
    const int read = QTE_ScanFloatsC(text, values, 4);
    if (read < 3)
        return false;
    int components[3];
    // Rounded and held to 0..255: "300 128.4 -5 200" gives 255, 128 and 0.
    for (int i = 0; i < 3; ++i)
        components[i] = static_cast<int>(std::lround(std::clamp(values[i], 0.0f, 255.0f)));
    colour = QColor(components[0], components[1], components[2]);
    intensity.clear();
    if (read == 4)
    {
        // Plain decimals, as typed, without trailing zeros.
        intensity = QString::number(values[3], 'f', 4);
        // For example, 200 gives "200.0000", cut back to "200", and 1.5 gives "1.5".
        while (intensity.endsWith('0'))
            intensity.chop(1);
        if (intensity.endsWith('.'))
            intensity.chop(1);
    }
    return true;
}

QWidget* Panel(QStackedWidget* stack, const char* name)
{
    auto* panel = new QWidget(stack);
    panel->setObjectName(name);
    stack->addWidget(panel);
    return panel;
}

// A decimal integer as the keys hold them; 0 for no number.
int ParseInt(const char* text)
{
    // Text that does not start with a number gives 0, and anything after the digits is ignored:
    // "12abc" gives 12.
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

// Why the key must stay under its name; empty when the keys page may remove or rename it. Saving writes a
// point entity's place into its "origin" key and opening the map gives the entity every key its class
// defines: such a key taken away comes back.
std::string KeptKeyReason(const QTE_Entity& entity, int index)
{
    const char* name = entity.m_Keys[index].key;
    // This applies to point entities only; a brush entity's origin may be removed.
    if (index == entity.FindKey("origin") && entity.PointKind() == QTE_Entity::POINT_ENTITY)
        return "карта хранит в нём место точечной сущности";
    // Any key the class defines is kept, whatever its value.
    if (entity.m_pClass && entity.m_pClass->FindProperty(name))
        return std::string("его задаёт класс ") + entity.m_pClass->m_szName +
               ", и открытая снова карта вернёт его";
    return "";
}

// Why the key may not take the name; empty when it may.
std::string RenameRefusal(const QTE_Entity& entity, int index, const std::string& name)
{
    // Renaming a key to its own name is always allowed, even for a kept key.
    if (name == entity.m_Keys[index].key)
        return "";
    if (name.empty())
        return "у ключа должно быть имя";
    const int same = entity.FindKey(name.c_str());
    // Another key already has the name; the key itself was excluded above.
    if (same >= 0 && same != index)
        return "ключ \"" + name + "\" уже есть";
    // A real rename of a kept key is refused for the same reasons as removing it.
    return KeptKeyReason(entity, index);
}

// The entity's key "angles" as "\n" and its value; empty without the key.
std::string AnglesKey(const QTE_Entity& entity)
{
    const int index = entity.FindKey("angles");
    // The leading newline makes a present but empty key differ from an absent one.
    return index < 0 ? std::string() : '\n' + std::string(entity.m_Keys[index].value);
}
} // namespace

TQteObjectPropsWnd::TQteObjectPropsWnd(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteObjectPropsWnd");
    setWindowTitle("Свойства обьекта");
    resize(CLIENT_WIDTH, CLIENT_HEIGHT);

    btExpand = QTE_FormControl<QPushButton>(this, "btExpand", QRect(0, 0, 12, CLIENT_HEIGHT), "<");
    tvEnts = QTE_FormControl<QTreeWidget>(this, "tvEnts", QRect(14, 0, 196, CLIENT_HEIGHT));
    // The entity tree shows only while the window is expanded.
    tvEnts->hide();

    pcObjectProps =
        QTE_FormControl<QTabWidget>(this, "pcObjectProps", QRect(14, 0, CLIENT_WIDTH - 14, CLIENT_HEIGHT));
    tsClassParams = QTE_FormPage(pcObjectProps, "tsClassParams", "Параметры");
    tsKeys = QTE_FormPage(pcObjectProps, "tsKeys", "Ключи");
    tsFlags = QTE_FormPage(pcObjectProps, "tsFlags", "Флаги");
    tsOther = QTE_FormPage(pcObjectProps, "tsOther", "Прочее");

    QTE_FormControl<QLabel>(tsClassParams, "lbClassName", QRect(8, 8, 90, 20), "Имя класса:");
    cbClassType = QTE_FormControl<QComboBox>(tsClassParams, "cbClassType", QRect(100, 6, 380, 24));
    // Shown for an entity without a class, whose class is to be chosen here.
    cbClassType->setPlaceholderText("<Выберите класс>");
    lbClassDescription = QTE_FormControl<QLabel>(tsClassParams, "lbClassDescription", QRect(8, 34, 472, 36));
    lbClassDescription->setWordWrap(true);
    QTE_FormControl<QLabel>(tsClassParams, "lbAttributes", QRect(8, 72, 200, 18), "Атрибуты:");
    lbPropsList = QTE_FormControl<QListWidget>(tsClassParams, "lbPropsList", QRect(8, 90, 220, 220));

    pnAngles = QTE_FormControl<QWidget>(tsClassParams, "pnAngles", QRect(236, 90, 252, 100));
    const char* angleCaptions[] = {"Pitch", "Yaw", "Roll"};
    TQTEAngleEdit** dials[] = {&aePitch, &aeYaw, &aeRoll};
    QLineEdit** lines[] = {&edAnglePitch, &edAngleYaw, &edAngleRoll};
    const char* dialNames[] = {"aePitch", "aeYaw", "aeRoll"};
    const char* lineNames[] = {"edAnglePitch", "edAngleYaw", "edAngleRoll"};
    for (int i = 0; i < 3; ++i)
    {
        QTE_FormControl<QLabel>(pnAngles, "", QRect(i * 84, 0, 80, 16), angleCaptions[i]);
        *dials[i] = QTE_FormControl<TQTEAngleEdit>(pnAngles, dialNames[i], QRect(i * 84 + 12, 16, 56, 56));
        *lines[i] = QTE_FormControl<QLineEdit>(pnAngles, lineNames[i], QRect(i * 84, 76, 80, 22));
        // Whole numbers only, as the dials hold them.
        QTE_CheckNumberLine(*lines[i], new QIntValidator(-360, 360), "Угол: целое число от -360 до 360");
        TQTEAngleEdit* dial = *dials[i];
        QLineEdit* line = *lines[i];
        // All three dials report to one handler, which tells them apart by the sender.
        dial->SetOnChange([this](TQTEAngleEdit* sender) { aePitchChange(sender); });
        // textEdited fires only on user typing, so the setText calls in ShowAngles do not write
        // the key back.
        connect(line, &QLineEdit::textEdited, this, [this, line] { edAngleRollChange(line); });
    }
    // In place of the dials for an entity without an "angles" key, which they would not write to.
    lbNoAngles = QTE_FormControl<QLabel>(pnAngles, "lbNoAngles", QRect(0, 0, 252, 100));
    lbNoAngles->setAlignment(Qt::AlignCenter);
    lbNoAngles->setWordWrap(true);
    lbNoAngles->hide();

    pnEditors = QTE_FormControl<QStackedWidget>(tsClassParams, "pnEditors", QRect(236, 196, 252, 114));
    pnNoEditor = Panel(pnEditors, "pnNoEditor");
    pnIntFloat = Panel(pnEditors, "pnIntFloat");
    edIntFloatText = QTE_FormControl<QLineEdit>(pnIntFloat, "edIntFloatText", QRect(0, 0, 250, 24));
    edIntFloatText->setMaxLength(BUFFER_SIZE - 1);
    pnChoice = Panel(pnEditors, "pnChoice");
    cbChoiceValue = QTE_FormControl<QComboBox>(pnChoice, "cbChoiceValue", QRect(0, 0, 250, 24));
    pnRGB = Panel(pnEditors, "pnRGB");
    edRGBColor = QTE_FormControl<TQTEColorEdit>(pnRGB, "edRGBColor", QRect(0, 0, 60, 40));
    edRGBText = QTE_FormControl<QLineEdit>(pnRGB, "edRGBText", QRect(66, 8, 184, 24));
    edRGBText->setMaxLength(BUFFER_SIZE - 1);
    pnRGBI = Panel(pnEditors, "pnRGBI");
    edRGBIColor = QTE_FormControl<TQTEColorEdit>(pnRGBI, "edRGBIColor", QRect(0, 0, 60, 40));
    pnViewRGBICol = QTE_FormControl<QWidget>(pnRGBI, "pnViewRGBICol", QRect(66, 0, 40, 40));
    QTE_FormControl<QLabel>(pnRGBI, "lbIntensity", QRect(112, 0, 130, 18), "Яркость:");
    edIntensity = QTE_FormControl<QLineEdit>(pnRGBI, "edIntensity", QRect(112, 18, 130, 22));
    // Only a plain decimal number can be typed.
    QTE_CheckNumberLine(edIntensity,
                        new QRegularExpressionValidator(QRegularExpression("-?[0-9]{0,9}(\\.[0-9]{0,4})?")),
                        "Яркость: число, до 9 цифр до точки и 4 после");
    // Lets the palette colour set in ShowLightColour fill the swatch.
    pnViewRGBICol->setAutoFillBackground(true);
    pnSound = Panel(pnEditors, "pnSound");
    edSound = QTE_FormControl<QLineEdit>(pnSound, "edSound", QRect(0, 0, 250, 24));
    btBrowse = QTE_FormControl<QPushButton>(pnSound, "btBrowse", QRect(0, 30, 80, 25), "...");
    btPlaySound = QTE_FormControl<QPushButton>(pnSound, "btPlaySound", QRect(86, 30, 40, 25), "▶");
    btStopSound = QTE_FormControl<QPushButton>(pnSound, "btStopSound", QRect(130, 30, 40, 25), "■");
    pnModel = Panel(pnEditors, "pnModel");
    edChoosedModel = QTE_FormControl<QLineEdit>(pnModel, "edChoosedModel", QRect(0, 0, 250, 24));
    edChoosedModel->setMaxLength(BUFFER_SIZE - 1);
    btChooseModel = QTE_FormControl<QPushButton>(pnModel, "btChooseModel", QRect(0, 30, 80, 25), "...");

    vlRawKeys = QTE_FormControl<QTableWidget>(tsKeys, "vlRawKeys", QRect(8, 8, 480, 270));
    vlRawKeys->setColumnCount(3);
    vlRawKeys->setHorizontalHeaderLabels({"Ключ", "Значение", "Описание"});
    vlRawKeys->horizontalHeader()->setStretchLastSection(true);
    vlRawKeys->verticalHeader()->hide();
    btAddRawKey = QTE_FormControl<QPushButton>(tsKeys, "btAddRawKey", QRect(8, 284, 100, 25), "Добавить");
    btRemoveRawKey =
        QTE_FormControl<QPushButton>(tsKeys, "btRemoveRawKey", QRect(114, 284, 100, 25), "Удалить");

    // Shown when the class has no flags; hidden as soon as any flag box is shown.
    lbNoFlags = QTE_FormControl<QLabel>(tsFlags, "lbNoFlags", QRect(0, 0, 496, 320), "Флагов нет");
    lbNoFlags->setAlignment(Qt::AlignCenter);
    for (int n = 0; n < FLAG_BOXES; ++n)
    {
        const QString name = QString("flagBox%1").arg(n);
        auto* box = new QCheckBox(QString::number(n), tsFlags);
        box->setObjectName(name);
        // Eight boxes per 140-pixel column: box 10 is in column 1, row 2, at (140, 80).
        box->setGeometry((n / 8) * 140, (n % 8) * 30 + 20, 140, 24);
        // The tag holds the flag's bit value, set for each class in BuildClassPage.
        box->setProperty("tag", 0);
        connect(box, &QCheckBox::clicked, this, [this, box] { FlagBoxClick(box); });
        flagBoxes[n] = box;
    }

    btGraphEditor =
        QTE_FormControl<QPushButton>(tsOther, "btGraphEditor", QRect(8, 8, 140, 25), "Редактор графа");

    // activated fires only on the user's choice, not on programmatic index changes.
    connect(cbClassType, &QComboBox::activated, this, [this] { cbClassTypeChange(); });
    connect(lbPropsList, &QListWidget::itemClicked, this, [this] { lbPropsListClick(); });
    // Both signals call the handler, so moving through the list with the keyboard also switches
    // editors.
    connect(lbPropsList, &QListWidget::currentRowChanged, this, [this] { lbPropsListClick(); });
    connect(pcObjectProps, &QTabWidget::currentChanged, this,
            [this](int page) { pcObjectPropsChange(page); });
    // textChanged also fires on setText; ShowEditor blocks signals while it fills this line.
    connect(edIntFloatText, &QLineEdit::textChanged, this, [this] { edIntFloatTextChange(); });
    connect(cbChoiceValue, &QComboBox::activated, this, [this] { cbChoiceValueChange(); });
    edRGBColor->SetOnChange([this](TQTEColorEdit*) { edRGBColorChange(); });
    connect(edRGBText, &QLineEdit::textChanged, this, [this] { edRGBTextChange(); });
    edRGBIColor->SetOnChange([this](TQTEColorEdit*) { edRGBIColorChange(); });
    // textEdited rather than textChanged, because ShowEditor sets the intensity text without
    // blocking signals, and that must not write the key.
    connect(edIntensity, &QLineEdit::textEdited, this, [this] { edIntensityChange(); });
    connect(edChoosedModel, &QLineEdit::textChanged, this, [this] { edChoosedModelChange(); });
    connect(edSound, &QLineEdit::textChanged, this, [this] { edSoundChange(); });
    connect(vlRawKeys, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { vlRawKeysItemChanged(item); });
    connect(btChooseModel, &QPushButton::clicked, this, [this] { btChooseModelClick(); });
    connect(btBrowse, &QPushButton::clicked, this, [this] { btBrowseClick(); });
    connect(btPlaySound, &QPushButton::clicked, this, [this] { btPlaySoundClick(); });
    connect(btStopSound, &QPushButton::clicked, this, [this] { btStopSoundClick(); });
    connect(btAddRawKey, &QPushButton::clicked, this, [this] { btAddRawKeyClick(); });
    connect(btRemoveRawKey, &QPushButton::clicked, this, [this] { btRemoveRawKeyClick(); });
    connect(btExpand, &QPushButton::clicked, this, [this] { btExpandClick(); });
    connect(btGraphEditor, &QPushButton::clicked, this, [this] { btGraphEditorClick(); });

    // A line's typing ends with Enter or when it loses the focus: the next typing is a step of its own.
    for (QLineEdit* line : findChildren<QLineEdit*>())
        connect(line, &QLineEdit::editingFinished, this, [this] { EndMerging(); });

    // Enter in a line ends the typing; no button of the window stands for it (the first one would
    // otherwise be pressed, and that is the expand button).
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    pcObjectProps->setCurrentIndex(PAGE_PARAMS);
    qteObjectPropsWnd = this;
}

TQteObjectPropsWnd::~TQteObjectPropsWnd()
{
    if (qteObjectPropsWnd == this)
        qteObjectPropsWnd = nullptr;
    // A line that has the focus loses it as the lines go, after the window's own part is gone: its end of
    // typing must not reach the window then.
    for (QLineEdit* line : findChildren<QLineEdit*>())
        disconnect(line, nullptr, this, nullptr);
}

void TQteObjectPropsWnd::StoreText(char* field, const std::string& text)
{
    // When the text is longer than BUFFER_SIZE - 1 bytes, the console shows the value as it was
    // cut.
    if (!QTE_BoundedCopy(field, BUFFER_SIZE, text.c_str()))
        QTE_Printf("Значение длиннее %d байт обрезано: %s\n", BUFFER_SIZE - 1, field);
}

qteObjectKeyValue_s* TQteObjectPropsWnd::FindKeyByHash(const char* name,
                                                       MiniVector<qteObjectKeyValue_s>& keys)
{
    // Matches on the stored hash alone, so a renamed key needs its hash recomputed, as
    // vlRawKeysItemChanged does.
    const uint32_t hash = ElfHash(name);
    for (qteObjectKeyValue_s& key : keys)
    {
        if (key.hash == hash)
            return &key;
    }
    return nullptr;
}

QTE_ObjectPropertyDescriptor* TQteObjectPropsWnd::SelectedProperty() const
{
    QListWidgetItem* item = lbPropsList->currentItem();
    // The descriptor pointer stored in the list item by BuildClassPage; null when no row is
    // current.
    return item ? Carried<QTE_ObjectPropertyDescriptor>(item->data(Qt::UserRole)) : nullptr;
}

void TQteObjectPropsWnd::FillClassList(int kind)
{
    // No signals reach handlers while the list is emptied and refilled.
    const QSignalBlocker blocker(cbClassType);
    cbClassType->clear();
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document || !document->m_pFGDLoader)
        return;
    for (QTE_ObjectClassDescriptor* objectClass : document->m_pFGDLoader->m_Classes)
    {
        // Only classes of the entity's kind are offered. worldspawn never is; ShowMapProperties
        // shows it alone.
        if (objectClass->m_iKind != kind || std::strcmp(objectClass->m_szName, WORLDSPAWN) == 0)
            continue;
        // Sorted by name, as the box shows them.
        const QString name = QString::fromUtf8(objectClass->m_szName);
        int at = 0;
        // An insertion sort using QString::compare, which is case-sensitive by code point: "Zeta"
        // sorts before "alpha".
        while (at < cbClassType->count() && QString::compare(cbClassType->itemText(at), name) < 0)
            ++at;
        cbClassType->insertItem(at, name, Carrying(objectClass));
    }
}

void TQteObjectPropsWnd::LoadEntity(QTE_Entity* newEntity)
{
    // The window's own edit refits the box to the selection, which tells each selected entity it was
    // selected: the window shows the edit already, and loading it again would rebuild the line or cell
    // being typed in and end the merging of its keystrokes into one step.
    if (m_bEditing)
        return;
    // Typing merged into the previous entity's last undo step ends before switching.
    EndMerging();
    ShowEntity(newEntity);
}

void TQteObjectPropsWnd::ShowEntity(QTE_Entity* newEntity)
{
    entity = newEntity;
    // The document and object id let LiveEntity find the entity again after undo replaces or
    // removes it. editing is true between FormShow and FormClose.
    m_pDocument = entity ? entity->m_pDocument : nullptr;
    m_iEntityId = entity ? entity->m_iObjectId : -1;
    // Shown, the window gives the place the entity stands, as when it opens.
    if (editing && entity)
        WriteOriginFromPlace();
    // Remembered before the null check, so no entity means no remembered keys.
    RememberKeys();
    if (!entity)
        return;
    FillClassList(entity->PointKind());
    {
        const QSignalBlocker blocker(cbClassType);
        // An entity without a class gets index -1, which shows the placeholder.
        cbClassType->setCurrentIndex(entity->m_pClass ? cbClassType->findData(Carrying(entity->m_pClass))
                                                      : -1);
    }
    BuildClassPage(entity->m_pClass);
    const QSignalBlocker blocker(cbChoiceValue);
    // The choice box goes back to its first item once the page is built.
    cbChoiceValue->setCurrentIndex(cbChoiceValue->count() > 0 ? 0 : -1);
}

QTE_Entity* TQteObjectPropsWnd::LiveEntity() const
{
    if (!m_pDocument || !entity)
        return nullptr;
    // The world is matched by pointer, not looked up by id.
    if (entity == m_pDocument->m_pWorldspawn)
        return entity;
    QTE_SelectableObject* object = m_pDocument->FindObjectById(m_iEntityId);
    // The id may now name something other than an entity, or nothing; either way the result is
    // null.
    return object && object->Classify() == SO_ENTITY ? static_cast<QTE_Entity*>(object) : nullptr;
}

void TQteObjectPropsWnd::HistoryChanged(QTE_Document* document)
{
    // This window's own edits are shown already, and other documents do not concern it.
    if (m_bEditing || !entity || document != m_pDocument)
        return;
    QTE_Entity* live = LiveEntity();
    if (!live)
    {
        // The entity is gone, deleted or undone away, so the window lets it go and closes.
        ForgetEntity(entity);
        return;
    }
    // A copy of what was shown before, to tell whether anything changed.
    std::vector<std::string> shown = m_ShownKeys;
    if (live == entity)
    {
        RememberKeys();
        // Same object, same keys, class and place: nothing is rebuilt, so the user's place in the
        // editors stays.
        if (shown == m_ShownKeys)
            return;
    }
    // The class list is the map's own; with the world fixed in it, it stays.
    if (live == m_pDocument->m_pWorldspawn && !cbClassType->isEnabled())
    {
        // Keeps the single worldspawn entry and the disabled box that ShowMapProperties set.
        entity = live;
        if (editing)
            WriteOriginFromPlace();
        RememberKeys();
        BuildClassPage(entity->m_pClass);
        return;
    }
    // A new object, or changed keys: the whole window is rebuilt.
    ShowEntity(live);
}

void TQteObjectPropsWnd::ShowForEntity(QTE_Entity* newEntity)
{
    const bool shown = isVisible();
    LoadEntity(newEntity);
    show();
    // Asked for again while open, perhaps under another window: it comes to the front. A window shown
    // now is in front already.
    if (shown)
    {
        raise();
        activateWindow();
    }
}

void TQteObjectPropsWnd::ChooseClassOfNewEntity(QTE_Entity* newEntity)
{
    // Hidden first so that exec shows it afresh as modal; hiding also runs FormClose for the
    // current entity.
    if (isVisible())
        hide();
    LoadEntity(newEntity);
    // Blocks until the window closes; picking a class in the box binds it through
    // cbClassTypeChange.
    exec();
}

void TQteObjectPropsWnd::ShowMapProperties(QTE_Entity* world)
{
    // Open on an entity, the window ends that edit first: a window already shown would not become modal,
    // leaving the map open to edits and closing under the map's keys.
    if (isVisible())
        hide();
    QTE_Document* document = QTE_GetActiveDocument();
    // Null when the document has no FGD loader or no worldspawn class; the box then carries a null
    // class.
    QTE_ObjectClassDescriptor* worldClass =
        document && document->m_pFGDLoader ? document->m_pFGDLoader->FindClass(WORLDSPAWN) : nullptr;
    EndMerging();
    {
        const QSignalBlocker blocker(cbClassType);
        cbClassType->clear();
        cbClassType->addItem(WORLDSPAWN, Carrying(worldClass));
        // A box with a prompt chooses no item by itself.
        cbClassType->setCurrentIndex(0);
        // Disabled so the world's class cannot change. HistoryChanged also reads this state to
        // tell that map properties are open.
        cbClassType->setEnabled(false);
    }
    entity = world;
    m_pDocument = world ? world->m_pDocument : nullptr;
    m_iEntityId = world ? world->m_iObjectId : -1;
    RememberKeys();
    BuildClassPage(worldClass);
    exec();
    // Enabled again only after the modal run has ended.
    cbClassType->setEnabled(true);
}

void TQteObjectPropsWnd::ForgetEntity(QTE_Entity* gone)
{
    // Only the shown entity is forgotten; other deletions are ignored.
    if (!gone || gone != entity)
        return;
    entity = nullptr;
    m_pDocument = nullptr;
    m_iEntityId = -1;
    EndMerging();
    // Cleared before hiding; with m_bForgetting set as well, FormClose returns at once.
    editing = false;
    soundChannel.reset();
    // Hiding runs no write-back: the entity is gone.
    m_bForgetting = true;
    if (isVisible())
    {
        // A modal run ends through reject, so exec returns.
        if (isModal())
            reject();
        else
            hide();
    }
    m_bForgetting = false;
    // The lists are emptied, so no editor still points at the lost entity's properties.
    const QSignalBlocker listBlocker(lbPropsList);
    lbPropsList->clear();
    vlRawKeys->setRowCount(0);
}

void TQteObjectPropsWnd::DocumentDestroyed(QTE_Document* document)
{
    if (entity && entity->m_pDocument == document)
        ForgetEntity(entity);
}

void TQteObjectPropsWnd::BuildClassPage(QTE_ObjectClassDescriptor* objectClass)
{
    const QSignalBlocker listBlocker(lbPropsList);
    lbPropsList->clear();
    lbClassDescription->clear();
    QTE_ObjectPropertyDescriptor* flags = nullptr;
    if (objectClass && entity)
    {
        lbClassDescription->setText(QString::fromUtf8(objectClass->m_szDescription));
        for (QTE_ObjectPropertyDescriptor* property : objectClass->m_Properties)
        {
            // Flag properties go to the flags page, not to the list.
            if (property->m_iType != PT_FLAGS)
            {
                auto* item = new QListWidgetItem(QString::fromUtf8(property->m_szCaption), lbPropsList);
                item->setData(Qt::UserRole, Carrying(property));
                continue;
            }
            // A second flags property stops the scan, so any properties after it are left out of
            // the list.
            if (flags)
            {
                QTE_Printf("Ошибка разработки класса - флаги дублируются\n");
                break;
            }
            flags = property;
        }

        // Only a class different from the entity's own is bound; rebuilding for the current class
        // leaves the keys alone.
        if (objectClass != entity->m_pClass)
        {
            // Every key stays, as import and paste keep them, but a "classname" key: the chosen class
            // is the entity's one class name, as an import's bound class takes that key's place. The new
            // class's properties the entity lacks are added, and its brushes take the class's colour.
            EditKeys(
                [objectClass](QTE_Entity& target)
                {
                    target.BindClassInPlaceOfKey(objectClass, QTE_Entity::AddedKeys::STAGED_OR_DEFAULT);
                    target.SetColor(objectClass->m_vColor);
                });
        }
        // Copies each key's value into its property's last value, which the editors show.
        LoadPropertyValues();
    }

    // Every box is hidden first, then only the boxes for this class's flags are shown.
    for (QCheckBox* box : flagBoxes)
        box->hide();
    lbNoFlags->show();
    if (flags)
    {
        const uint32_t choices = flags->m_Choices.count;
        // Choices beyond FLAG_BOXES get no box, and the console says so.
        if (choices > FLAG_BOXES)
            QTE_Printf("Свойство \"%s\" класса %s: флагов %u, показаны первые %d\n", flags->m_szName,
                       objectClass->m_szName, choices, FLAG_BOXES);
        for (uint32_t i = 0; i < choices && i < FLAG_BOXES; ++i)
        {
            const value_desc_s& choice = flags->m_Choices[i];
            QCheckBox* box = flagBoxes[i];
            // The box's tag becomes the choice's bit value, which FlagBoxClick sets or clears in
            // spawnflags.
            box->setProperty("tag", choice.number);
            box->setText(QString::fromUtf8(choice.caption));
            // The defaults are checked here; tsFlagsShow replaces them with the entity's own value
            // when the page opens.
            box->setChecked(choice.isDefault != 0);
            box->show();
            lbNoFlags->hide();
        }
    }

    // Selects the first property and shows its editor; with no properties the empty editor shows.
    if (lbPropsList->count() > 0)
        lbPropsList->setCurrentRow(0);
    lbPropsListClick();
    FillRawKeys();
    ShowAngles();
}

void TQteObjectPropsWnd::ShowAngles()
{
    // The entity's own "angles"; one without the key stands unturned, whatever the entity before had.
    float angles[3] = {};
    const int key = entity ? entity->FindKey("angles") : -1;
    // Missing numbers stay 0: "0 90" gives pitch 0, yaw 90 and roll 0.
    if (key >= 0)
        QTE_ScanFloatsC(entity->m_Keys[key].value, angles, 3);
    TQTEAngleEdit* dials[] = {aePitch, aeYaw, aeRoll};
    QLineEdit* lines[] = {edAnglePitch, edAngleYaw, edAngleRoll};
    for (int i = 0; i < 3; ++i)
    {
        // Rounded to whole degrees: 45.6 shows as 46.
        dials[i]->SetAngle(static_cast<int32_t>(std::lround(angles[i])));
        // A line's text set anew puts its cursor at the end: one that shows the number already keeps it.
        const QString shown = QString::number(dials[i]->Angle());
        if (lines[i]->text() != shown)
            lines[i]->setText(shown);
    }
    // Without the key the dials and their lines give way to a note: what they showed would not be in the
    // map.
    const bool turns = key >= 0;
    // Shows either the dials with their captions and lines, or the note alone.
    for (QWidget* child : pnAngles->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setVisible(turns != (child == lbNoAngles));
    if (!turns)
        lbNoAngles->setText(entity && entity->m_pClass
                                ? QString("Углы не задаются: у класса %1 нет ключа angles")
                                      .arg(QString::fromUtf8(entity->m_pClass->m_szName))
                                : QString("Углы не задаются: у сущности нет ключа angles"));
}

void TQteObjectPropsWnd::cbClassTypeChange()
{
    // Index -1 is the placeholder, so there is no class to bind.
    const int index = cbClassType->currentIndex();
    if (index >= 0)
        BuildClassPage(Carried<QTE_ObjectClassDescriptor>(cbClassType->itemData(index)));
}

void TQteObjectPropsWnd::LoadPropertyValues()
{
    if (!entity || !entity->m_pClass)
        return;
    for (const qteObjectKeyValue_s& key : entity->m_Keys)
    {
        // The whole field is copied, so a last value holds exactly the key's bytes; keys the class
        // lacks are skipped.
        if (QTE_ObjectPropertyDescriptor* property = entity->m_pClass->FindProperty(key.key))
            std::memcpy(property->m_szLastValue, key.value, sizeof(property->m_szLastValue));
    }
}

void TQteObjectPropsWnd::FillRawKeys()
{
    const QSignalBlocker blocker(vlRawKeys);
    vlRawKeys->setRowCount(0);
    if (!entity)
        return;
    // Each key goes in at the current row, as the grid inserts them; its row carries its index.
    for (uint32_t i = 0; i < entity->m_Keys.count; ++i)
    {
        const qteObjectKeyValue_s& key = entity->m_Keys[i];
        // Because rows may go in at any position, each row's stored index, not its position, names
        // the key.
        const int at = std::max(vlRawKeys->currentRow(), 0);
        vlRawKeys->insertRow(at);
        auto* name = new QTableWidgetItem(QString::fromUtf8(key.key));
        name->setData(Qt::UserRole, static_cast<int>(i));
        vlRawKeys->setItem(at, 0, name);
        vlRawKeys->setItem(at, 1, new QTableWidgetItem(QString::fromUtf8(key.value)));
        auto* description = new QTableWidgetItem;
        // The description column cannot be edited.
        description->setFlags(description->flags() & ~Qt::ItemIsEditable);
        vlRawKeys->setItem(at, 2, description);
    }
}

void TQteObjectPropsWnd::FlagBoxClick(QCheckBox* box)
{
    if (!entity)
        return;
    // Without a spawnflags key the click writes nothing, though the box keeps its new check.
    if (!FindKeyByHash("spawnflags", entity->m_Keys))
        return;
    const int bits = box->property("tag").toInt();
    const bool checked = box->isChecked();
    EditKeys(
        [bits, checked](QTE_Entity& target)
        {
            qteObjectKeyValue_s* key = FindKeyByHash("spawnflags", target.m_Keys);
            // Value 5 with bit 2 checked gives 7; value 5 with bit 4 unchecked gives 1.
            int value = ParseInt(key->value);
            if (checked)
                value |= bits;
            else
                value &= ~bits;
            std::snprintf(key->value, sizeof(key->value), "%d", value);
        });
}

void TQteObjectPropsWnd::tsFlagsShow()
{
    if (!entity)
        return;
    const qteObjectKeyValue_s* flagsKey = nullptr;
    for (const qteObjectKeyValue_s& key : entity->m_Keys)
    {
        // The first key bound to a flags property; its name need not be spawnflags.
        if (key.property && key.property->m_iType == PT_FLAGS)
        {
            flagsKey = &key;
            break;
        }
    }
    // A hidden first box means the class has no flags to show.
    if (flagBoxes[0]->isHidden())
    {
        lbNoFlags->show();
        return;
    }
    lbNoFlags->hide();
    if (!flagsKey)
        return;
    // Each shown box is checked when its bit is set in the key's value.
    const int value = ParseInt(flagsKey->value);
    for (QCheckBox* box : flagBoxes)
    {
        if (!box->isHidden())
            box->setChecked((value & box->property("tag").toInt()) != 0);
    }
}

void TQteObjectPropsWnd::ShowEditor(QTE_ObjectPropertyDescriptor* property)
{
    const char* buffer = property->m_szLastValue;
    switch (property->m_iType)
    {
    case PT_STRING:
    case PT_FLOAT:
    case PT_INTEGER:
    case PT_TARGET_SOURCE:
    case PT_TARGET_DESTINATION:
    {
        const QSignalBlocker blocker(edIntFloatText);
        edIntFloatText->setText(QString::fromUtf8(buffer));
        pnEditors->setCurrentWidget(pnIntFloat);
        break;
    }
    case PT_CHOICES:
    {
        const QSignalBlocker blocker(cbChoiceValue);
        cbChoiceValue->clear();
        int selected = 0;
        for (const value_desc_s& choice : property->m_Choices)
        {
            // Compared without case; a value no choice matches selects the first choice.
            if (strcasecmp(choice.value, buffer) == 0 && selected == 0 && cbChoiceValue->count() > 0)
                selected = cbChoiceValue->count();
            cbChoiceValue->addItem(QString::fromUtf8(choice.caption), QString::fromUtf8(choice.value));
        }
        cbChoiceValue->setCurrentIndex(cbChoiceValue->count() > 0 ? selected : -1);
        pnEditors->setCurrentWidget(pnChoice);
        break;
    }
    case PT_COLOR255:
    {
        // The line shows the key as it is, the brightness of a light's "R G B I" with it.
        const QSignalBlocker blocker(edRGBText);
        edRGBText->setText(QString::fromUtf8(buffer));
        // The colour comes from the first three numbers; any brightness stays only in the text.
        edRGBColor->SetSelectedColor(ColorFromText(buffer));
        edRGBColor->update();
        pnEditors->setCurrentWidget(pnRGB);
        break;
    }
    case PT_COLOR255I:
    {
        // A value without a colour shows the class's default, else white; the key is left as it is.
        QColor colour = Qt::white;
        QString intensity;
        // Falls back to the class's default, and then to white with no brightness.
        if (!ReadLight(buffer, colour, intensity) &&
            !ReadLight(property->m_szDefaultValue, colour, intensity))
        {
            colour = Qt::white;
            intensity.clear();
        }
        ShowLightColour(colour);
        // Not blocked: edIntensity writes only on textEdited, which setText does not fire.
        edIntensity->setText(intensity);
        pnEditors->setCurrentWidget(pnRGBI);
        break;
    }
    case PT_SOUND:
    {
        const QSignalBlocker blocker(edSound);
        edSound->setText(QString::fromUtf8(buffer));
        pnEditors->setCurrentWidget(pnSound);
        break;
    }
    case PT_STUDIO:
    {
        const QSignalBlocker blocker(edChoosedModel);
        edChoosedModel->setText(QString::fromUtf8(buffer));
        pnEditors->setCurrentWidget(pnModel);
        break;
    }
    case PT_SKYBOX:
    {
        const QSignalBlocker blocker(cbChoiceValue);
        cbChoiceValue->clear();
        QTE_Document* document = entity ? entity->m_pDocument : nullptr;
        const QTE_PluginServices& plugins = QTE_GetPluginServices();
        re_sky_s* skies = nullptr;
        // Zero skies without a document, a render plug-in or the sky list service.
        const int32_t count = document && document->m_pRenderPlugin && plugins.getSkyList
                                  ? plugins.getSkyList(document->m_pRenderPlugin, &skies)
                                  : 0;
        int selected = -1;
        for (int32_t i = 0; skies && i < count; ++i)
        {
            // The plug-in's name field need not end inside the record.
            char name[sizeof(skies[i].name) + 1];
            // The copy always ends with a terminator within name.
            QTE_BoundedCopyField(name, sizeof(name), skies[i].name, sizeof(skies[i].name));
            if (selected < 0 && strcasecmp(name, buffer) == 0)
                selected = i;
            cbChoiceValue->addItem(QString::fromUtf8(name));
        }
        // -1 when the key names no listed sky, so the box shows nothing selected.
        cbChoiceValue->setCurrentIndex(selected);
        pnEditors->setCurrentWidget(pnChoice);
        break;
    }
    default:
        break;
    }
}

void TQteObjectPropsWnd::lbPropsListClick()
{
    QTE_ObjectPropertyDescriptor* selected = SelectedProperty();
    if (!selected || !entity)
    {
        // Without a property or an entity, the empty editor shows.
        pnEditors->setCurrentWidget(pnNoEditor);
        return;
    }
    pnEditors->setCurrentWidget(pnNoEditor);
    // Switching properties ends the merging of the previous editor's typing.
    EndMerging();
    ShowEditor(selected);
}

void TQteObjectPropsWnd::EditKeys(const std::function<void(QTE_Entity&)>& edit, const std::string& merge)
{
    QTE_Entity* target = LiveEntity();
    if (!target)
        return;
    entity = target;
    // While set, LoadEntity and HistoryChanged ignore the notifications this edit causes; the old
    // value returns on every exit.
    const QScopedValueRollback<bool> editing(m_bEditing, true);
    // The origin key as saving writes it, from where the entity stands: reading the keys then leaves the
    // entity there unless the edit gives it another origin.
    target->WriteOriginKey();
    // Remembered so that ShowAngles runs only when the edit changed that key.
    const std::string anglesBefore = AnglesKey(*target);
    auto action = std::make_unique<QTE_EntityKeysAction>();
    action->CaptureBefore(target);
    edit(*target);
    // The entity reads its state back from the edited keys before the after-snapshot is taken.
    QTE_ReadEntityKeys(target);
    action->CaptureAfter(target);
    // An edit that changes nothing adds no undo step.
    if (!action->ChangesMap())
    {
        RememberKeys();
        return;
    }
    QTE_HistoryTracker* history = m_pDocument->m_pHistory;
    QTE_ObjectAction* last = history->m_UndoList.empty() ? nullptr : history->m_UndoList.back();
    auto* open = dynamic_cast<QTE_EntityKeysAction*>(last);
    // Merging needs a non-empty merge name equal to the last one, a last undo action that is this
    // window's key action with the same group and object, and nothing to redo. Typing "1", "12"
    // and "120" into one line therefore makes one step.
    if (!merge.empty() && merge == m_MergeName && open && open->m_iGroupId == m_iMergeGroup &&
        open->m_iObjectId == target->m_iObjectId && history->m_RedoList.empty())
    {
        open->CaptureAfter(target);
        m_pDocument->MarkModified();
    }
    else
    {
        history->PushAction(action.release());
        // The new action's group is what later typing must match to merge.
        m_iMergeGroup = history->m_UndoList.back()->m_iGroupId;
    }
    // An edit without a merge name clears the stored name, so the next typing starts a new step.
    m_MergeName = merge;
    RememberKeys();
    // The dials show the key "angles" as the edit left it, whichever page or line changed it; a key added
    // or taken away shows or hides them.
    if (AnglesKey(*target) != anglesBefore)
        ShowAngles();
    // Views are redrawn so that the map shows the changed keys.
    if (TQteDocumentWindow* window = QTE_ActiveDocumentWindow())
        QTE_InvalidateViewports(window);
}

void TQteObjectPropsWnd::SetPropertyKey(QTE_ObjectPropertyDescriptor* property, const std::string& text)
{
    // The property name is the merge name: typing in one editor merges, while another property's
    // edit starts a new step.
    EditKeys(
        [property, &text](QTE_Entity& target)
        {
            int index = target.FindKey(property->m_szName);
            // A property the entity lacks gets a key appended first, bound to the property.
            if (index < 0)
            {
                target.AppendKey(property->m_szName, "", property);
                index = static_cast<int>(target.m_Keys.count) - 1;
            }
            StoreText(target.m_Keys[index].value, text);
        },
        property->m_szName);
}

void TQteObjectPropsWnd::Stage(QTE_ObjectPropertyDescriptor* property, const QString& text)
{
    // The last value is stored first, so the key receives the same, possibly cut, bytes.
    StoreText(property->m_szLastValue, Utf8(text));
    SetPropertyKey(property, property->m_szLastValue);
}

namespace
{
// The class name, each key as "name\nvalue" and the place the entity stands.
std::vector<std::string> KeyTexts(const QTE_Entity& entity)
{
    // The class name counts only when a class is bound; an unbound entity counts as an empty name.
    std::vector<std::string> texts{entity.m_pClass ? entity.m_szClassName : ""};
    for (const qteObjectKeyValue_s& key : entity.m_Keys)
        texts.push_back(std::string(key.key) + '\n' + key.value);
    const Vector place = entity.BoundsCentre();
    // The place is included so that a move made elsewhere counts as a change.
    texts.push_back(std::to_string(place.x) + ' ' + std::to_string(place.y) + ' ' + std::to_string(place.z));
    return texts;
}
} // namespace

void TQteObjectPropsWnd::RememberKeys()
{
    m_ShownKeys = entity ? KeyTexts(*entity) : std::vector<std::string>();
}

void TQteObjectPropsWnd::edIntFloatTextChange()
{
    if (QTE_ObjectPropertyDescriptor* property = SelectedProperty())
        Stage(property, edIntFloatText->text());
}

void TQteObjectPropsWnd::edChoosedModelChange()
{
    if (QTE_ObjectPropertyDescriptor* property = SelectedProperty())
        Stage(property, edChoosedModel->text());
}

void TQteObjectPropsWnd::edSoundChange()
{
    if (QTE_ObjectPropertyDescriptor* property = SelectedProperty())
        Stage(property, edSound->text());
}

void TQteObjectPropsWnd::cbChoiceValueChange()
{
    QTE_ObjectPropertyDescriptor* property = SelectedProperty();
    const int index = cbChoiceValue->currentIndex();
    if (!property || index < 0)
        return;
    // Choices with values store the value; the sky list has no choices, so it stores the shown
    // name.
    Stage(property, property->m_Choices.count > 0 ? cbChoiceValue->itemData(index).toString()
                                                  : cbChoiceValue->currentText());
    if (property->m_iType != PT_SKYBOX || !entity || !entity->m_pDocument)
        return;
    // The views show the chosen sky at once.
    QTE_RePlugin* render = entity->m_pDocument->m_pRenderPlugin;
    const QTE_PluginServices& plugins = QTE_GetPluginServices();
    // The box index is the index in the plug-in's sky list, since ShowEditor added the skies in
    // order.
    if (render && plugins.setSky)
        plugins.setSky(render, index);
}

void TQteObjectPropsWnd::edRGBColorChange()
{
    QTE_ObjectPropertyDescriptor* property = SelectedProperty();
    if (!property)
        return;
    const QColor colour = edRGBColor->SelectedColor();
    // The picker's colour as three decimals, for example "255 128 0".
    std::snprintf(property->m_szLastValue, sizeof(property->m_szLastValue), "%d %d %d", colour.red(),
                  colour.green(), colour.blue());
    // Written directly rather than through Stage, because the text is already in the last value.
    SetPropertyKey(property, property->m_szLastValue);
    const QSignalBlocker blocker(edRGBText);
    // Blocked so that the line does not stage the key a second time.
    edRGBText->setText(QString::fromUtf8(property->m_szLastValue));
}

void TQteObjectPropsWnd::edRGBTextChange()
{
    QTE_ObjectPropertyDescriptor* property = SelectedProperty();
    if (!property)
        return;
    Stage(property, edRGBText->text());
    // The typed text is stored as it is; the picker shows the low 8 bits of each number.
    edRGBColor->SetSelectedColor(ColorFromText(property->m_szLastValue));
    edRGBColor->update();
}

void TQteObjectPropsWnd::ShowLightColour(const QColor& colour)
{
    edRGBIColor->SetSelectedColor(colour);
    edRGBIColor->update();
    // The swatch beside the picker takes the colour as its window background.
    QPalette palette = pnViewRGBICol->palette();
    palette.setColor(QPalette::Window, colour);
    pnViewRGBICol->setPalette(palette);
}

void TQteObjectPropsWnd::WriteLight()
{
    QTE_ObjectPropertyDescriptor* property = SelectedProperty();
    if (!property || property->m_iType != PT_COLOR255I)
        return;
    const QString intensity = edIntensity->text();
    // No number yet ("-", "."): the key waits for one.
    if (!intensity.isEmpty())
    {
        bool number = false;
        intensity.toDouble(&number);
        if (!number)
            return;
    }
    const QColor colour = edRGBIColor->SelectedColor();
    // Colour 255 200 100 with brightness 300 gives "255 200 100 300".
    QString text = QString("%1 %2 %3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
    // An empty brightness writes only the three colour numbers.
    if (!intensity.isEmpty())
        text += ' ' + intensity;
    Stage(property, text);
}

void TQteObjectPropsWnd::edRGBIColorChange()
{
    // The swatch updates first; the key waits if the brightness is incomplete.
    ShowLightColour(edRGBIColor->SelectedColor());
    WriteLight();
}

void TQteObjectPropsWnd::edIntensityChange()
{
    WriteLight();
}

void TQteObjectPropsWnd::btChooseModelClick()
{
    if (!qteModelBrowser)
        return;
    // Modal. An empty result (cancel) leaves the line as it was; otherwise setting the line fires
    // textChanged, which stages the key.
    const QString chosen = qteModelBrowser->Choose();
    if (!chosen.isEmpty())
        edChoosedModel->setText(chosen);
}

void TQteObjectPropsWnd::btBrowseClick()
{
    // Does nothing when there is no sound browser or the user cancels.
    if (!qteSoundBrowser || !qteSoundBrowser->Choose())
        return;
    QTE_ObjectPropertyDescriptor* property = SelectedProperty();
    if (!property)
        return;
    edSound->setText(qteSoundBrowser->chosenPath);
}

void TQteObjectPropsWnd::btPlaySoundClick()
{
    // The previous channel is released before a new one is made.
    soundChannel.reset();
    // Plays the sound the line shows, whether or not it is stored yet.
    soundChannel = std::make_unique<QTE_SoundChannel>(QTE_GameSoundOfKey(Utf8(edSound->text())));
    soundChannel->Play();
}

void TQteObjectPropsWnd::btStopSoundClick()
{
    soundChannel.reset();
}

void TQteObjectPropsWnd::WriteAngles(TQTEAngleEdit* dial)
{
    QTE_Entity* target = LiveEntity();
    const int key = target ? target->FindKey("angles") : -1;
    // Without an angles key the dials write nothing; they are hidden then.
    if (key < 0)
        return;
    // The dial's angle with the other two as the key holds them now, whatever the dials showed before.
    float angles[3] = {};
    QTE_ScanFloatsC(target->m_Keys[key].value, angles, 3);
    // Pitch is 0, yaw 1, roll 2: key "10 90 0" with yaw turned to 180 gives "10 180 0".
    angles[dial == aePitch ? 0 : (dial == aeYaw ? 1 : 2)] = static_cast<float>(dial->Angle());
    char text[BUFFER_SIZE];
    // %g drops trailing zeros: 10 gives "10" and 12.5 gives "12.5".
    QTE_FormatC(text, sizeof(text), "%g %g %g", angles[0], angles[1], angles[2]);
    // All the dials and angle lines share the merge name "angles", so turning one after another
    // still merges into one step.
    EditKeys([&text](QTE_Entity& edited) { edited.SetKeyValue(edited.FindKey("angles"), text); }, "angles");
    const int index = entity ? entity->FindKey("angles") : -1;
    if (index < 0)
        return;
    // Keeps the angles property's last value, and its open editor, in step with the key.
    if (QTE_ObjectPropertyDescriptor* property = entity->m_Keys[index].property)
    {
        std::memcpy(property->m_szLastValue, text, sizeof(text));
        if (property == SelectedProperty())
        {
            // Blocked so that the line does not stage the key again.
            const QSignalBlocker blocker(edIntFloatText);
            edIntFloatText->setText(QString::fromUtf8(text));
        }
    }
}

void TQteObjectPropsWnd::aePitchChange(TQTEAngleEdit* dial)
{
    WriteAngles(dial);
}

void TQteObjectPropsWnd::edAngleRollChange(QLineEdit* line)
{
    const QString text = line->text();
    // An empty line waits for digits.
    if (text.isEmpty())
        return;
    bool ok = false;
    const int angle = text.toInt(&ok);
    if (!ok)
    {
        // A number still being typed ("-") waits for its digits.
        QString checked = text;
        int at = static_cast<int>(checked.size());
        // Printed only for text the validator rejects outright, or when there is no validator; "-"
        // is Intermediate and waits.
        if (!line->validator() || line->validator()->validate(checked, at) != QValidator::Intermediate)
            QTE_Printf("'%s' - неверное целое число\n", Utf8(text).c_str());
        return;
    }
    TQTEAngleEdit* dial = line == edAnglePitch ? aePitch : (line == edAngleYaw ? aeYaw : aeRoll);
    // The dial follows the line, then writes the key.
    dial->SetAngle(angle);
    WriteAngles(dial);
}

void TQteObjectPropsWnd::vlRawKeysItemChanged(QTableWidgetItem* item)
{
    QTE_Entity* target = LiveEntity();
    const int row = item->row();
    QTableWidgetItem* nameItem = vlRawKeys->item(row, 0);
    QTableWidgetItem* valueItem = vlRawKeys->item(row, 1);
    // Edits to the description column, and rows lacking either item, are ignored.
    if (!target || !nameItem || !valueItem || item->column() > 1)
        return;
    // The key index stored in the name item by FillRawKeys.
    const int index = nameItem->data(Qt::UserRole).toInt();
    if (index < 0 || index >= static_cast<int>(target->m_Keys.count))
        return;
    const std::string name = Utf8(nameItem->text());
    const std::string value = Utf8(valueItem->text());
    // Only a change in the name column can be refused; values are always taken.
    const std::string refusal = item->column() == 0 ? RenameRefusal(*target, index, name) : "";
    // Lines printed while this lives are shown as a tip at the edited cell.
    const QTE_PrintedLines said;
    if (!refusal.empty())
        QTE_Printf("Ключ \"%s\" не переименован: %s\n", target->m_Keys[index].key, refusal.c_str());
    else
    {
        EditKeys(
            [index, &name, &value](QTE_Entity& edited)
            {
                qteObjectKeyValue_s& key = edited.m_Keys[index];
                StoreText(key.key, name);
                StoreText(key.value, value);
                // The hash and the property binding follow the new name, so FindKeyByHash and the
                // class editors find it.
                key.hash = ElfHash(key.key);
                key.property = edited.m_pClass ? edited.m_pClass->FindProperty(key.key) : nullptr;
                if (key.property)
                    std::memcpy(key.property->m_szLastValue, key.value, sizeof(key.value));
            });
    }
    // The row shows what the key holds: a refused name, a value cut to its field.
    if (entity && index < static_cast<int>(entity->m_Keys.count))
    {
        // Blocked so that restoring the text does not re-enter this handler.
        const QSignalBlocker blocker(vlRawKeys);
        nameItem->setText(QString::fromUtf8(entity->m_Keys[index].key));
        valueItem->setText(QString::fromUtf8(entity->m_Keys[index].value));
        SayAtCell(*item, said.Lines());
    }
}

void TQteObjectPropsWnd::SayAtCell(QTableWidgetItem& item, const std::vector<std::string>& lines)
{
    // The lines are joined with newlines.
    QString text;
    for (const std::string& line : lines)
        text += (text.isEmpty() ? "" : "\n") + QString::fromUtf8(line);
    item.setToolTip(text);
    // With no lines, the tip is left empty and nothing is shown.
    if (text.isEmpty())
        return;
    QWidget* cells = vlRawKeys->viewport();
    const QPoint at = cells->mapToGlobal(vlRawKeys->visualItemRect(&item).center());
    // The edit ends with the cell's editor closing, which hides any tip shown before: the tip comes after.
    QTimer::singleShot(0, cells, [at, text, cells] { QToolTip::showText(at, text, cells); });
}

void TQteObjectPropsWnd::btAddRawKeyClick()
{
    QTE_Entity* target = LiveEntity();
    if (!target)
        return;
    // A name no key has yet: the new key is saved as the grid shows it.
    std::string name = NEW_KEY;
    // Numbered from 2: "Новый ключ", then "Новый ключ 2", "Новый ключ 3".
    for (int n = 2; target->FindKey(name.c_str()) >= 0; ++n)
        name = std::string(NEW_KEY) + ' ' + std::to_string(n);
    // Without a merge name, each added key is a step of its own; the key is bound to no property.
    EditKeys([&name](QTE_Entity& edited) { edited.AppendKey(name.c_str(), NEW_VALUE, nullptr); });
    FillRawKeys();
    // The new key's row is found by name, since rows are not in key order.
    for (int row = 0; row < vlRawKeys->rowCount(); ++row)
    {
        if (vlRawKeys->item(row, 0)->text() == QString::fromUtf8(name))
            vlRawKeys->setCurrentCell(row, 0);
    }
}

void TQteObjectPropsWnd::btRemoveRawKeyClick()
{
    const QList<QTableWidgetSelectionRange> ranges = vlRawKeys->selectedRanges();
    int top = vlRawKeys->currentRow();
    // The topmost selected row, or the current one: rows 3 and 5 selected with current row 7 gives
    // 3.
    for (const QTableWidgetSelectionRange& range : ranges)
        top = top < 0 ? range.topRow() : std::min(top, range.topRow());
    QTableWidgetItem* nameItem = top >= 0 ? vlRawKeys->item(top, 0) : nullptr;
    QTE_Entity* target = LiveEntity();
    if (!nameItem || !target)
        return;
    const int index = nameItem->data(Qt::UserRole).toInt();
    if (index < 0 || index >= static_cast<int>(target->m_Keys.count))
        return;
    // Kept keys are refused, with the reason printed to the console.
    const std::string refusal = KeptKeyReason(*target, index);
    if (!refusal.empty())
    {
        QTE_Printf("Ключ \"%s\" не удаляется: %s\n", target->m_Keys[index].key, refusal.c_str());
        return;
    }
    // The key is erased by its index in the live entity's keys.
    EditKeys([index](QTE_Entity& edited) { edited.m_Keys.erase(static_cast<uint32_t>(index)); });
    FillRawKeys();
    // The selection stays on the same row, or moves to the last row when the removed row was last.
    if (vlRawKeys->rowCount() > 0)
        vlRawKeys->setCurrentCell(std::min(top, vlRawKeys->rowCount() - 1), 0);
}

void TQteObjectPropsWnd::tsKeysShow()
{
    FillRawKeys();
}

void TQteObjectPropsWnd::pcObjectPropsChange(int page)
{
    // Every edit is in the keys already; a page's typing ends with it.
    EndMerging();
    // Recorded after merging ends, so the page change is not itself part of an edit.
    m_iShownPage = page;
    if (page == PAGE_PARAMS)
        lbPropsListClick();
    else if (page == PAGE_KEYS)
        tsKeysShow();
    else if (page == PAGE_FLAGS)
        tsFlagsShow();
}

void TQteObjectPropsWnd::btExpandClick()
{
    expanded = !expanded;
    // Width grows to the left by EXPAND_WIDTH while the tab widget moves right by the same amount,
    // so it keeps its place on screen; the next click undoes both.
    const int shift = expanded ? EXPAND_WIDTH : -EXPAND_WIDTH;
    setGeometry(x() - shift, y(), width() + shift, height());
    pcObjectProps->move(pcObjectProps->x() + shift, pcObjectProps->y());
    btExpand->setText(expanded ? ">" : "<");
    // The tree keeps its designed width whatever the window's size.
    tvEnts->setFixedWidth(196);
    tvEnts->setVisible(expanded);
}

void TQteObjectPropsWnd::btGraphEditorClick()
{
    // The graph editor receives only this entity.
    if (qteEntityGraphEditor && entity)
        qteEntityGraphEditor->LoadEntities({entity});
}

void TQteObjectPropsWnd::FormShow()
{
    {
        // Blocked so that resetting the page does not run pcObjectPropsChange before the entity is
        // set up.
        const QSignalBlocker blocker(pcObjectProps);
        pcObjectProps->setCurrentIndex(PAGE_PARAMS);
        m_iShownPage = PAGE_PARAMS;
    }
    // An editing session begins here and lasts until FormClose.
    editing = true;
    EndMerging();
    if (!entity)
        return;
    // The origin is written from the entity's place, as saving would write it.
    WriteOriginFromPlace();
    // The origin written from the entity's place is no edit of the user's.
    RememberKeys();
}

void TQteObjectPropsWnd::WriteOriginFromPlace()
{
    // A brush entity's origin key is a point of its own (what it turns about), not the middle of its box.
    const int origin = entity->FindKey("origin");
    // Point entities only; a missing origin key is not added.
    if (origin < 0 || entity->PointKind() != QTE_Entity::POINT_ENTITY)
        return;
    const Vector centre = entity->BoundsCentre();
    char text[BUFFER_SIZE];
    // %f gives six decimals: centre (64, -32, 16) writes "64.000000 -32.000000 16.000000".
    std::snprintf(text, sizeof(text), "%f %f %f", centre.x, centre.y, centre.z);
    // Written directly, not through EditKeys, so it adds no undo step.
    entity->SetKeyValue(origin, text);
    if (QTE_ObjectPropertyDescriptor* property =
            entity->m_pClass ? entity->m_pClass->FindProperty("origin") : nullptr)
        std::memcpy(property->m_szLastValue, text, sizeof(text));
}

void TQteObjectPropsWnd::FormClose()
{
    // Runs once per session and not at all for a forgotten entity.
    if (!entity || !editing || m_bForgetting)
        return;
    EndMerging();
    editing = false;
    // The entity prints its status to the console as the session ends.
    entity->PrintStatus();
    soundChannel.reset();
}

void TQteObjectPropsWnd::showEvent(QShowEvent* event)
{
    QTE_CentredDialog::showEvent(event);
    // Spontaneous shows, such as restoring a minimised window, do not start a new session.
    if (!event->spontaneous())
        FormShow();
}

// Every way the dialog goes (closing, Escape, the end of its modal run) hides it.
void TQteObjectPropsWnd::hideEvent(QHideEvent* event)
{
    // Only hides made by the program (close, hide, the end of exec) end the session; minimising
    // does not.
    if (!event->spontaneous())
        FormClose();
    QTE_CentredDialog::hideEvent(event);
}
