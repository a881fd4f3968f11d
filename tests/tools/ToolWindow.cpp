#include "tests/tools/ToolWindow.h"

#include "core/DocTexture.h"
#include "core/EditorOptions.h"
#include "core/KeyStates.h"
#include "core/MouseMessages.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/CommonBrushObjects.h"
#include "document/Document.h"
#include "document/HistoryTracker.h"
#include "document/ObjectAction.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "views/Tool.h"

#include <cmath>

namespace
{
// The faces' texture record; it outlives every test's document.
qte_texture_s g_wallTexture{};

constexpr unsigned int DOWN_MESSAGES[] = {QTE_WM_LBUTTONDOWN, QTE_WM_MBUTTONDOWN, QTE_WM_RBUTTONDOWN};
constexpr unsigned int UP_MESSAGES[] = {QTE_WM_LBUTTONUP, QTE_WM_MBUTTONUP, QTE_WM_RBUTTONUP};
} // namespace

ToolWindowTest::ToolWindowTest() : document(*window.m_pDocument), box(*window.m_pDocument->m_pBoxGizmo)
{
    EditorOptions.GridOptions.m_bShowIn2D = false;
    // Brushes are picked on their outlines in the 2D views.
    EditorOptions.m_bSelectByHandle = false;
    window.m_iGridStep = 16;
    for (int i = VIEW_XY; i <= VIEW_YZ; ++i)
    {
        View(i).m_fZoom = 1.0f;
        View(i).m_fPanX = -WIDTH / 2.0f;
        View(i).m_fPanY = i == VIEW_XY ? HEIGHT / 2.0f : HEIGHT / 2.0f + 32.0f;
    }
    document.m_pCurrentTexture->m_pTexture = &g_wallTexture;
    // The primitives are the document's first provider; their first row is the cube.
    panel.m_pChosenProvider = document.m_Providers[0];
    panel.m_iChosenObject = 0;
    QTE_SetObjectPanel(&panel);
}

ToolWindowTest::~ToolWindowTest()
{
    QTE_SetObjectPanel(nullptr);
    window.m_pActiveTool = nullptr;
}

QPoint ToolWindowTest::Pixel(int view, const Vector& world)
{
    QTE_Viewport& viewport = View(view);
    Vector point(world[viewport.m_iAxisX], world[viewport.m_iAxisY], 0.0f);
    viewport.WorldToScreen(point);
    return QPoint(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)));
}

void ToolWindowTest::MoveTo(int view, const Vector& world)
{
    const QPoint pixel = Pixel(view, world);
    PutCursor(view, pixel.x(), pixel.y());
}

void ToolWindowTest::MoveFromCentre(int view, int dx, int dy)
{
    PutCursor(view, WIDTH / 2 + dx, HEIGHT / 2 + dy);
}

bool ToolWindowTest::Press(int button)
{
    tool->SetViewport(window.ViewportUnder());
    return tool->ReciveMouseMessage(DOWN_MESSAGES[button]);
}

bool ToolWindowTest::Release(int button)
{
    document.DeselectGizmoHandles();
    for (int i = 0; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
        View(i).m_bCursorCaptured = false;
    tool->SetViewport(window.ViewportUnder());
    return tool->ReciveMouseMessage(UP_MESSAGES[button]);
}

bool ToolWindowTest::Key(uint8_t virtualKey)
{
    QTE_SetKeyDown(virtualKey, true);
    const bool handled = tool->ReciveKeyMessage(virtualKey, QTE_WM_KEYDOWN);
    QTE_SetKeyDown(virtualKey, false);
    return handled;
}

void ToolWindowTest::Click(int view, const Vector& world, int button)
{
    MoveTo(view, world);
    Press(button);
    Frame(view);
    Release(button);
}

void ToolWindowTest::Drag(int view, const Vector& from, const Vector& to)
{
    MoveTo(view, from);
    Press(0);
    Frame(view);
    MoveTo(view, to);
    Frame(view);
    Release(0);
}

QTE_BrushObject* ToolWindowTest::AddBrush(const Vector& mins, const Vector& maxs)
{
    const bool shown = box.IsVisible();
    const Vector oldMins = box.m_vMins;
    const Vector oldMaxs = box.m_vMaxs;
    box.m_vMins = mins;
    box.m_vMaxs = maxs;
    QTE_BrushObject* brush = QTE_CreateBoxBrush(&box);
    document.AddObject(brush);
    box.m_vMins = oldMins;
    box.m_vMaxs = oldMaxs;
    if (!shown)
        box.Hide();
    return brush;
}

size_t ToolWindowTest::UndoCount() const
{
    return document.m_pHistory->m_UndoList.size();
}

std::string ToolWindowTest::LastUndoName() const
{
    const auto& undo = document.m_pHistory->m_UndoList;
    return undo.empty() ? std::string() : std::string(undo.back()->Name());
}
