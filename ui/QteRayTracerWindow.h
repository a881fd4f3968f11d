#pragma once

#include "ui/FormPlacement.h"

class QLabel;
class QMenuBar;
class QProgressBar;

// The ray-tracing window: a picture over the client area, a progress bar along its bottom edge and a
// menu. Nothing in it acts; it ends when the user closes it.
class TQteRayTracerWindow : public QTE_CentredDialog
{
public:
    explicit TQteRayTracerWindow(QWidget* mainForm = nullptr);
    ~TQteRayTracerWindow() override;

    QMenuBar* mmMenu;
    // The client area below the menu, holding the picture and the bar.
    QWidget* pnClient;
    QLabel* imgRender;
    QProgressBar* pbRender;
};

extern TQteRayTracerWindow* qteRayTracerWindow;
