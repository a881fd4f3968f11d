#pragma once

// The views' GL surfaces fail alike when no EGL config matches the screen's visual (a screen of 16-bit
// colour): the console line alone is not where the user looks, so a message box says it, once for as long
// as no view could be made.

// Tells the user that the views cannot draw on a screen of that colour depth. The box comes on the event
// loop's next turn, outside the showing or painting of the view that found it; later calls add none.
void QTE_TellViewsCannotDraw(int depth);

// A view's surface was made: a later failure is told again.
void QTE_ViewsCanDraw();
