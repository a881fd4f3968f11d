#pragma once

#include <functional>
#include <string>

// The updater: ends the editor, copies every file of temp_downloads over the program folder (the current
// folder), removes temp_downloads and waits for a key when a user can press one. Arguments: the editor's
// process id and its executable's path. Exit code 0 when every file was copied, 1 otherwise or after a
// wrong argument count.
int UpdaterMain(int argc, char** argv);

// Walks the folder of a pattern such as "temp_downloads/*" and its subfolders, reporting each entry with
// the pattern's folder part in front. Dot-names and symbolic links are skipped. 1 when the folder cannot be
// listed, else 0.
int UpdaterWalkTree(const char* pattern,
                    const std::function<void(const std::string& path, bool isFolder)>& callback);

// Copies one walked file from temp_downloads to the same place below the current folder, through a
// dot-named temporary beside it; a replaced file keeps its mode bits. False with the reason when it failed.
bool UpdaterCopyFile(const std::string& path, bool isFolder, std::string& failure);

// Creates every folder along a relative path, not its last component; existing or failing ones are passed
// over.
void MakeDirsForPath(const std::string& path);
