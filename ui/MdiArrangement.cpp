/*
 * The placing functions are pure. They take an area plus a count or sizes and return one rectangle
 * for each window, in the order given. The area wrappers collect the sub-windows of a QMdiArea,
 * filtered by minimised state. They ask the placing function for rectangles within the viewport
 * and apply them index by index. Tiling and cascading restore maximised windows before setting
 * geometry. Lining up only moves minimised windows and keeps their sizes.
 */
#include "ui/MdiArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <algorithm>

namespace
{
// The share of length that part i of count gets: equal parts, the rest of the division to the last.
void Split(int start, int length, int count, int i, int& partStart, int& partLength)
{
    // Example: length 100 in 3 parts → share 33, starts 0, 33, 66, lengths 33, 33, 34. The callers
    // loop i below count, so count is at least 1 here.
    const int share = length / count;
    partStart = start + i * share;
    partLength = i == count - 1 ? length - i * share : share;
}

std::vector<QMdiSubWindow*> Children(QMdiArea* area, bool minimised,
                                     QMdiArea::WindowOrder order = QMdiArea::CreationOrder)
{
    std::vector<QMdiSubWindow*> children;
    for (QMdiSubWindow* child : area->subWindowList(order))
    {
        // Filtering by the minimised state keeps tiling and cascading apart from line-up: neither
        // touches the other's windows.
        if (child->isMinimized() == minimised)
            children.push_back(child);
    }
    return children;
}

void Tile(QMdiArea* area, std::vector<QRect> (*places)(const QRect&, int))
{
    const std::vector<QMdiSubWindow*> children = Children(area, false);
    // The rectangles come back one per child, in the same order, so rects[i] belongs to
    // children[i].
    const std::vector<QRect> rects = places(area->viewport()->rect(), static_cast<int>(children.size()));
    for (size_t i = 0; i < children.size(); ++i)
    {
        // A maximised sub-window is restored first, so the new geometry applies to it in the
        // normal state.
        if (children[i]->isMaximized())
            children[i]->showNormal();
        children[i]->setGeometry(rects[i]);
    }
}
} // namespace

std::vector<QRect> QTE_TileRows(const QRect& area, int count)
{
    std::vector<QRect> rects;
    for (int i = 0; i < count; ++i)
    {
        int top = 0, height = 0;
        Split(area.top(), area.height(), count, i, top, height);
        rects.emplace_back(area.left(), top, area.width(), height);
    }
    return rects;
}

std::vector<QRect> QTE_TileColumns(const QRect& area, int count)
{
    std::vector<QRect> rects;
    for (int i = 0; i < count; ++i)
    {
        int left = 0, width = 0;
        Split(area.left(), area.width(), count, i, left, width);
        rects.emplace_back(left, area.top(), width, area.height());
    }
    return rects;
}

std::vector<QRect> QTE_Cascade(const QRect& area, int count, int step)
{
    std::vector<QRect> rects;
    if (count <= 0)
        return rects;
    // A step of zero or less would divide by zero just below, so it is raised to 1.
    step = std::max(step, 1);
    const int room = std::min(area.width(), area.height()) / 2;
    // Example: a 800×600 area with step 20 gives room 300 and at most 16 places. With 20 windows,
    // each is 500×300; the 17th starts over at offset 0.
    const int places = std::min(count, room / step + 1);
    const QSize size(area.width() - (places - 1) * step, area.height() - (places - 1) * step);
    for (int i = 0; i < count; ++i)
    {
        const int offset = (i % places) * step;
        rects.emplace_back(area.topLeft() + QPoint(offset, offset), size);
    }
    return rects;
}

std::vector<QRect> QTE_LineUpMinimised(const QRect& area, const std::vector<QSize>& sizes)
{
    std::vector<QRect> rects;
    int x = area.left();
    // One past the last row of pixels, so the first row's windows end exactly on the area's bottom
    // edge.
    int bottom = area.bottom() + 1;
    int rowHeight = 0;
    for (const QSize& size : sizes)
    {
        // A full row moves the next one up; a row holds one window at least.
        if (x > area.left() && x + size.width() > area.right() + 1)
        {
            x = area.left();
            bottom -= rowHeight;
            rowHeight = 0;
        }
        rects.emplace_back(x, bottom - size.height(), size.width(), size.height());
        x += size.width();
        // The next row sits above the tallest window of the one before.
        rowHeight = std::max(rowHeight, size.height());
    }
    return rects;
}

void QTE_TileChildrenInRows(QMdiArea* area)
{
    Tile(area, QTE_TileRows);
}

void QTE_CascadeChildren(QMdiArea* area)
{
    const std::vector<QMdiSubWindow*> children = Children(area, false, QMdiArea::StackingOrder);
    if (children.empty())
        return;
    QStyleOptionTitleBar title;
    // The title bar height is taken from the front window's own style and state, so the step
    // matches what that window draws.
    title.initFrom(children.front());
    const int step =
        children.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, children.front());
    const std::vector<QRect> rects =
        QTE_Cascade(area->viewport()->rect(), static_cast<int>(children.size()), step);
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (children[i]->isMaximized())
            children[i]->showNormal();
        children[i]->setGeometry(rects[i]);
        // Raising in stacking order, bottom first, leaves the window that was in front still in
        // front.
        children[i]->raise();
    }
}

void QTE_TileChildrenInColumns(QMdiArea* area)
{
    Tile(area, QTE_TileColumns);
}

void QTE_LineUpMinimisedChildren(QMdiArea* area)
{
    const std::vector<QMdiSubWindow*> children = Children(area, true);
    std::vector<QSize> sizes;
    for (const QMdiSubWindow* child : children)
        sizes.push_back(child->size());
    const std::vector<QRect> rects = QTE_LineUpMinimised(area->viewport()->rect(), sizes);
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->move(rects[i].topLeft());
}
