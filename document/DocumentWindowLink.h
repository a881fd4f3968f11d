#pragma once

// What the document asks of the window that shows it. The views' document window implements it;
// tests use simple records.
class QTE_DocumentWindowLink
{
public:
    // Asks the four viewports to redraw, unless the window is closing.
    virtual void RequestRedraw() = 0;
    // Refills the main window's history list from the document's history.
    virtual void RefreshHistoryList() = 0;
    // True while the window is being destroyed.
    virtual bool IsClosing() const = 0;
    // The map's file name without folders, shown by the window.
    virtual void SetFileName(const char* name) = 0;

protected:
    ~QTE_DocumentWindowLink() = default;
};
