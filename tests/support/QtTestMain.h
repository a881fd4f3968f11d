#pragma once

// The main of a test suite that needs a Qt application: runs every test inside one QApplication on the
// given platform ("offscreen", "xcb"); one platform per process. A suite for "xcb" fails when no X
// display is there, saying so.
int RunQtTests(int argc, char** argv, const char* platform);
