#pragma once

#include <QImage>

#include <string>

class QWidget;

// What the widget shows on screen, as the user sees it.
QImage ScreenshotOf(QWidget* widget);
// Saves the picture under a per-process name in the temporary folder and answers the path, for the
// message of a failing check.
std::string SaveScreenshot(const QImage& image, const char* name);
