#pragma once

#include "document/EditorWindowServices.h"

// The shell's editing windows as the map objects and tools reach them; the main window installs it
// while it exists. What it does not override keeps the base's behaviour.
class QTE_QtEditorWindowServices : public QTE_EditorWindowServices
{
public:
    bool ScaleFormVisible() const override;
    float RunScaleForm() override;
};
