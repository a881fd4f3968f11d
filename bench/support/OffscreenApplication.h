#pragma once

// Makes the process's one QApplication, once; later calls do nothing. Offscreen unless the run names a
// platform (xcb under Xvfb, say).
void EnsureOffscreenApplication();
