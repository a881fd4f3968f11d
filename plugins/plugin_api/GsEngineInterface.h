#pragma once

#include <cstddef>

// The game-simulation plug-in's table, owned by the plug-in. The host calls only the two viewport hooks,
// both while a viewport is in simulation mode: the first after the document's scene, the second after
// the viewport's overlays. The slots before them, and any that a plug-in adds after them, are the
// plug-in's own. A slot is 8 bytes here.
struct GsEngineInterface
{
    void (*GS_PluginSlots[4])();
    void (*GS_OnViewportDraw)();
    void (*GS_OnViewportOverlay)();
};

static_assert(offsetof(GsEngineInterface, GS_OnViewportDraw) == 4 * sizeof(void (*)()));
static_assert(offsetof(GsEngineInterface, GS_OnViewportOverlay) == 5 * sizeof(void (*)()));
static_assert(sizeof(GsEngineInterface) == 48);
