#pragma once

#include "tests/support/TempDir.h"

#include <string>

// Sizes and colours of the credits scene's test pictures: an opaque red background, an opaque green
// foreground, and an 8 x 8 walker frame whose left half is opaque blue and right half fully transparent.
constexpr int CREDITS_TEST_WALKER_SIZE = 8;

// An editor sprite of `frames` such frames with the header's count adjustment.
std::string CreditsTestWalker(int frames = 2, int countAdjust = 0);

// A credits archive with the two pictures, the walker given (none when empty) and a font whose every
// glyph is a solid 6 x 10 block advancing 7 pixels.
std::string CreditsTestArchive(const std::string& walker);

// Writes credits.pak into the program folder and starts the file system again over it, so the
// archive's presence is decided anew.
void UseCreditsArchive(const TempDir& programFolder, const std::string& archive);
