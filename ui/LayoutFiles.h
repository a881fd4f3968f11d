#pragma once

#include <string>
#include <vector>

// Layout files: layouts/<name>.txt in the program folder, recording where the main window's floating
// tool windows and toolbars are docked, in which row and position, whether they are shown, the
// right-hand arrangement and the bottom page.

// A floating tool window or toolbar of the main window as a layout records it.
struct QTE_LayoutComponent
{
    std::string name;
    std::string caption;
    bool toolbar = false;
    // The dock's name; empty while it floats.
    std::string dock;
    int row = 0;
    int position = 0;
    bool visible = true;
};

// The keywords a layout file may use after a component's name, in their numbering.
enum QTE_LayoutKeyword
{
    LAYOUT_DOCK,
    LAYOUT_LEFT,
    LAYOUT_WIDTH,
    LAYOUT_TOP,
    LAYOUT_HEIGHT,
    LAYOUT_VISIBLE,
    LAYOUT_DOCKPOS,
    LAYOUT_DOCKROW
};

// What a layout reads and changes of the main window.
class QTE_LayoutWindow
{
public:
    // In the window's component order.
    virtual std::vector<QTE_LayoutComponent> LayoutComponents() const = 0;
    // True when the window has a floating tool window or toolbar of that name.
    virtual bool HasLayoutComponent(const std::string& name) const = 0;
    // The keyword's effect on the component, with the value's text.
    virtual void ApplyLayoutKeyword(const std::string& name, QTE_LayoutKeyword keyword,
                                    const char* value) = 0;
    virtual int RightTabIndex() const = 0;
    // Selects the tab and applies its arrangement.
    virtual void SelectRightTab(int index) = 0;
    virtual int BottomPageIndex() const = 0;
    virtual void ShowBottomPage(int index) = 0;

protected:
    ~QTE_LayoutWindow() = default;
};

// The file's text for the window as it stands.
std::string QTE_LayoutText(const QTE_LayoutWindow& window);
// A layout name may not leave the layouts folder: "/", "\" and ".." are refused, as is an empty name.
bool QTE_IsLayoutNameAllowed(const std::string& name);
// "layouts/<name>.txt".
std::string QTE_LayoutPath(const std::string& name);

// Writes layouts/<name>.txt for the main window; false (with a message) when the name is refused or the
// file cannot be written.
bool QTE_SaveLayout(const char* name);
bool QTE_SaveLayoutOf(const QTE_LayoutWindow& window, const char* name);
// Applies the layout file at the path (read through the file system) to the main window.
void QTE_LoadLayout(const char* path);
void QTE_LoadLayoutInto(QTE_LayoutWindow& window, const char* path);
// The layout of that name, once the name is allowed; false when it is refused.
bool QTE_LoadNamedLayout(QTE_LayoutWindow& window, const std::string& name);
// The names of layouts/*.txt in the program folder, without extension, leaving out names that begin
// with '.', sorted.
std::vector<std::string> QTE_ListLayouts();
