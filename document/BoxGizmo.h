#pragma once

#include "core/common/Vector.h"

class QTE_Document;

// The document's selection and creation box, one per document. Tools and editing commands read and
// write its box directly.
class QTE_BoxGizmo
{
public:
    Vector m_vMins;
    Vector m_vMaxs;
    bool m_bVisible = false;
    // A handle is being dragged.
    bool m_bHandleDrag = false;
    // Not owned.
    QTE_Document* m_pDocument;

    explicit QTE_BoxGizmo(QTE_Document* document) : m_pDocument(document) {}

    void Show() { m_bVisible = true; }
    void Hide() { m_bVisible = false; }
    bool IsVisible() const { return m_bVisible; }
};
