#pragma once

#include "document/Gizmo3D.h"

// The box's resize mode: three lit arrows from the box centre, red along x, green along y, blue along z,
// and a white sphere at the centre, all of a constant size on the screen. Parts 0 to 2 are the cones,
// which move the box and the selection along their axis; parts 3 to 5 the shafts, which stretch the
// box's far side. Each step is snapped to the window's grid.
class QTE_3DGScaleRender : public QTE_3DGizmoRender
{
public:
    using QTE_3DGizmoRender::QTE_3DGizmoRender;

    // The dragged arrow white; lighting ends off and front faces are culled again afterwards.
    void Draw() override;
    // The arrows with their sizes rounded down to whole units: close to the camera only the sphere is
    // left.
    void DrawPick() override;
    void DrawPart(int part) override;
    int PartCount() override { return 6; }
    void Apply(const Vector& delta) override;

private:
    // The size unit s of the arrows, from the distance between the box centre and the camera.
    float Size() const;
};
