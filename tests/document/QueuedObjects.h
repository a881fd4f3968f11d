#pragma once

#include <vector>

class QTE_RenderQue;
class QTE_SelectableObject;

// What the queue holds, in the order a flush would draw it: farthest bucket first, each bucket in the
// order of adding.
std::vector<QTE_SelectableObject*> QueuedObjects(const QTE_RenderQue& que);
