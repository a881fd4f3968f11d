#pragma once

// The program's look, "Carbon": the Fusion style with a dark palette, for the whole application.
void QTE_ApplyCarbonStyle();
// The application's style is "Carbon".
bool QTE_CarbonStyleActive();
