#pragma once

#include <string>
#include <vector>

// Opens the maps named on the command line, in order: each argument whose extension is ".tqm" in any
// letter case, a relative one taken from the folder the editor was started in, in a window of its own
// made as the New command makes one (see QTE_OpenMap: a map already open activates its window), read by
// the TQM serializer. Other arguments are skipped; so is a path of 256 bytes or more, with a console line.
void QTE_OpenCommandLineFiles(const std::vector<std::string>& arguments);
