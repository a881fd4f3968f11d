#pragma once

// The process-wide GL lock: it keeps the background texture loader's uploads apart from the texture
// loads of the GUI thread that may overlap them. A thread may take it again while holding it.

void GLContextLock();
// Finishes the calling thread's GL work (glFinish), so every texture made under the lock is complete
// before the next holder uses it, then leaves the lock.
void GLContextUnlock();
