#pragma once

#include "plugin_host/BasicPlugin.h"

struct GsEngineInterface;

// The game-simulation plug-in: the viewport calls its two drawing hooks in simulation mode, the first
// after the document's scene, the second after the viewport's overlays. GUI thread only.
class QTE_GameSimPlugin : public QTE_BasicPlugin
{
public:
    // The plug-in's table; the host calls only its two viewport hooks.
    GsEngineInterface* m_pEngine;

    explicit QTE_GameSimPlugin(GsEngineInterface* engine) : m_pEngine(engine) {}

    void OnViewportDraw();
    void OnViewportOverlay();
};
