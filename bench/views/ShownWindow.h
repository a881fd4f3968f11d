#pragma once

#include "bench/support/OffscreenApplication.h"
#include "document/Game.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/MapDocumentFixture.h"
#include "views/DocumentWindow.h"
#include "views/ViewportViewServices.h"

// A shown, active document window of the given size over a new map of the fixture's game, its first
// frames drawn, with the first panel's context current.
class ShownWindow
{
public:
    ShownWindow(int width, int height);
    ~ShownWindow();
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

    TQteDocumentWindow& Window() { return m_Window; }
    QTE_Document& Document() { return *m_Window.m_pDocument; }
    MapDocumentFixture& Maps() { return m_Maps; }
    // Draws the four views once, as the heartbeat does when all of them asked for a frame.
    void DrawFourViews();

private:
    struct Application
    {
        Application() { EnsureOffscreenApplication(); }
    } m_Application;
    ImageLibraryScope m_Library{true};
    MapDocumentFixture m_Maps;
    QTE_Game m_Game{&m_Maps.config};
    QTE_ViewportViewServices m_Services;
    TQteDocumentWindow m_Window;
};
