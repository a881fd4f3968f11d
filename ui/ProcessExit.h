#pragma once

// The process exit handler: shows the held fatal message, if any. Until the panic window exists the
// message goes to standard error.
void ShowPanicOnExit();
