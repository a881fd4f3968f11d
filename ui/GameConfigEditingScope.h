#pragma once

#include "plugin_host/GameConfigSlots.h"

// Plug-in settings called from the settings window or the configuration wizard: the flag plug-ins ask
// for is up during the call, and down again however the call ends.
class QTE_GameConfigEditingScope
{
public:
    QTE_GameConfigEditingScope() { g_bGameConfigEditing = true; }
    ~QTE_GameConfigEditingScope() { g_bGameConfigEditing = false; }
    QTE_GameConfigEditingScope(const QTE_GameConfigEditingScope&) = delete;
    QTE_GameConfigEditingScope& operator=(const QTE_GameConfigEditingScope&) = delete;
};
