/*
 * Frees SDL's per-thread storage for threads that SDL did not create.
 */
#include "platform/AudioThread.h"

#include <SDL.h>

namespace platform
{
void ReleaseAudioThreadState()
{
    SDL_TLSCleanup();
}
} // namespace platform
