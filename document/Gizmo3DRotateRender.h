#pragma once

#include "document/Gizmo3D.h"

// The box's rotate mode: three rings around the box centre, as large as half the box's diagonal. Red
// lies in the XY plane and turns about z, green in the YZ plane about x, blue in the XZ plane about y.
// Dragging a ring turns the selection by as many degrees as the motion is long, backwards when the
// motion goes left; the box keeps its shape.
class QTE_3DGRotateRender : public QTE_3DGizmoRender
{
public:
    using QTE_3DGizmoRender::QTE_3DGizmoRender;

    // Depth test on, face culling off while the coloured rings draw, on again afterwards.
    void Draw() override;
    void DrawPick() override;
    void DrawPart(int part) override;
    int PartCount() override { return 3; }
    void Apply(const Vector& delta) override;

private:
    // Moves the model-view onto the box: centred, scaled to half its diagonal.
    void PlaceOnBox() const;
};

// A torus about the z axis, major radius 1 and tube radius 0.06: count quad strips around the tube, each
// over n + 1 steps around the ring. Strip i joins the middle angles of tube steps i and i + 1.
void DrawGizmoRing(int count, int n);
