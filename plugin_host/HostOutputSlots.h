#pragma once

#include <cstdint>

// The slots that report progress for plug-ins (the printing and text slots are QTE_Printf and
// BrGuiPrintf themselves).

// Progress through the document loader thread's relay, from any thread; nothing while there is none.
// The caption is not copied: it must stay valid until the progress ends.
void QTE_pApi_ProgressBegin(const char* caption, int32_t total);
void QTE_pApi_ProgressStep(int32_t n);
void QTE_pApi_ProgressEnd();
