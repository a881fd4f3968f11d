#pragma once

#include <QImage>
#include <QRect>

#include <string>
#include <vector>

class QWidget;

// What the X screen shows of the widget's rectangle once its pending paints are done, as the user sees
// it (native GL panels included).
QImage ScreenOf(QWidget* widget);
// The X server's picture of the window's rectangle as it is now, with no event handled before.
QImage ScreenNow(const QWidget* window);
// The widget's rectangle in the coordinates of ScreenOf(window).
QRect AreaIn(const QWidget* window, const QWidget* widget);

// Pixels of the area that stand out from its most common colour: the ink of a picture or a text on a
// plain ground.
int InkIn(const QImage& shot, const QRect& area);
// Pixels of the area close to the colour.
int PixelsNear(const QImage& shot, const QRect& area, QColor colour, int tolerance);
// How many different colours the area holds.
int ColoursIn(const QImage& shot, const QRect& area);
// The contrast of white text against the area's ground (its median brightness), as 1 to 21.
double WhiteContrastIn(const QImage& shot, const QRect& area);

// Every visible label, button, check box, line edit, list box and column title under the root whose text
// needs more room than its widget gives it: "<object name or class> "<text>" needs N, has M".
std::vector<std::string> CutTexts(const QWidget* root);
// Pairs of visible controls among the parent's children (the one named `ground` left out) that cover
// each other.
std::vector<std::string> OverlappingControls(const QWidget* parent, const char* ground = "");
