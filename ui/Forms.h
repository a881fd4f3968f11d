#pragma once

// Creates the application's forms once, in their fixed order with the main window first, each under its
// global name, and starts the initialization thread once the forms the plug-ins read exist. The exit
// hook may show the panic window from the second form on.
void QTE_CreateForms();
// Destroys the forms, the last made first; after the shutdown chain.
void QTE_DestroyForms();
