#pragma once

// The main window's status bar, filled in by the editor shell at start-up.
class QTE_StatusBarService
{
public:
    virtual ~QTE_StatusBarService() = default;
    // Panels: 0 game, 1 grid step, 2 zoom, 3 position, 4 selection, 5 counts.
    virtual void SetPanelText(int panel, const char* text) = 0;
};

void QTE_SetStatusBarService(QTE_StatusBarService* service);

// Formats into one shared 1024-byte buffer (cut when longer) and shows it in the panel. Does nothing
// while no status bar service is set.
void QTE_SetStatusText(int panel, const char* format, ...) __attribute__((format(printf, 2, 3)));
