#pragma once

class QTE_Document;

// Tells the document's render-engine plug-in the game of the document's configuration (game name,
// game folder, mod folder) and the document's world; nothing without a render plug-in or a
// configuration.
void QTE_SetRenderPluginGame(QTE_Document* document);
