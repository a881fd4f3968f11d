#pragma once

#include "document/Gizmo3D.h"

// The box's resize mode: three lit arrows from the box centre, red along x, green along y, blue along z,
// and a white sphere at the centre, all of a constant size on the screen. Parts 0 to 2 are the cones,
// which move the box and the selection along their axis; parts 3 to 5 the shafts, which stretch the
// box's far side. The dragged side follows the cursor along the axis on the screen, snapped to the
// window's grid and kept inside the world.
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
    void BeginDrag() override;
    void Apply(const Vector& delta) override;

private:
    // The size unit s of the arrows, from the distance between the box centre and the camera.
    float Size() const;
    // The distance along the axis from the box centre at the press to the point of the axis under the
    // cursor, in the viewport being drawn; none when the axis points at the camera.
    bool DistanceAlongAxis(int axis, float& out) const;

    // The box at the press and the cursor's motion since then, in pixels: every step starts again from
    // the press, so no step feeds on the ones before it.
    Vector m_vStartMins;
    Vector m_vStartMaxs;
    float m_fMotionX = 0.0f;
    float m_fMotionY = 0.0f;
};
