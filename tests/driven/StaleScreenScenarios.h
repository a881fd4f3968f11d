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
