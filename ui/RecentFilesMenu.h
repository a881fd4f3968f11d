#pragma once

#include <string>

class QMenu;

// Refills the recent-files submenu ("Последние файлы"): one item per recent map, newest first,
// captioned with its path, every '&' doubled so that it shows as itself and marks no accelerator.
// Choosing item i reopens entry i (QTE_OpenMRU); for a map that no longer exists the user is told so and
// asked whether to take it out of the list.
void QTE_FillRecentFilesMenu(QMenu* menu);
// For a recent map whose file is gone: says so and asks whether to take it out of the list, and does on
// yes; true then, whatever the answer. False, asking nothing, when the file is there.
bool QTE_OfferToDropMissingRecentFile(const std::string& path);
