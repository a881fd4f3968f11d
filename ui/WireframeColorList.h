#pragma once

#include "core/EditorOptions.h"

#include <cstdint>

class QListWidget;
class QListWidgetItem;

// Colours as the settings window holds them: a Windows colour value, red | green << 8 | blue << 16.

uint32_t QTE_WindowsColorOf(const QTE_Color3& colour);
QTE_Color3 QTE_ColorOfWindows(uint32_t value);
// Between Windows values and the colour dialog's 0xRRGGBB.
uint32_t QTE_WindowsColorOfRgb(uint32_t rgb);
uint32_t QTE_RgbOfWindowsColor(uint32_t value);

// The wireframe colour list: each entry shows its value as "0x%0.8X" (red is 0x000000FF) beside a
// swatch, and carries the value.
void QTE_AddWireframeColor(QListWidget* list, uint32_t value);
void QTE_SetWireframeColor(QListWidgetItem* entry, uint32_t value);
uint32_t QTE_WireframeColorOf(const QListWidgetItem* entry);
