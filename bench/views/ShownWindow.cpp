/*
 * Sets up a shown, active document window: the constructor installs view services, wires game and
 * config, opens a new map, shows it and pumps events, loads GL entry points, starts the toolkit
 * and draws a first frame; the destructor makes the first panel current again so BrGuiShutdown
 * runs in its context.
 */
#include "bench/views/ShownWindow.h"

#include "brgui/HostBinding.h"
#include "document/Document.h"
#include "engine/GLEntryPoints.h"
#include "views/GLPanel.h"

#include <QCoreApplication>

ShownWindow::ShownWindow(int width, int height)
{
    QTE_SetViewServices(&m_Services);
    m_Window.m_pGame = &m_Game;
    m_Window.m_bActiveChild = true;
    m_Window.m_pDocument->m_pGameConfig = &m_Maps.config;
    m_Window.m_pDocument->NewMap();
    m_Window.resize(width, height);
    m_Window.show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    m_Window.m_pPanels[0]->makeCurrent();
    // As the program does at start-up: the calls past GL 1.1.
    qe_gl_load_entry_points();
    BrGuiInit();
    // The first frames build the driver's programs.
    DrawFourViews();
}

ShownWindow::~ShownWindow()
{
    m_Window.m_pPanels[0]->makeCurrent();
    BrGuiShutdown();
    QTE_SetViewServices(nullptr);
}

void ShownWindow::DrawFourViews()
{
    m_Window.RequestRedraw();
    m_Window.HeartBeatTimer();
}
