#pragma once

// Registers the map file type with the desktop at every start: a shared-MIME package for "*.tqm" and a
// desktop entry that opens such a file with this executable, both under $XDG_DATA_HOME (by default
// ~/.local/share), then refreshes the MIME cache when its tool is installed. Silent: a folder or file
// that cannot be written is passed over.
void QTE_RegisterFileAssociation();
