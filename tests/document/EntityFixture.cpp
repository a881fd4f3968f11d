/*
 * Implements the entity test fixture: it builds the document from ENTITY_TEST_FGD, gives it the
 * fixture's ViewportWindow, and adds point entities and box brushes through the document.
 * ModeViewServices turns a ModeViewport's mode into 2D screen axes, with mode 0 or no viewport
 * answering that the view is not 2D.
 */
#include "tests/document/EntityFixture.h"

#include "core/Frustum.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "tests/document/BrushFixture.h"

const char ENTITY_TEST_FGD[] =
    "@SolidClass = worldspawn : \"World\" [ message(string) : \"Title\" ]\n"
    "@PointClass size(-16 -16 -36, 16 16 36) color(0 255 0) = info_player_start : \"Start\"\n"
    "[ angles(string) : \"Angles\" : \"0 0 0\" targetname(target_source) : \"Name\" ]\n"
    "@PointClass size(-8 -8 -8, 8 8 8) color(255 255 0) = light : \"Light\"\n"
    "[ _light(color255) : \"Brightness\" : \"255 255 128 200\" ]\n"
    "@SolidClass = func_wall : \"Wall\" [ rendermode(integer) : \"Mode\" : 0 ]\n";

QTE_Frustum& ModeViewport::ViewFrustum()
{
    // One frustum is shared by every ModeViewport and is made on the first call.
    static QTE_Frustum frustum;
    return frustum;
}

bool ModeViewServices::Get2DView(const QTE_DocumentViewport* viewport, float& zoom, int& axisX,
                                 int& axisY) const
{
    // Every viewport it is asked about is taken to be a ModeViewport.
    const auto* view = static_cast<const ModeViewport*>(viewport);
    if (!view || view->mode == 0)
        return false;
    zoom = 1.0f;
    // Mode 1 gives axes 0 and 1, mode 2 gives 0 and 2, and mode 3 gives 1 and 2; the zoom is
    // always 1.
    axisX = view->mode == 3 ? 1 : 0;
    axisY = view->mode == 1 ? 1 : 2;
    return true;
}

EntityDocumentFixture::EntityDocumentFixture()
{
    MakeMap(ENTITY_TEST_FGD);
    // This is set after MakeMap so that it applies to the document MakeMap leaves.
    document->m_pWindow = &viewWindow;
}

EntityDocumentFixture::~EntityDocumentFixture()
{
    // The document is reset in the body, before the fixture's members are destroyed, so it goes
    // while the window it points to and the registered services still exist.
    document.reset();
}

QTE_Entity* EntityDocumentFixture::AddPointEntity(const char* className, const Vector& position)
{
    return document->CreatePointEntity(className, position);
}

QTE_ObjectClassDescriptor* EntityDocumentFixture::FindClass(const char* name) const
{
    return document->m_pFGDLoader->FindClass(name);
}

QTE_BrushObject* EntityDocumentFixture::AddBoxBrush(const Vector& mins, const Vector& maxs)
{
    // release hands the brush to the document through AddObject; the brush uses the texture of
    // wall, a member of the fixture.
    QTE_BrushObject* brush = BoxBrush(&wall.texture, mins, maxs).release();
    document->AddObject(brush);
    return brush;
}
