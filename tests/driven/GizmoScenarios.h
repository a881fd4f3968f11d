#pragma once

class EditorDriver;

// The 3D gizmo in the editor's 3D view, over a program folder holding gizmo.map: one box brush from
// (-64, -64, 0) to (64, 64, 128). The start-up screen's new map imports it; a click at its middle in the
// top view selects it; the 3D camera is placed to see the arrows at the box centre, and after
// "Режим гизмо" > "Поворот" looks down on the rings; a drag of the red ring turns the brush, which is
// saved as g1.tqm, closed and opened again. Each look saves the screen and notes
// "pixel <what> <x> <y> <screenshot>"; the brush read back is noted as "normal <x> <y> <z>" per face.
void GizmoArrowsRingsAndSave(EditorDriver& driver);
