#pragma once

class QTE_MapFace;

// The target face takes the source face's texture and alignment, turned about the edge where their
// planes meet, so that the texture runs on across that edge. Faces that are parallel, or whose
// texture axes give no turn, take the alignment unturned.
void QTE_SeamlessCopyTexture(QTE_MapFace* source, QTE_MapFace* target);
