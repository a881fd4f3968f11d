#pragma once

#include "document/BrushActions.h"

#include <functional>
#include <vector>

class QTE_BrushObject;
class QTE_Document;
class QTE_MapFace;

// A change of the textures of a brush's faces or of their alignment, as one brush's faces before and
// after it.
class QTE_FaceTextureAction : public QTE_BrushTransformAction
{
public:
    const char* Name() const override { return "Наложение текстуры"; }
};

// The brushes that own the faces, each once, in the order the faces name them.
std::vector<QTE_BrushObject*> QTE_FaceOwners(const std::vector<QTE_MapFace*>& faces);

// Runs the edit of the brushes' faces and records it as one history step: each brush's faces are copied
// before and after. A brush the edit left as it was records nothing; an edit that changed no face adds
// no step and leaves the map's modified state as it was.
void QTE_RecordFaceEdit(QTE_Document* document, const std::vector<QTE_BrushObject*>& brushes,
                        const std::function<void()>& edit);
