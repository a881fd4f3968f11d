#include "ui/TexturesBrowserGUI.h"

void QTE_CreateTextureBrowserGUI() {}

void QTE_DestroyTextureBrowserGUI() {}
