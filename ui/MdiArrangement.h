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
// count windows of one size, each a step right of and below the one before, all inside the area: the
// size leaves room for the steps, but never less than half the area, where the steps start over.
std::vector<QRect> QTE_Cascade(const QRect& area, int count, int step);
// Minimised windows of these sizes lined up from the bottom-left corner of the area, left to right,
// starting a row above when a row is full.
std::vector<QRect> QTE_LineUpMinimised(const QRect& area, const std::vector<QSize>& sizes);

// The arrangements of the "Окна" menu on the area's children: the windows that are not minimised
// (maximised ones restored first) as rows or as columns; the minimised ones lined up alone.
void QTE_TileChildrenInRows(QMdiArea* area);
// The windows that are not minimised in a cascade, in their stacking order, so the front one stays in
// front; a step is a title bar's height.
void QTE_CascadeChildren(QMdiArea* area);
void QTE_TileChildrenInColumns(QMdiArea* area);
void QTE_LineUpMinimisedChildren(QMdiArea* area);
