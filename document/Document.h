#pragma once

class QTE_BasicPlugin;
class QTE_RePlugin;
struct qte_game_cfg_s;

// One open map. So far only what the texture loader reads of it.
class QTE_Document
{
public:
    // The texture plug-in chosen by the game configuration, bound by the window that makes the document;
    // null when the configuration names none. Not owned.
    QTE_BasicPlugin* m_pTexturePlugin = nullptr;
    // The render-engine plug-in chosen the same way; null when none. Not owned.
    QTE_RePlugin* m_pRenderPlugin = nullptr;
    // The game configuration of the document's window, bound with the plug-ins. Not owned.
    qte_game_cfg_s* m_pGameConfig = nullptr;
};
