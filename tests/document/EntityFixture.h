#pragma once

#include "document/DocumentViewport.h"
#include "document/StatusText.h"
#include "document/ViewServices.h"
#include "tests/document/DocumentFixture.h"
#include "tests/document/FaceFixture.h"
#include "tests/support/ConsoleLines.h"

#include <map>
#include <string>
#include <vector>

class QTE_BrushObject;
class QTE_Entity;

// The last text of each status bar panel while it is set.
struct LastPanelTexts : QTE_StatusBarService
{
    std::map<int, std::string> panels;

    LastPanelTexts() { QTE_SetStatusBarService(this); }
    ~LastPanelTexts() override { QTE_SetStatusBarService(nullptr); }
    void SetPanelText(int panel, const char* text) override { panels[panel] = text; }
};

// A viewport in one of the four view modes: 0 the 3D view, 1 XY, 2 XZ, 3 YZ.
struct ModeViewport : QTE_DocumentViewport
{
    int mode = 0;

    QTE_Frustum& ViewFrustum() override;
    int RenderType() const override { return RENDER_TEXTURED; }
};

// The views' answers for ModeViewport: its screen axes as the view modes map them.
struct ModeViewServices : QTE_ViewServices
{
    ModeViewServices() { QTE_SetViewServices(this); }
    ~ModeViewServices() override { QTE_SetViewServices(nullptr); }
    bool Get2DView(const QTE_DocumentViewport* viewport, float& zoom, int& axisX, int& axisY) const override;
};

// A window with a first viewport, a viewport under the cursor (or none), a grid step and a tool.
struct ViewportWindow : RecordingWindow
{
    ModeViewport first;
    QTE_DocumentViewport* underCursor = nullptr;
    int gridStep = 16;
    int toolId = 0;
    std::string toolClassName;
    QTE_ObjectClassDescriptor* toolClass = nullptr;

    QTE_DocumentViewport* ViewportUnderCursor() const override { return underCursor; }
    QTE_DocumentViewport* FirstViewport() const override { return const_cast<ModeViewport*>(&first); }
    int GridStep() const override { return gridStep; }
    int ActiveToolId() const override { return toolId; }
    void SetPointEntityClass(const char* name, QTE_ObjectClassDescriptor* objectClass) override
    {
        toolClassName = name;
        toolClass = objectClass;
    }
};

// The game classes the entity tests bind: the world, a start point with angles and a name, a light.
extern const char ENTITY_TEST_FGD[];

// A document over ENTITY_TEST_FGD shown in a ViewportWindow, with the status bar recorded.
class EntityDocumentFixture : public DocumentFixture
{
public:
    EntityDocumentFixture();
    ~EntityDocumentFixture();

    // A point entity of the class at the position, added to the document.
    QTE_Entity* AddPointEntity(const char* className, const Vector& position);
    QTE_ObjectClassDescriptor* FindClass(const char* name) const;
    // A box brush built from its planes, added to the document.
    QTE_BrushObject* AddBoxBrush(const Vector& mins, const Vector& maxs);

    // The brushes' texture.
    SizedTexture wall{"wall", 64, 64};
    ViewportWindow viewWindow;
    ModeViewServices views;
    LastPanelTexts status;
    ConsoleLines console;
};
