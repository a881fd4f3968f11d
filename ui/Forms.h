#pragma once

// Creates the application's forms once, in their fixed order with the main window first, each under its
// global name, and starts the initialization thread once the forms the plug-ins read exist. The exit
// hook may show the panic window from the second form on.
void QTE_CreateForms();
// Frees the pictures the forms hold (the about scene, the entity graph's socket), each with its view's
// context current: in the shutdown chain, before the image library goes.
void QTE_FreeFormPictures();
// Destroys the forms, the last made first; after the shutdown chain.
void QTE_DestroyForms();
