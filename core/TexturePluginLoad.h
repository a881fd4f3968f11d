#pragma once

class QTE_Document;
struct qte_texture_s;

// The texture loader lies below the document and the plug-in host, so it reaches a document's texture
// plug-in through one call that those layers install: load the texture through the document's texture
// plug-in (which stores the image in the texture) and answer true, or answer false, loading nothing,
// when the document has no texture plug-in. Until a call is installed no document has one.
using QTE_TexturePluginLoad = bool (*)(QTE_Document* document, qte_texture_s* texture);

// May be called while the loader runs; null uninstalls.
void QTE_SetTexturePluginLoad(QTE_TexturePluginLoad load);
