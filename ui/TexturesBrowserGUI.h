#pragma once

// The textures browser's GL panel: made by the GL start-up right after the toolkit and destroyed
// first at the GL shutdown. Empty until the textures browser is built.
void QTE_CreateTextureBrowserGUI();
void QTE_DestroyTextureBrowserGUI();
