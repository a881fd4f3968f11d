#pragma once

#include <QImage>
#include <QRect>

#include <string>

class QWidget;

// What the widget shows on screen, as the user sees it.
QImage ScreenshotOf(QWidget* widget);
// Saves the picture under a per-process name in the temporary folder and answers the path, for the
// message of a failing check.
std::string SaveScreenshot(const QImage& image, const char* name);
// Pixels inside the area of the picture that stand out from its background (the area's top-left pixel)
// by more than a third of the lightness range: text and lines, whether the style is light or dark.
int ContrastIn(const QImage& image, const QRect& area);
