/*
 * Gives rich edits their background through a single function. Once the hook is registered and the
 * Carbon style is active, the requested colour is replaced by the application palette's active
 * Base colour, and the result becomes the edit's Base.
 */
#include "ui/RichEditStyleFix.h"

#include "ui/CarbonStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QColor>
#include <QPalette>

namespace
{
bool g_hookRegistered = false;
}

void TRichEditStyleHookFix::SetBackgroundColor(QColor& colour)
{
    colour = QApplication::palette().color(QPalette::Active, QPalette::Base).toRgb();
}

void ApplyRichEditStyleFix()
{
    g_hookRegistered = true;
}

void QTE_SetRichEditBackground(QAbstractScrollArea* edit, QColor colour)
{
    // The hook is the style's: it acts only while that style is the application's.
    if (g_hookRegistered && QTE_CarbonStyleActive())
        TRichEditStyleHookFix::SetBackgroundColor(colour);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, colour);
    edit->setPalette(palette);
}
