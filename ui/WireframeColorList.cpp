/*
 * Converts colours between the editor's three-byte form, Windows values with red in the low byte,
 * and 0xRRGGBB, and keeps such values on list-widget entries as both text and data.
 */
#include "ui/WireframeColorList.h"

#include <QListWidget>

namespace
{
constexpr int VALUE_ROLE = Qt::UserRole;

uint32_t SwapRedAndBlue(uint32_t value)
{
    // Swaps the low and third bytes and drops the top one: 0x12345678 gives 0x00785634.
    return (value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF);
}
} // namespace

uint32_t QTE_WindowsColorOf(const QTE_Color3& colour)
{
    return static_cast<uint32_t>(colour[0]) | static_cast<uint32_t>(colour[1]) << 8 |
           static_cast<uint32_t>(colour[2]) << 16;
}

QTE_Color3 QTE_ColorOfWindows(uint32_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16)};
}

uint32_t QTE_WindowsColorOfRgb(uint32_t rgb)
{
    return SwapRedAndBlue(rgb);
}

uint32_t QTE_RgbOfWindowsColor(uint32_t value)
{
    return SwapRedAndBlue(value);
}

void QTE_AddWireframeColor(QListWidget* list, uint32_t value)
{
    QTE_SetWireframeColor(new QListWidgetItem(list), value);
}

void QTE_SetWireframeColor(QListWidgetItem* entry, uint32_t value)
{
    entry->setText(QString::asprintf("0x%08X", value));
    // The number itself is stored under Qt::UserRole, so reading it back never parses the text.
    entry->setData(VALUE_ROLE, value);
    const QTE_Color3 colour = QTE_ColorOfWindows(value);
    entry->setData(Qt::DecorationRole, QColor(colour[0], colour[1], colour[2]));
}

uint32_t QTE_WireframeColorOf(const QListWidgetItem* entry)
{
    return entry->data(VALUE_ROLE).toUInt();
}
