#pragma once

// The start-up chain, on the GUI thread before any window exists.
void QTE_Init();
// The shutdown chain, run after the message loop.
void QTE_Shutdown();
