#pragma once

#include "tests/driven/ServerKeys.h"
#include "tests/support/EditorDriver.h"

#include <QMessageBox>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <string>

struct Vector;

// Clicks of the left mouse button through the X server, as a mouse sends them: the pointer moved to the
// point, the button pressed there and let go. Each is a press step and a release step, each ending once
// the editor has taken the event and run the picks it queued.

// A click at the screen point where() gives when the step runs. inBetween, when given, runs while the
// button is down, and the button stays down until heldUntil holds.
void ServerClick(EditorDriver& driver, const std::string& name, std::function<QPoint()> where,
                 EditorDriver::Action inBetween = {}, EditorDriver::State heldUntil = {});
// The button of the message box in front clicked where the screen shows it; nothing when no box shows one.
void ClickBoxButtonOnScreen(QMessageBox::StandardButton which);
// A click at the world point as the active document window's view of that index shows it.
void ServerClickInView(EditorDriver& driver, const std::string& name, int view, const Vector& world);
// A click at the centre of the main window's button of that component name ("btVertexTool").
void ServerClickOnButton(EditorDriver& driver, const std::string& name, const char* button);
// The screen point at which the active document window's view of that index shows the world point.
QPoint ScreenPointInView(int view, const Vector& world);
// The modifier held through the server, or let go; the step ends once the application has it so.
void HoldServerKey(EditorDriver& driver, const std::string& name, ServerKey key, uint8_t code);
void LetGoOfServerKey(EditorDriver& driver, const std::string& name, ServerKey key, uint8_t code);
// A click with the modifier held, then a note of what it left.
void ModifiedClickInView(EditorDriver& driver, const std::string& name, ServerKey key, uint8_t code, int view,
                         const Vector& world, std::string (*note)());
