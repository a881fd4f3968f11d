#pragma once

class QAbstractScrollArea;
class QColor;

// The style hook of rich edits: under "Carbon" a background given to a rich edit becomes the style's
// edit colour, so the edits match the rest of the dark look.
class TRichEditStyleHookFix
{
public:
    // The background colour request: replaces the colour with the active style's edit colour.
    static void SetBackgroundColor(QColor& colour);
};

// Registers the hook for every rich edit; called once, right after the style is applied.
void ApplyRichEditStyleFix();

// Gives a rich edit (the console, the compile output, ...) its background: the one way every rich edit
// gets one, so that the hook sees each request.
void QTE_SetRichEditBackground(QAbstractScrollArea* edit, QColor colour);
