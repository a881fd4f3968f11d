#pragma once

#include "document/Gizmo3D.h"

// The box's resize mode: three lit arrows from the box centre, red along x, green along y, blue along z,
// and a white sphere at the centre, all of a constant size on the screen. Parts 0 to 2 are the cones,
// which move the box and the selection along their axis; parts 3 to 5 the shafts, which stretch the
// box's far side. The point pressed on the arrow follows the cursor along the axis, snapped to the
// window's grid and kept inside the world; a shrink stops at one grid step.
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
    bool FollowsCursor() const override { return true; }

private:
    // The size unit s of the arrows, from the distance between the box centre and the camera.
    float Size() const;
    // The coordinate along the axis, from the box centre at the press, of the axis point under the pixel
    // of the viewport being drawn (where the pixel's ray meets the plane through the axis that faces
    // the camera); none when the axis points at the camera.
    bool AxisPointUnder(float pixelX, float pixelY, int axis, float& out) const;

    // The box at the press and the pressed point of the arrow's axis: every step starts again from the
    // press, so no step feeds on the ones before it. Not following when the press saw the axis end-on.
    Vector m_vStartMins;
    Vector m_vStartMaxs;
    float m_fPressedAlong = 0.0f;
    bool m_bFollowing = false;
};
