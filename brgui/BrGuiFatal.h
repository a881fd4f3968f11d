#pragma once

// The toolkit's exit code; a POSIX parent sees its low byte, 237.
constexpr int BRGUI_FATAL_EXIT_CODE = static_cast<int>(0xFA2FA1EDu);

// Shows the formatted message under the caption "EPIC FAIL" and ends the process with
// BRGUI_FATAL_EXIT_CODE. It bypasses the editor's own fatal-error path.
[[noreturn]] void BrGuiFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
