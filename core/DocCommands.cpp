/*
 * Builds the editor's default hotkey command sets from literal tables. Each set is created by
 * dotted name and caption, and each row becomes a qteHotkeyAction_s with its name, caption, key
 * codes, command id and flags before it is added. Ids restart at 1000 in every set, so they are
 * unique only within a set, and one action name may appear in several sets.
 * RegisterDefaultCommands runs the main set, then the tools group with its three child sets, then
 * the texture history.
 */
#include "core/DocCommands.h"

#include "core/HotkeyCommandSet.h"
#include "core/HotkeyTree.h"
#include "core/common/BoundedCopy.h"

#include <cstdio>
#include <initializer_list>

namespace
{
// One action as the tables write it; keys lists the key codes of a combination in order, one or
// two of them here.
struct CommandRow
{
    const char* name;
    const char* caption;
    std::initializer_list<int> keys;
    int id;
    uint32_t flags;
};

// Starts from a zeroed action, so unused key slots and the bytes past the copied texts stay zero;
// m_nKeyCount ends at the number of keys given.
void AddCommand(QTE_ObjectHotkeyManager* set, const CommandRow& row)
{
    qteHotkeyAction_s action = {};
    for (int key : row.keys)
        action.m_Keys[action.m_nKeyCount++] = key;
    QTE_BoundedCopy(action.m_szName, sizeof(action.m_szName), row.name);
    QTE_BoundedCopy(action.m_szCaption, sizeof(action.m_szCaption), row.caption);
    action.m_nCommandId = row.id;
    action.m_nFlags = row.flags;
    set->AddAction(action);
}

// The set is created before any row is added, and rows go in table order.
void RegisterSet(const char* dottedName, const char* caption, std::initializer_list<CommandRow> rows)
{
    QTE_ObjectHotkeyManager* set = QTE_CreateObjectHotkeyManager(dottedName, caption);
    for (const CommandRow& row : rows)
        AddCommand(set, row);
}

void RegisterDocCommandsMain()
{
    RegisterSet("DocCommands.Main", "Основные",
                {
                    {"Go3DNav", "Включить обзор в 3D", {90}, 0, 0},
                    {"CamForward", "Камера: вперед", {87}, 1000, HOTKEY_HELD},
                    {"CamBackward", "Камера: назад", {83}, 1002, HOTKEY_HELD},
                    {"CamLeft", "Камера: Влево", {65}, 1001, HOTKEY_HELD},
                    {"CamRight", "Камера: Вправо", {68}, 1003, HOTKEY_HELD},
                    {"CamUp", "Камера: Вверх", {32}, 1004, HOTKEY_HELD},
                    {"CamRotL", "Камера: поворот влево", {37}, 1011, HOTKEY_HELD},
                    {"CamRotR", "Камера: поворот вправо", {39}, 1012, HOTKEY_HELD},
                    {"CamRotU", "Камера: поворот вверх", {38}, 1013, HOTKEY_HELD},
                    {"CamRotD", "Камера: поворот вниз", {40}, 1014, HOTKEY_HELD},
                    {"CycleViewportProjection", "Переключить проекцию", {9}, 1005, HOTKEY_HELD},
                    {"CycleViewportRendermode", "Переключить режим отрисовки", {20}, 1006, HOTKEY_HELD},
                    {"ToggleConsole", "Включить консоль", {192}, 1007, HOTKEY_HELD},
                    {"TurnToEntity", "Преобразовать в сущность", {17, 84}, 1008, HOTKEY_HELD},
                    {"DeleteObject", "Удалить объект", {46}, 1009, HOTKEY_HELD},
                    {"MaximizeViewport", "Развернуть вьюпорт", {16, 90}, 1010, HOTKEY_HELD},
                    {"GoGaem", "Переключиться в симуляцию игры", {16, 71}, 1015, HOTKEY_HELD},
                });
}

void RegisterDocCommandsSelect()
{
    RegisterSet("DocCommands.Tools.Select", "Выделение",
                {
                    {"CloneSelection", "Клонировать выделение", {32}, 1000, 0},
                    {"GrabObjects", "Захватить объекты в области", {13}, 1001, 0},
                    {"UnSelect", "Отменить выделение", {27}, 1002, 0},
                });
}

void RegisterDocCommandsPointEntity()
{
    RegisterSet("DocCommands.Tools.PointEntity", "Точечная сущность",
                {
                    {"CreateEntity", "Создать сущность", {13}, 1000, 0},
                });
}

void RegisterDocCommandsBrushObject()
{
    RegisterSet("DocCommands.Tools.BrushObject", "Брашевый объект",
                {
                    {"CreateBrush", "Создать браш", {13}, 1000, 0},
                    {"UnSelect", "Отменить выделение", {27}, 1001, 0},
                });
}

void RegisterDocCommandsTools()
{
    // The group gets no actions of its own; it is created before the three sets whose dotted names
    // fall under it.
    QTE_CreateObjectHotkeyManager("DocCommands.Tools", "Инструменты");
    RegisterDocCommandsSelect();
    RegisterDocCommandsPointEntity();
    RegisterDocCommandsBrushObject();
}

void RegisterDocCommandsTextureHistory()
{
    QTE_ObjectHotkeyManager* set =
        QTE_CreateObjectHotkeyManager("DocCommands.TextureHistory", "Последние текстуры");
    // Indexed by n, this gives the keys of the characters 1 to 9 and then 0, each passed as the
    // character's code.
    const char digits[] = "1234567890";
    for (int n = 0; n < 10; ++n)
    {
        char name[64];
        char caption[128];
        snprintf(name, sizeof(name), "Texture%d", n + 1);
        snprintf(caption, sizeof(caption), "Текстура %d", n);
        // For n = 9: name Texture10, caption Текстура 9, the key of character 0, id 1009. The
        // local buffers only need to outlive this call, since AddCommand copies both texts.
        AddCommand(set, {name, caption, {digits[n]}, 1000 + n, 0});
    }
}
} // namespace

void RegisterDefaultCommands()
{
    RegisterDocCommandsMain();
    RegisterDocCommandsTools();
    RegisterDocCommandsTextureHistory();
}
