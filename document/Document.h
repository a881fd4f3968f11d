#pragma once

class QTE_BasicPlugin;
class QTE_DocumentViews;

// One open map. So far only what the texture loader and the map information read of it.
class QTE_Document
{
public:
    // The texture plug-in chosen by the game configuration, bound by the window that makes the document;
    // null when the configuration names none. Not owned.
    QTE_BasicPlugin* m_pTexturePlugin = nullptr;
    // The owning document window's viewports; null until a window holds the document. Not owned.
    QTE_DocumentViews* m_pViews = nullptr;
};
