#pragma once

#include <atomic>
#include <cstdint>

// Pause flags polled by the worker threads: [0] the background texture loader, [1] the document
// loader, [2] the render thread. The main window's pause and resume commands set and clear them.
enum QTE_PausedThread
{
    QTE_PAUSE_TEXTURE_LOADER = 0,
    QTE_PAUSE_DOCUMENT_LOADER = 1,
    QTE_PAUSE_RENDER_THREAD = 2,
};

extern std::atomic<uint8_t> QTE_ThreadPauseFlags[3];
