#pragma once

#include "core/common/MiniVector.h"

class QTE_Document;
class QTE_EntityGraphCanvas;
class QTE_EntityNode;

// One level of target links among the shown nodes: each key of type target_destination of a shown
// node's entity is linked to the target_source keys of the document's other entities whose value is
// the same, compared with ASCII case folded. Entities reached this way are shown too (bound to the
// canvas, placed at their origins, appended in the order found) but not searched themselves.
void QTE_LinkEntityTargets(MiniVector<QTE_EntityNode*>& nodes, QTE_EntityGraphCanvas* canvas,
                           QTE_Document& document);
