#pragma once

// Makes the process's Qt application on the offscreen platform the first time it is called, so widget
// tests run without a display.
void EnsureTestApplication();

// A base for fixtures whose members are widgets: the application is made before them.
struct WithTestApplication
{
    WithTestApplication() { EnsureTestApplication(); }
};
