/*
 * Forwards the viewport's two drawing hooks to the plug-in's engine table.
 */
#include "plugin_host/GameSimPlugin.h"

#include "plugins/plugin_api/GsEngineInterface.h"

void QTE_GameSimPlugin::OnViewportDraw()
{
    m_pEngine->GS_OnViewportDraw();
}

void QTE_GameSimPlugin::OnViewportOverlay()
{
    m_pEngine->GS_OnViewportOverlay();
}
