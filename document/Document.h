#pragma once

class QTE_BasicPlugin;

// One open map. So far only what the texture loader reads of it.
class QTE_Document
{
public:
    // The texture plug-in chosen by the game configuration, bound by the window that makes the document;
    // null when the configuration names none. Not owned.
    QTE_BasicPlugin* m_pTexturePlugin = nullptr;
};
