#include "ui/QteConfigForm.h"

#include "core/HotkeyTree.h"
#include "core/VirtualKeyName.h"
#include "engine/QtVirtualKeys.h"
#include "ui/FormControls.h"
#include "ui/HotkeyControls.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

namespace
{
constexpr uint8_t VK_SHIFT = 16;
constexpr uint8_t VK_CONTROL = 17;
constexpr uint8_t VK_MENU = 18;
constexpr uint8_t VK_LSHIFT = 160;
constexpr uint8_t VK_RSHIFT = 161;
constexpr uint8_t VK_LCONTROL = 162;
constexpr uint8_t VK_RCONTROL = 163;
constexpr uint8_t VK_LMENU = 164;
constexpr uint8_t VK_RMENU = 165;
// Held keys up to this code come before the main key of a chord; the first held key above it ends it.
constexpr uint8_t LAST_CHORD_PREFIX_CODE = 32;

// The code a key message carries: Shift, Ctrl and Alt without their left and right sides, so that
// they take their place before the main key of a chord.
uint8_t MessageKeyCode(const QKeyEvent& event)
{
    const uint8_t code = QTE_VirtualKeyOfEvent(event);
    switch (code)
    {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return code;
    }
}

// The display-list entry at the list's current row, or null.
qteHotkeyDescriptor_s* CommandAtRow(qteHotkeyDescriptor_s* group, int row)
{
    if (!group || row < 0 || static_cast<uint32_t>(row) >= group->m_DisplayList.count)
        return nullptr;
    return group->m_DisplayList[static_cast<uint32_t>(row)];
}
} // namespace

void TQteConfigForm::BuildHotKeysPage()
{
    tsHotKeys = QTE_FormPage(Tabs, "tsHotKeys", "Горячие Клавиши");
    tvKeysCats = new QTE_HotkeyGroupTree(tsHotKeys);
    tvKeysCats->setObjectName("tvKeysCats");
    tvKeysCats->setGeometry(4, 4, 230, 500);
    vlKeys = new QTE_HotkeyKeyTable(tsHotKeys);
    vlKeys->setObjectName("vlKeys");
    vlKeys->setGeometry(240, 4, 376, 500);
    btStandartHotkeys = QTE_FormControl<QPushButton>(tsHotKeys, "btStandartHotkeys", QRect(4, 510, 230, 25),
                                                     "Стандартные настройки");
    btResetKey = QTE_FormControl<QPushButton>(tsHotKeys, "btResetKey", QRect(240, 510, 376, 25),
                                              "Убрать клавишу с выделеной команды");

    connect(tvKeysCats, &QTreeWidget::itemClicked, this, [this] { tvKeysCatsClick(); });
    connect(btStandartHotkeys, &QPushButton::clicked, this, [this] { btStandartHotkeysClick(); });
    connect(btResetKey, &QPushButton::clicked, this, [this] { btResetKeyClick(); });
}

bool TQteConfigForm::EventsMessage(QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const uint8_t code = MessageKeyCode(key);
    if (event->type() == QEvent::KeyRelease)
    {
        // A held key repeats as release and press pairs; only the real release lets it go.
        if (!key.isAutoRepeat())
            m_KeyStates[code] = 0;
        return false;
    }
    m_KeyStates[code] = 1;
    if (!vlKeys->hasFocus())
        return false;

    // The list's own keys (moving the current row, editing a cell) never see a key while it captures.
    const int row = vlKeys->currentRow();
    qteHotkeyDescriptor_s* command = CommandAtRow(tvKeysCats->SelectedGroup(), row);
    if (!command)
        return true;
    command->m_nChordLength = 0;
    QString chordText;
    for (int held = 0; held < 256; ++held)
    {
        if (!m_KeyStates[held])
            continue;
        const uint8_t heldCode = static_cast<uint8_t>(held);
        if (command->m_nChordLength == MAX_HOTKEY_CHORD)
            break;
        if (command->m_nChordLength > 0)
            chordText += '-';
        chordText += QString::fromUtf8(VirtualKeyName(heldCode));
        QTE_AppendHotkeyCode(command, heldCode);
        if (heldCode > LAST_CHORD_PREFIX_CODE)
            break;
    }
    vlKeys->SetChordText(row, chordText);
    QTE_ApplyHotkeyChord(command);
    return true;
}

void TQteConfigForm::tvKeysCatsClick()
{
    if (tvKeysCats->topLevelItemCount() == 0 || !tvKeysCats->currentItem())
        return;
    QTE_FillHotkeyList(*vlKeys, tvKeysCats->SelectedGroup());
}

void TQteConfigForm::btResetKeyClick()
{
    const int row = vlKeys->currentRow();
    qteHotkeyDescriptor_s* command = CommandAtRow(tvKeysCats->SelectedGroup(), row);
    if (!command)
        return;
    command->m_nChordLength = 0;
    vlKeys->SetChordText(row, QString());
    QTE_ApplyHotkeyChord(command);
}

void TQteConfigForm::btStandartHotkeysClick()
{
    QTE_RestoreDefaultHotkeys();
    tvKeysCatsClick();
}
