#pragma once

#include "tests/support/EditorDriver.h"

// The step that answers No to the question asking for a restart after settings changed; the next step
// begins once the state holds.
void DeclineRestart(EditorDriver& driver, EditorDriver::State until);
