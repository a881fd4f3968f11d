#pragma once

#include <string>

class QListWidget;

// Adds the FGD file to a configuration's list of FGD files; a file listed already is refused with a box
// saying so, as reading it twice gives nothing more. False when refused.
bool QTE_AddFgdToList(QListWidget& list, const std::string& path);
