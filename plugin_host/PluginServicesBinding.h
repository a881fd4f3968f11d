#pragma once

// Hands the document layer and the texture loader the plug-in host: the loaded plug-ins found by
// identity, the document's calls of its render-engine and texture plug-ins (document/PluginServices.h)
// and the loader's texture loads through a document's texture plug-in (core/TexturePluginLoad.h). Once
// at start-up, before any document is made.
void QTE_InstallPluginServices();
// Puts the document layer's and the loader's defaults back.
void QTE_UninstallPluginServices();
