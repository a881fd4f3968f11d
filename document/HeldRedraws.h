#pragma once

class QTE_Document;

// The map whose views the heartbeat leaves alone: a script run changes it object by object, and drawing
// it after each would cost the run more than the changes do. The redraws asked for meanwhile wait for the
// hold's end. Null when no map is held.
void QTE_HoldRedrawsOf(const QTE_Document* document);
const QTE_Document* QTE_RedrawsHeldDocument();
