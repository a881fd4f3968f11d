#pragma once

#include "core/common/Vector.h"
#include "tests/driven/ServerKeys.h"
#include "tests/support/EditorDriver.h"

#include <QPoint>

#include <cstdint>
#include <functional>
#include <string>

// Clicks and modifiers of the active map's views through the X server, each step ending once the editor
// has taken the input and run the picks it queued.

// The screen point at which the active window's view of that index shows the world point.
QPoint ScreenPointOf(int view, const Vector& world);
// The active map has no pick waiting.
bool PickDone();
// The left button pressed at the screen point and let go. inBetween, when given, runs while the button
// is down, and the button is let go once heldUntil holds.
void ServerClick(EditorDriver& driver, const std::string& name, std::function<QPoint()> where,
                 EditorDriver::Action inBetween = {}, EditorDriver::State heldUntil = {});
void ServerClickInView(EditorDriver& driver, const std::string& name, int view, const Vector& world);
// The modifier held, or let go; the step ends once the application has it so.
void HoldServerKey(EditorDriver& driver, const std::string& name, ServerKey key, uint8_t code);
void LetGoOfServerKey(EditorDriver& driver, const std::string& name, ServerKey key, uint8_t code);
// A click with the modifier held, then a note of what it left.
void ModifiedClickInView(EditorDriver& driver, const std::string& name, ServerKey key, uint8_t code, int view,
                         const Vector& world, std::string (*note)());
