/*
 * Builds the fixture declared in ViewWindow.h and takes it down again. The constructor resets the
 * options, installs the view services and host shell, sizes every panel and viewport, and gives
 * the window's document a new map. It also registers a query that answers with that document, and
 * the destructor undoes these steps in reverse order. PutCursor puts the scripted cursor in screen
 * coordinates over a panel, and Frame redraws one viewport and grabs its panel.
 */
#include "tests/views_panel/ViewWindow.h"

#include "core/EditorOptions.h"
#include "document/Document.h"
#include "document/GameClassesLoader.h"

namespace
{
// What ActiveDocument answers. It is set by the constructor and cleared by the destructor.
QTE_Document* g_activeDocument = nullptr;

QTE_Document* ActiveDocument()
{
    return g_activeDocument;
}
} // namespace

ViewWindowTest::ViewWindowTest()
{
    QTE_SetDefaultOptions();
    QTE_SetViewServices(&viewServices);
    QTE_SetPluginHostShell(&hostShell);
    config.m_iGridSize = 8192;
    window.m_pGame = &game;
    window.m_bActiveChild = true;
    for (int i = 0; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
    {
        Panel(i).setGeometry(0, 0, WIDTH, HEIGHT);
        View(i).Resize(WIDTH, HEIGHT);
    }
    window.m_pDocument->m_pGameConfig = &config;
    window.m_pDocument->NewMap();
    g_activeDocument = window.m_pDocument.get();
    // The query is registered only after the map exists, so it never answers with a document that
    // has no map.
    QTE_SetActiveDocumentQuery(ActiveDocument);
}

ViewWindowTest::~ViewWindowTest()
{
    // The query is unregistered before the pointer it reads is cleared.
    QTE_SetActiveDocumentQuery(nullptr);
    g_activeDocument = nullptr;
    QTE_SetPluginHostShell(nullptr);
    QTE_SetViewServices(nullptr);
    QTE_FreeGameClassesLoaders();
}

void ViewWindowTest::PutCursor(int index, int x, int y)
{
    // The scripted cursor holds screen coordinates, so the panel's client point is mapped to
    // global coordinates, and the panel is recorded as the widget under it.
    const QPoint screen = Panel(index).mapToGlobal(QPoint(x, y));
    cursor.x = screen.x();
    cursor.y = screen.y();
    cursor.widget = static_cast<const QWidget*>(&Panel(index));
}

QImage ViewWindowTest::Frame(int index)
{
    // The grab is taken after the redraw, so it shows that frame.
    View(index).Redraw();
    return Panel(index).grab().toImage();
}
