#pragma once

class QPixmap;

// The 16 x 16 pictures of the script editor's completion rows, on a transparent ground: a section (a
// table of names) and a function or constructor.
QPixmap QTE_ScriptSectionIcon();
QPixmap QTE_ScriptFunctionIcon();
