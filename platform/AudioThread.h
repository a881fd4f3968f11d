#pragma once

namespace platform
{
// Frees what SDL keeps for the calling thread (the text of its last error). A thread that SDL did not
// create and that calls the audio layer runs this before it ends, or that memory is lost.
void ReleaseAudioThreadState();
} // namespace platform
