#pragma once

class EditorDriver;

// What the screen shows after each change, the keys and the mouse going through the X server as a user's
// do. Each scenario's map, imported into the start-up screen's new map, is screen.map: a brush from
// (32, 32, -32) to (96, 96, 32), a light at (-64, -64, 0) and another at (-64, 64, 0).

// The status line's selection panel after each change, noted "status <text>" once the views are drawn
// and still: the brush clicked in the top view, Escape; the first light clicked and the second added with
// Ctrl; the first light clicked, Delete, Ctrl+Z, Ctrl+Y; the brush clicked, the vertex tool's button, a
// top corner of the brush dragged one grid step up in the front view, Enter.
void StatusLineAfterEveryChange(EditorDriver& driver);

// The brush of the imported map clicked (a step in its history), then Файл > Закрыть twice: the imported
// map, then the start-up screen's new map behind it. After the click and after each close, notes the counts
// panel and the history panel: "counts <text>" and "history <entries, '|' between them> / <done> /
// <undone>".
void ClosedMapLeavesNoTrace(EditorDriver& driver);

// The brush clicked in the top view, the vertex tool's button, Ctrl+Z (the click undone), Ctrl+Y: after
// each of the last three, once the views are drawn and still, notes "selected N", "handles N" (the
// brush's top corners above which the 3D view shows a vertex handle's blue z bar) and "box yes|no".
void VertexHandlesFollowUndo(EditorDriver& driver);

// The point-entity tool's button, then its marker (at the origin before) dragged in the front view from
// (0, 0, 32) up to (0, 0, 96) with the pointer staying there; once the views are drawn and still, notes
// "side view marker at z 96: yes|no" and "side view marker at z 0: yes|no" from the side view's pixels.
void PointMarkerReachesEveryView(EditorDriver& driver);

// The point-entity tool's button, "light" chosen in the object list with clicks, the marker put at
// (-128, -128) with a click in the top view, Enter; the brush tool's button, a box drawn in the top view,
// Enter; Ctrl+Z, Ctrl+Y; the point-entity tool's button again. Notes "made <class>" after the first Enter,
// "object list <entry>" once the brush tool is chosen, "brushes N faces F" after the second Enter, Ctrl+Z
// and Ctrl+Y, then "point list <entry>" and "tool class <class>". Saves before.tqm (before the box),
// made.tqm, undone.tqm and redone.tqm in the program folder.
void BrushToolAfterAPointClass(EditorDriver& driver);

// The first light, then the brush, clicked in the top view, then the buttons of the point-entity, brush
// and select tools in turn; after the click and after each switch, once the views are drawn and still,
// notes "<what> <when> selected N box yes|no front yes|no side yes|no": the selection's count, whether the
// box gizmo (and with it the 3D gizmo's arrows) shows, and whether the front and the side view show its
// corner handles around the object.
void SelectionShownAfterToolSwitches(EditorDriver& driver);

// The first light clicked in the top view and its box's middle dragged 64 units down in the front view,
// then Ctrl+Z and Ctrl+Y; after each, once the views are drawn and still, notes "<when> light z Z box at z
// 0 front yes|no side yes|no box at z -64 front yes|no side yes|no": the light's height and whether the
// front and the side view show the box gizmo's corner handles around it at each height.
void PointEntityMoveUndone(EditorDriver& driver);
