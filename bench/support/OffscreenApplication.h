#pragma once

// Makes the process's one QApplication on the offscreen platform, once; later calls do nothing.
void EnsureOffscreenApplication();
