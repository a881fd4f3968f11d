#pragma once

#include <QRect>
#include <QSize>

#include <vector>

class QMdiArea;

// Places of the document windows inside the client area when they are arranged.

// count full-width rows from top to bottom, of equal height but the last, which takes what is left.
std::vector<QRect> QTE_TileRows(const QRect& area, int count);
// count full-height columns from left to right, of equal width but the last.
std::vector<QRect> QTE_TileColumns(const QRect& area, int count);
// Minimised windows of these sizes lined up from the bottom-left corner of the area, left to right,
// starting a row above when a row is full.
std::vector<QRect> QTE_LineUpMinimised(const QRect& area, const std::vector<QSize>& sizes);

// The arrangements of the "Окна" menu on the area's children: the windows that are not minimised
// (maximised ones restored first) as rows or as columns; the minimised ones lined up alone.
void QTE_TileChildrenInRows(QMdiArea* area);
void QTE_TileChildrenInColumns(QMdiArea* area);
void QTE_LineUpMinimisedChildren(QMdiArea* area);
