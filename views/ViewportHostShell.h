#pragma once

#include "plugin_host/PluginHostShell.h"

// What the plug-in host reads of the viewports: their view vectors and times. The editor's shell
// derives from it.
class QTE_ViewportHostShell : public QTE_PluginHostShell
{
public:
    const void* ViewportViewVectors(QTE_DocumentViewport* viewport) const override;
    // The last frame's duration and the viewport's stopwatch, in seconds.
    void ViewportTimes(QTE_DocumentViewport* viewport, float* frameTime, float* time) const override;
};
