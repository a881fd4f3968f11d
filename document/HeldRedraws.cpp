#include "document/HeldRedraws.h"

namespace
{
// GUI thread only.
const QTE_Document* g_pHeld = nullptr;
} // namespace

void QTE_HoldRedrawsOf(const QTE_Document* document)
{
    g_pHeld = document;
}

const QTE_Document* QTE_RedrawsHeldDocument()
{
    return g_pHeld;
}
