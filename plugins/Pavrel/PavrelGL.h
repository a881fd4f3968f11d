#pragma once

// The plug-in's own GL entry-point table. The plug-in never makes a context current: it fills the table
// only while the caller has one current, since the table tells what that context offers.

// True while a GL context is current on the calling thread.
bool RE_HasCurrentGLContext();

// Fills the table when a context is current; otherwise leaves it as it is.
void RE_FillGLEntryPoints();

// At the first call that finds a context current after the exchange of tables: the slots that load
// models, games and worlds run in the shared context, before any drawing.
void RE_FillGLEntryPointsOnce();
// The next RE_FillGLEntryPointsOnce fills again (the plug-in is shut down).
void RE_ForgetGLEntryPoints();
