#include "document/HeldRedraws.h"

#include "document/HeartBeatWake.h"

namespace
{
// GUI thread only.
const QTE_Document* g_pHeld = nullptr;
} // namespace

void QTE_HoldRedrawsOf(const QTE_Document* document)
{
    g_pHeld = document;
    // The views of a document let go may have redraws waiting.
    QTE_WakeHeartBeat();
}

const QTE_Document* QTE_RedrawsHeldDocument()
{
    return g_pHeld;
}
