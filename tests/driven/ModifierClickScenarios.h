#pragma once

class EditorDriver;

// Ctrl and Shift held around clicks in the views, the keys and the mouse going through the X server as a
// user's do. The start-up screen's new map imports walls.map (a wall at x -128..-96 and one at
// 96..128); then:
// - a click on the left wall in the top view; the left Ctrl held, a click on the right wall there;
// - the right Ctrl held, a click on the right wall in the 3D view;
// - the keyboard given to the history list with a click on its empty part, then the left Ctrl held there
//   and a click on the right wall in the 3D view;
// - the left Shift held, a press on the left wall in the top view, which pans instead of picking;
// - the vertex tool's button, a click on a corner of the left wall in the top view, then the left Ctrl
//   held and a click on another of its corners.
// Notes "selected N" after each select-tool click, "captured yes|no" and "selected N" after the Shift
// press, and "vertices N" (selected vertex and edge records) after each vertex-tool click.
void CtrlAndShiftClicksThroughTheServer(EditorDriver& driver);
