#pragma once

#include "ui/AboutMusic.h"

#include <mutex>
#include <string>
#include <vector>

// Stands in for the audio layer under the about window's music: records each start (with its tune)
// and stop, from whichever thread asks.
class RecordingMusicOutput : public QTE_AboutMusicOutput
{
public:
    bool Start(std::vector<uint8_t> tune) override;
    void Stop() override;

    std::vector<std::string> Calls() const;
    std::vector<std::string> Tunes() const;
    // Later starts fail, as a tune the layer cannot play.
    void FailStarts();

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
    std::vector<std::string> m_tunes;
    bool m_bStarts = true;
};
