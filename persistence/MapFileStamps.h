#pragma once

// What the editor last read from or wrote to each map file, so that a save can tell a file another
// program changed since.
void QTE_RememberMapFile(const char* path);
// True when the file exists and is not as the editor last read or wrote it. A file the editor never read
// or wrote, and one deleted since, count as unchanged: writing them loses nothing.
bool QTE_MapFileChangedOutside(const char* path);
