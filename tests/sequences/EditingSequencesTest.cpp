// Sequences of the editor's commands on real maps, checked after every command (tests/sequences/
// SequenceRunner.h): the regression table runs in every test run; the random search runs when
// scripts/sequences.sh asks for it.
#include "tests/sequences/SequenceRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
struct SequenceCase
{
    const char* name;
    SequenceRunner::StartMap start;
    const char* steps;
};

// Sequences that once broke an invariant, shrunk, and sequences that cover each command once.
const SequenceCase REGRESSIONS[] = {
    {"every plain command once", SequenceRunner::SMALL_MAP,
     "select 3; move 7; resize 1; flip 2; clip 0; select 0; add 4; brush 5; "
     "delete 0; undo 0; redo 0; select 5; save 0; reopen 0; cutpaste 0"},
    {"grouped brushes saved and opened again", SequenceRunner::SMALL_MAP,
     "select 0; add 4; group 0; reopen 0; ungroup 0; reopen 0"},
    // The point-entity tool's list and the primitives' kept one choice between them: a class chosen for the
    // one left the brush tool another primitive or none.
    {"brushes after point classes were chosen", SequenceRunner::SMALL_MAP,
     "entityclass 10; brush 5; entityclass 11; brush 6; undo 0; redo 0"},
    // Groups took new colours at every opening, so a map saved, opened and saved again changed.
    {"a placed entity saved and opened again", SequenceRunner::SMALL_MAP, "entity 9; reopen 0"},
    // Undo of a clip put the cut brush last in the map, so the map saved other bytes than before the clip.
    {"a brush clipped and the clip undone", SequenceRunner::SMALL_MAP, "add 93; clip 144"},
    {"another brush clipped, the clip undone and redone", SequenceRunner::SMALL_MAP,
     "add 246; clip 58; undo 0; redo 0"},
    // The clip tool hid the selected group for its preview and left it hidden, a flag the map stores.
    {"a group clipped after a deletion beside terrain", SequenceRunner::SMALL_MAP,
     "terrain 208; add 64; brush 47; add 122; delete 215; add 3; clip 193"},
    {"copy and paste into a map of the same game", SequenceRunner::REAL_SHAPE_MAP,
     "select 2; add 40; add 61; pasteother 0; move 3; undo 0"},
    // The thickness dialog stayed the active window once closed, so the keys after a hollow went nowhere.
    {"a grouped brush made hollow and the hollow undone", SequenceRunner::SMALL_MAP, "select 120; hollow 75"},
    // A copy left out keys of empty value, so an entity of a class the other game lacks lost them.
    {"a point entity pasted into the other game's map", SequenceRunner::SMALL_MAP,
     "select 250; pasteother 237"},
    {"an added entity pasted into the other game's map", SequenceRunner::SMALL_MAP, "add 151; pasteother 27"},
    // Deleting every brush of an entity left it emptied, a point entity that saving gave an origin key undo
    // kept; cut and paste in place left it beside the pasted one.
    {"every brush of an entity cut, the cut undone", SequenceRunner::SMALL_MAP,
     "entity 27; select 230; cut 105"},
    {"a new brush's entity cut, the cut undone", SequenceRunner::SMALL_MAP, "brush 95; select 70; cut 78"},
    {"an added brush deleted, the deletion undone", SequenceRunner::SMALL_MAP, "add 216; delete 60"},
    {"a brush entity's brush deleted, the deletion undone", SequenceRunner::SMALL_MAP,
     "select 162; delete 184"},
    {"a brush entity's only brush cut and pasted in place", SequenceRunner::SMALL_MAP,
     "select 126; cutpaste 83"},
    // The clip tool keeping one side took all of a brush entity's brushes and left the entity, which saving
    // gave an origin key its undo kept.
    {"a brush and a brush entity's brush clipped keeping one side", SequenceRunner::SMALL_MAP,
     "select 172; add 212; clipside 160"},
    {"two objects of the other map clipped keeping one side", SequenceRunner::REAL_SHAPE_MAP,
     "add 55; add 91; clipside 66"},
    // The box gizmo moved and resized terrain without a history entry, so its undo left the terrain moved.
    {"terrain moved with a brush and the move undone", SequenceRunner::SMALL_MAP,
     "select 206; add 167; move 154"},
    {"terrain resized with an entity and a brush", SequenceRunner::SMALL_MAP,
     "entity 253; terrain 97; add 75; add 247; resize 252"},
    {"drawn terrain moved", SequenceRunner::SMALL_MAP, "terrain 170; terrain 248; select 30; move 176"},
    {"a selection moved after an entity was placed", SequenceRunner::SMALL_MAP,
     "entity 107; select 119; move 168"},
    {"terrain resized", SequenceRunner::SMALL_MAP, "select 26; resize 48"},
    {"a brush turned with the box, its vertex moved and terrain raised and lowered",
     SequenceRunner::SMALL_MAP,
     "select 3; rotate 4; rotate 5; undo 0; redo 0; vertex 0; select 100; vertex 7; stroke 0; stroke 101; "
     "reopen 0; undo 0"},
    {"an entity's class and keys edited, the map's keys, the current texture", SequenceRunner::SMALL_MAP,
     "select 250; class 0; key 0; key 4; escape 0; key 3; key 1; class 1; select 3; texture 0; reopen 0"},
    {"a copy pasted into open maps of both games, twice", SequenceRunner::SMALL_MAP,
     "select 250; add 3; pasteopen 0; pasteopen 1; select 3; pasteopen 2; undo 0; pasteopen 3"},
    // Terrain alone goes on no clipboard: the paste brought what the copy before it had put there.
    {"terrain selected after a copy and pasted into an open map", SequenceRunner::SMALL_MAP,
     "add 232; copy 34; select 107; pasteopen 233"},
    // A brush cut from an entity that keeps others comes back as an entity of its own, with the class and
    // keys: the runner took that for a second entity the paste made up.
    {"one of a door's brushes cut and pasted in place", SequenceRunner::SMALL_MAP, "add 244; cutpaste 132"},
    // A cut of terrain alone leaves the clipboard as it was, so the paste brought the brush cut before:
    // the runner took that for a brush the paste made up.
    {"terrain cut and pasted after a grouped brush was cut", SequenceRunner::SMALL_MAP,
     "add 30; cut 229; select 151; cutpaste 247"},
    // The box gizmo's resize and a flip left the faces' planes where they stood, so a paste, made from the
    // polygons, gave a brush of other planes than the one cut.
    {"a brush entity's brush resized, cut and pasted in place", SequenceRunner::SMALL_MAP,
     "add 180; resize 100; cutpaste 191"},
    {"a brush resized after an entity was placed, cut and pasted", SequenceRunner::SMALL_MAP,
     "entity 168; add 105; resize 234; cutpaste 80"},
    // Drawing a brush left the brush before it flagged selected though no longer listed, so a cut took its
    // entity away as emptied and gave the brush to the world.
    {"a door's brush cut after a brush was drawn beside a wall's", SequenceRunner::SMALL_MAP,
     "select 144; brush 37; add 42; cutpaste 50"},
    {"a brush flipped, cut and pasted in place", SequenceRunner::SMALL_MAP,
     "select 47; flip 85; cutpaste 126"},
    // Drawing a brush emptied the selection and left its objects marked, shown selected: a copy passed the
    // marked brush entity by.
    {"a brush entity selected, a brush drawn, pasted into the other game's map", SequenceRunner::SMALL_MAP,
     "add 245; brush 251; select 250; pasteother 77"},
    // Terrain alone copies nothing: the paste gives what the clipboard kept from the copy before.
    {"terrain copied after an entity, pasted into the other game's map", SequenceRunner::SMALL_MAP,
     "add 70; pasteother 206; select 53; pasteother 83"},
    // Hollowing or carving a brush entity's brushes put the walls and pieces in the world and left the
    // entity empty, a point entity that saving gave an origin key undo kept.
    {"a brush entity's brushes made hollow and the hollow undone", SequenceRunner::SMALL_MAP,
     "add 135; hollow 73"},
    {"a new brush's entity pasted over itself and carved out", SequenceRunner::SMALL_MAP,
     "brush 239; select 231; copy 46; paste 55; carve 226"},
    // Ungrouping a brush entity's brush with another object took every brush out of the entity, while the
    // file still wrote them in it: the reopened map had them back in the entity and out of the new group.
    {"a brush entity ungrouped with a brush, grouped and reopened", SequenceRunner::SMALL_MAP,
     "add 8; add 162; ungroup 40; group 46; reopen 108"},
    // Tying to an entity once emptied the history; now a step, it is undone and redone with the rest.
    {"brushes moved, tied to an entity, moved and undone", SequenceRunner::SMALL_MAP,
     "select 5; move 7; add 6; tie 0; move 11; undo 0; redo 0; undo 0"},
    // Tying a selection without a world brush ungrouped and recoloured it before it found nothing to take.
    {"terrain and entities tied to an entity", SequenceRunner::SMALL_MAP,
     "terrain 79; select 196; delete 26; add 132; add 251; tie 5"},
    // After the stroke the copy found nothing the clipboard carries, so the clipboard kept the earlier copy
    // and the paste into the open map brought that, as it should.
    {"a paste into the other game's map, a stroke, a paste into an open map", SequenceRunner::SMALL_MAP,
     "add 0; pasteother 119; stroke 76; pasteopen 8"},
    // Closing the properties window coloured an entity's brushes as its class though the class had not
    // changed: the map changed without "*".
    {"a brush entity's properties shown and closed", SequenceRunner::SMALL_MAP, "add 36; class 216"},
    {"a selected brush's entity shown in the properties window", SequenceRunner::SMALL_MAP,
     "select 9; class 232"},
    // A new brush entity's brushes took a colour of the document, and the properties window gave them the
    // class's when it wrote the entity back at the next selection, which undo left.
    {"a brush tied to an entity, another added", SequenceRunner::SMALL_MAP, "add 59; tie 35; add 54"},
    // Tying without a default class: the class asked for in the properties window, or the window closed
    // without one, which leaves the map as it was.
    {"brushes tied to an entity of a class chosen in the window", SequenceRunner::SMALL_MAP,
     "select 5; add 6; tieclass 1; move 11; undo 0; undo 0; redo 0; tieclass 0; select 0; tieclass 2"},
    // A terrain alone cannot be tied: no window opens, and the runner's answer to it waited for none.
    {"a terrain stroke tied without a default class", SequenceRunner::SMALL_MAP, "stroke 412; tieclass 85"},
    {"a brush tied to an entity and cut", SequenceRunner::SMALL_MAP, "select 255; tie 30; cut 45"},
    {"a brush given to the world, tied to an entity and cut", SequenceRunner::REAL_SHAPE_MAP,
     "add 11; toworld 92; tie 138; cut 197"},
    // The properties window the new entity opens took the keys after it, undo among them.
    {"a brush tied to an entity and moved", SequenceRunner::SMALL_MAP, "add 149; tie 132; move 136"},
    {"a brush tied to an entity beside terrain and turned", SequenceRunner::SMALL_MAP,
     "terrain 96; select 204; tie 130; rotate 150"},
    // A wall's plane came out with -0 where the same plane read from the clipboard's points has +0, so a
    // cut and paste in place gave walls whose planes compared unequal.
    {"a group's brushes made hollow, a wall cut and pasted in place", SequenceRunner::SMALL_MAP,
     "select 165; hollow 156; add 82; cutpaste 15"},
    // Redo of a paste made the outer of two nested groups before the inner one and left it first in the
    // list, so the saved map swapped the two groups' indices.
    {"a brush entity and a group grouped, cut and pasted in place", SequenceRunner::SMALL_MAP,
     "select 244; delete 68; select 163; add 49; group 222; cutpaste 252"},
    // A slanted face of a clipped door came back with its normal a hair on the other side of zero, which
    // the object lines showed as -0.000 against 0.000.
    {"a door's brush clipped, cut and pasted in place", SequenceRunner::SMALL_MAP,
     "add 28; clip 202; select 118; cutpaste 221"},
    // A selected entity's brushes carved one another; its pieces, not listed in the selection, were cut
    // loose into the world when the cut took the entity.
    {"an entity of an unknown class carved by its own brushes, cut and pasted in place",
     SequenceRunner::REAL_SHAPE_MAP, "add 6; carve 172; cutpaste 244"},
    // The properties window a tie left open wrote the light's old origin back when the drag that moved it
    // ended: the light stayed, and redo of the move moved it.
    {"a light dragged while the properties window shows it", SequenceRunner::SMALL_MAP,
     "add 40; entity 7; clip 244; add 88; entity 11; tie 39; select 103; move 147"},
    // A carved piece's slanted plane, made again from the clipboard's points, printed its distance rounded
    // the other way in the last place.
    {"a slanted brush carved, its pieces cut and pasted in place", SequenceRunner::REAL_SHAPE_MAP,
     "select 212; carve 36; cutpaste 80"},
    // A thin carved piece's slanted face, written as whole-number points within a thousandth of its plane,
    // came back turned by less than the normal's shown places, which moved its distance from the origin.
    {"a thin piece carved off a slanted brush, cut and pasted in place", SequenceRunner::REAL_SHAPE_MAP,
     "add 152; carve 132; cutpaste 139"},
    // Textures of the pack picked in the textures browser and applied, undone and redone, cut and pasted,
    // saved and opened again, pasted into the other game's map; the browser left open, a texture marked in
    // it, while the map is closed and opened again.
    {"textures picked in the browser and applied", SequenceRunner::SMALL_MAP,
     "select 3; texture 1; undo 0; redo 0; cutpaste 0; select 3; texture 6; reopen 0; texture 7; reopen 0; "
     "select 3; texture 10; pasteother 1; undo 0"},
    // Terrain never goes to the clipboard: a cut leaves it in its group and the paste brings the rest of
    // the group back as a new one, which the runner took for a group that lost its terrain.
    {"terrain grouped with a light, cut and pasted in place", SequenceRunner::SMALL_MAP,
     "terrain 3; select 229; add 236; group 245; cutpaste 239"},
    // The properties window a tie left open wrote a start point's old origin back when undo or redo of its
    // resize reloaded it: a second undo after a redo left it where the resize put it.
    {"a start point resized while a tied entity's properties window stays open", SequenceRunner::SMALL_MAP,
     "entity 232; select 75; add 56; cutpaste 234; select 197; tie 235; add 216; select 43; resize 254"},
    // A placed start point took its "origin" key at the first save and its "angles" after it when turned;
    // redo of its placing brought it back without the key, so the turn's key came first and the map saved
    // its keys in another order.
    {"a placed entity turned after a script", SequenceRunner::SMALL_MAP,
     "entity 187; script 95; turnentity 250"},
    // The face window's fields and buttons, the keys page's renaming and removal, a script, a point entity
    // turned, an undo while the properties window shows an entity followed by a right click and Delete.
    {"the face window, the keys page, a script, an entity turned, an undo under the properties window",
     SequenceRunner::SMALL_MAP,
     "select 3; face 0; face 20; face 5; face 22; select 250; keys 2; keys 1; script 5; turnentity 1; "
     "select 250; windowundo 0"},
    // A turned start point's angles typed into its properties window, after its turn and after the undo and
    // redo of the typing.
    {"a start point turned, then its angles typed", SequenceRunner::SMALL_MAP,
     "turnentity 1; angles 10; angles 200; undo 0; redo 0; angles 31"},
    // A key the entity's class defines, removed or renamed on the keys page, came back at the next opening,
    // so the reopened map saved one key more.
    {"a key of the class removed, then the map opened again", SequenceRunner::SMALL_MAP,
     "select 142; keys 94; reopen 240"},
    {"a key of the class renamed, then the map opened again", SequenceRunner::SMALL_MAP,
     "add 226; keys 252; reopen 72"},
    // A point entity's origin key renamed on the keys page: saving wrote the place into a new "origin" key
    // after the others, and after the turn's redo after the "angles" key the turn added.
    {"a point entity's origin key renamed, then the entity turned", SequenceRunner::SMALL_MAP,
     "add 177; keys 16; turnentity 254"},
    // The face window left open: a box drawn over brushes listed them whole, a click then listed a face of
    // one of them beside it, and Delete read that face after its brush had freed it.
    {"a brush listed with one of its faces by the open face window, then deleted", SequenceRunner::SMALL_MAP,
     "select 0; face 0; add 231; vertex 224; add 209; windowundo 179"},
    // The terrain tool lists the face it edits; undo of the terrain's drawing took the terrain away but left
    // the face listed, and the status bar read it after the undo.
    {"terrain drawn, a stroke on its face, every step undone", SequenceRunner::SMALL_MAP,
     "terrain 182; stroke 245"},
    // A turn of a start point with an object the gizmo leaves as it is: the step changes the map through
    // its second action.
    {"a start point turned with another object selected", SequenceRunner::SMALL_MAP,
     "select 44; add 52; turnentity 139"},
    // The texture tool took an entity out of the selection but left it drawn selected; the next click on
    // another object left it so.
    {"an entity selected when the face window opened, then another copied to the other game",
     SequenceRunner::SMALL_MAP, "add 68; select 16; face 1; select 141; pasteother 141"},
    // The face window left open lists a brush's faces in the selection and a click adds an entity; grouping
    // took the faces into the group, and its undo freed the group they still pointed at.
    {"faces the open face window lists grouped with an entity", SequenceRunner::SMALL_MAP,
     "select 0; face 0; add 231; group 0"},
    // Cloning with Space added the copies and moved the originals without a history entry, so undo left the
    // copies and lost the move.
    {"a brush moved, then cloned with Space", SequenceRunner::SMALL_MAP,
     "select 3; move 7; select 5; clone 1"},
    // Commands of every view and window: clones, moves, resizes and turns in the side views, the grid step,
    // the select bar's toggles, hiding and showing, a jump in the history list, Save As, the .map export
    // imported again.
    {"the side views, the grid, the toggles, hiding, the history list, Save As and the export",
     SequenceRunner::SMALL_MAP,
     "select 5; sidemove 3; sidemove 6; sideresize 1; sideresize 2; siderotate 3; siderotate 4; grid 1; "
     "move 7; grid 0; grid 0; move 3; toggle 1; rotate 5; toggle 0; select 3; move 2; hide 0; hide 2; "
     "select 5; hide 1; hide 2; jump 1; jump 5; saveas 0; export 0; undo 0; undo 0; redo 0; reopen 0"},
    {"the replace window, the map's properties, the clip tool's sides, a vertex merge, the terrain editor",
     SequenceRunner::SMALL_MAP,
     "select 5; texture 1; replace 2; replace 3; mapprops 0; mapprops 3; select 5; clipside 0; select 3; "
     "clipside 1; select 5; vertexmerge 0; select 5; vertexmerge 9; terrainedit 0; terrainedit 2; "
     "terrainedit 3; terrainedit 6; terrainedit 4; undo 0; undo 0; redo 0"},
    // A key added on the keys page keeps its name "Новый ключ"; the copy left a name of two words out, so a
    // paste into another map lost the key.
    {"a key of two words pasted into another map", SequenceRunner::SMALL_MAP,
     "add 15; key 93; key 105; pasteother 26"},
    // With groups ignored, a brush of a group cut and pasted comes back in a group of its own, the rest of
    // the group staying; the toggle carried over from the sequence before hid this from its replay.
    {"a brush cut from its group with groups ignored", SequenceRunner::SMALL_MAP,
     "toggle 98; terrain 61; add 243; cutpaste 14"},
    // Карта > Свойства... with the window left open on an entity ran the map's keys in that window without
    // making it modal, and the runner waited for a modal window that never came.
    {"the map's properties over the window left open on an entity", SequenceRunner::SMALL_MAP,
     "add 88; windowundo 68; mapprops 25"},
    {"the 3D gizmo's arrows and rings, a face picked in the 3D view and copied on, the scale window, shear",
     SequenceRunner::SMALL_MAP,
     "select 5; move3d 0; move3d 5; move3d 10; move3d 50; resize3d 0; resize3d 5; resize3d 10; resize3d 62; "
     "select 5; face3d 0; select 5; face3d 7; select 5; vertexscale 0; select 5; vertexscale 13; undo 0; "
     "redo 0; select 5; shear 0; shear 4; select 3; shear 2; rotate 3; select 5; rotate3d 0; rotate3d 5; "
     "rotate3d 10; rotate3d 13; rotate3d 30; undo 0"},
    // The terrain tool's click picked the patch's side, and the conversion made two flat brushes of that
    // side, which the export wrote and the import left out: the terrain was lost.
    {"terrain picked by its side made into brushes and exported", SequenceRunner::SMALL_MAP,
     "terrain 107; terrainedit 85; export 239"},
    // The same found by the search, whose aimed terrain tool clicks the newest patch's edge: the two flat
    // brushes showed at once.
    {"terrain clicked on its edge made into brushes and exported", SequenceRunner::SMALL_MAP,
     "terrainedit 508; export 0"},
    // Two corners of a brush dragged until two of its flat faces lay in one plane: the brush kept both, the
    // export wrote both and the import kept one (the compilers refuse such a brush).
    {"two vertex drags leaving two faces of a brush in one plane, exported", SequenceRunner::SMALL_MAP,
     "select 128; vertex 34; vertex 154; export 188"},
    // A corner that two faces store with zeros of other signs, as a hollow's walls have: the vertex step gave
    // every face the sign its handle took from the first face, a change the step did not record, so its undo
    // left those bytes changed.
    {"a vertex step after a hollow, undone", SequenceRunner::SMALL_MAP,
     "terrainedit 53; add 111; hollow 10; select 194; vertex 200"},
    // A rotated brush's corner merged onto its neighbour until a face was a line: the face kept no plane, the
    // export wrote two of its corners that coincide and the import dropped it.
    {"a vertex merge leaving a face of a rotated brush a line, exported", SequenceRunner::SMALL_MAP,
     "add 479; rotate3d 222; vertexmerge 254; export 102"},
    // A merged corner where five planes meet, made hollow: a thin wall's polygons were cut by planes whose
    // own faces came to nothing and from planes written other than those they were cut from, so a paste
    // built corners that split or joined differently.
    {"a brush's corners merged, made hollow, a thin wall cut and pasted in place",
     SequenceRunner::REAL_SHAPE_MAP, "add 106; vertexmerge 236; hollow 426; add 370; cutpaste 32"},
    // A class chosen in the window for a group known only by its "classname" key kept that key beside the
    // bound class: the copy wrote one class name and the saved map the other.
    {"a class chosen for an entity known only by its class key, pasted into an open map",
     SequenceRunner::REAL_SHAPE_MAP, "terrain 488; class 207; pasteopen 108"},
    // A light placed off the grid took, when pasted (or opened again), a box as wide as its reach, whose
    // middle no longer held the last bits of its place; the origin key was written again from that middle,
    // so the pasted light stood a rounding away from the copied one.
    {"a light placed off the grid, pasted into another open map", SequenceRunner::SMALL_MAP,
     "entityclass 315; add 5; pasteopen 60"},
    // A hollow undone, then another brush selected with a click before Ctrl+Y under the properties window:
    // the click's selection entry dropped the hollow from the redo list, so Ctrl+Y had nothing to redo, and
    // the map was held against the state the dropped hollow had left.
    {"a hollow undone, another brush selected, then Ctrl+Y under the properties window",
     SequenceRunner::SMALL_MAP, "vertexscale 267; hollow 236; undo 0; windowundo 394"},
    // A brush drawn shorter than a coarse grid's step snaps to a flat box: Enter says "Область пуста!" and
    // makes nothing, which the brush command took for a creation that went wrong.
    {"a brush drawn shorter than the grid's step", SequenceRunner::SMALL_MAP, "grid 141; brush 342"},
    // A group clipped twice along the same line: the second plane lay a rounding off the first clip's
    // faces, each cut the other's polygon to a sliver that came to nothing, and the brushes were left
    // open on that side; the export wrote them so and the import dropped them.
    {"a group clipped twice along the same line, exported", SequenceRunner::REAL_SHAPE_MAP,
     "clip 293; clip 192; export 226"},
    // Closing the face window took the mark off an entity selected while it was open, though the selection
    // still held it: the entity showed unselected, yet a copy took it to another map.
    {"an entity selected under the face window, copied into the other game's map", SequenceRunner::SMALL_MAP,
     "add 5; entity 270; cut 319; face3d 473; select 383; pasteother 479"},
    // Undo of an entity's move put it back by its box's middle and left the origin key the save after the
    // move had written: the next save wrote that middle, a rounding off the key saved before the move.
    {"an entity moved, turned and stretched among other objects, all undone", SequenceRunner::SMALL_MAP,
     "keys 413; add 349; rotate 443; resize3d 24; move 354"},
    {"a placed entity opened again, then cloned a grid step aside", SequenceRunner::SMALL_MAP,
     "entityclass 379; reopen 22; carve 494"},
    // A key edit kept the entity's origin key as its box's middle, not as a save writes it: an entity off the
    // grid, its middle a rounding off its key, came back from a redo of the edit at that middle, and the
    // next save wrote a place a rounding off the one the save before the undo had written.
    {"an entity turned off the grid, its angles typed, undone and redone", SequenceRunner::SMALL_MAP,
     "vertexmerge 362; entityclass 427; rotate3d 447; rotate3d 132; angles 283"},
    // Redoing a clip of a brush entity's brushes took them out of the selection but left the entity listed
    // there on its own: nothing showed selected, yet a copy carried the entity whole to another map.
    {"a brush entity clipped, undone and redone, copied into a new map", SequenceRunner::REAL_SHAPE_MAP,
     "clip 327; pasteother 44"},
};

// The longest a finding's shrinking goes on when no time bounds the run.
constexpr double SHRINK_SECONDS = 600.0;

std::string Environment(const char* name)
{
    const char* value = getenv(name);
    return value ? value : "";
}

std::string Row(const char* name, SequenceRunner::StartMap start, const EditingSequence& sequence)
{
    return std::string("{\"") + name +
           "\", SequenceRunner::" + (start == SequenceRunner::SMALL_MAP ? "SMALL_MAP" : "REAL_SHAPE_MAP") +
           ",\n \"" + SequenceText(sequence) + "\"},";
}
} // namespace

class EditingSequenceTable : public SequenceRunner, public testing::WithParamInterface<SequenceCase>
{
};

TEST_P(EditingSequenceTable, KeepsEveryInvariant)
{
    const SequenceCase& row = GetParam();
    // A known sequence replayed checks the map, not the clock: a loaded machine makes any command slow.
    // Slowness is the random search's finding and the benchmarks' figure.
    skipped.insert("slow");
    const SequenceFinding found = Run(row.start, ParseSequence(row.steps));
    EXPECT_EQ(found.kind, "") << "after step " << found.step << ": " << found.detail;
}

INSTANTIATE_TEST_SUITE_P(Regressions, EditingSequenceTable, testing::ValuesIn(REGRESSIONS),
                         [](const testing::TestParamInfo<SequenceCase>& info)
                         {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Random sequences for QTE_SEQUENCE_SECONDS seconds or QTE_SEQUENCE_SEEDS seeds, from QTE_SEQUENCE_SEED
// on (else from the time); QTE_SEQUENCE_SKIP lists commands and finding kinds left out (comma between);
// QTE_SEQUENCE_REPLAY="<start> <steps>" runs one sequence. Each finding is printed with its seed and
// shrunk to a row of the regression table. Without any of these the case does nothing.
class EditingSequenceSearch : public SequenceRunner
{
};

TEST_F(EditingSequenceSearch, RandomSequencesKeepEveryInvariant)
{
    const std::string seconds = Environment("QTE_SEQUENCE_SECONDS");
    const std::string seeds = Environment("QTE_SEQUENCE_SEEDS");
    const std::string replay = Environment("QTE_SEQUENCE_REPLAY");
    if (seconds.empty() && seeds.empty() && replay.empty())
        GTEST_SKIP() << "no search asked for (QTE_SEQUENCE_SECONDS, QTE_SEQUENCE_SEEDS, QTE_SEQUENCE_REPLAY)";
    std::istringstream skips(Environment("QTE_SEQUENCE_SKIP"));
    for (std::string name; std::getline(skips, name, ',');)
        if (!name.empty())
            skipped.insert(name);

    if (!replay.empty())
    {
        const auto start = static_cast<StartMap>(atoi(replay.c_str()) == 1);
        const EditingSequence sequence = ParseSequence(replay.substr(replay.find(' ') + 1));
        const SequenceFinding found = Run(start, sequence);
        EXPECT_EQ(found.kind, "") << "after step " << found.step << ": " << found.detail;
        printf("sequences: how each command acted:\n%s", UsesText().c_str());
        if (!found.kind.empty())
            printf("shrunk: %s\n",
                   SequenceText(Shrink(start, sequence, found, SHRINK_SECONDS).sequence).c_str());
        return;
    }

    const std::string firstSeed = Environment("QTE_SEQUENCE_SEED");
    uint32_t seed = firstSeed.empty() ? static_cast<uint32_t>(time(nullptr))
                                      : static_cast<uint32_t>(std::stoul(firstSeed));
    const int seedCount = seeds.empty() ? -1 : std::stoi(seeds);
    const double limit = seconds.empty() ? 1e9 : std::stod(seconds);
    // A finding's shrinking takes at most a quarter of a timed run: the rest goes on searching.
    const double shrinkSeconds = seconds.empty() ? SHRINK_SECONDS : limit / 4;
    const size_t length = 24;
    const auto begun = std::chrono::steady_clock::now();
    int run = 0;
    int findings = 0;
    // The search's own sequences, not the shrinker's replays of them.
    int wholeHistoriesChecked = 0;
    printf("sequences: first seed %u (QTE_SEQUENCE_SEED=%u repeats this run)\n", seed, seed);
    for (; seedCount < 0 || run < seedCount; ++run, ++seed)
    {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count() >= limit)
            break;
        // One sequence in eight starts from the real-shaped map, which costs more to check.
        const StartMap start = seed % 8 == 7 ? REAL_SHAPE_MAP : SMALL_MAP;
        const EditingSequence sequence = Random(seed, length);
        printf("sequence seed %u: %d %s\n", seed, start, SequenceText(sequence).c_str());
        fflush(stdout);
        const SequenceFinding found = Run(start, sequence);
        if (found.kind.empty())
        {
            wholeHistoriesChecked += wholeHistoryChecked;
            continue;
        }
        ++findings;
        const ShrunkFinding shrunk = Shrink(start, sequence, found, shrinkSeconds);
        printf("FINDING seed %u: %s after step %zu: %s%s\n  shrunk (QTE_SEQUENCE_REPLAY=\"%d %s\"):\n  %s\n",
               seed, found.kind.c_str(), shrunk.finding.step, shrunk.finding.detail.c_str(),
               shrunk.seenAgain ? "" : " (not seen again when run once more: cut after its step, unshrunk)",
               start, SequenceText(shrunk.sequence).c_str(),
               Row(found.kind.c_str(), start, shrunk.sequence).c_str());
        fflush(stdout);
        ADD_FAILURE() << "seed " << seed << ": " << found.kind << ": " << found.detail;
    }
    printf("sequences: %d run, %d findings, %d runs ended with a history of entries checked whole, slowest "
           "command %s: %.2f s of processor time, %.2f s on the clock (bound %.2f s)\n",
           run, findings, wholeHistoriesChecked, slowest.command.c_str(), slowest.time.processor,
           slowest.time.wall, CommandSecondsBound());
    printf("sequences: how often each command acted, the least first, and why it did not:\n%s",
           UsesText().c_str());
}
