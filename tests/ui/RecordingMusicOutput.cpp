/*
 * Records every call to the about window's music output under one mutex, so it can be called from
 * any thread while the test reads. Start stores the tune's bytes as a string and answers
 * m_bStarts, which FailStarts switches off. Calls and Tunes return copies.
 */
#include "tests/ui/RecordingMusicOutput.h"

bool RecordingMusicOutput::Start(std::vector<uint8_t> tune)
{
    std::lock_guard lock(m_lock);
    m_calls.push_back("start");
    m_tunes.emplace_back(tune.begin(), tune.end());
    return m_bStarts;
}

void RecordingMusicOutput::Stop()
{
    std::lock_guard lock(m_lock);
    m_calls.push_back("stop");
}

std::vector<std::string> RecordingMusicOutput::Calls() const
{
    std::lock_guard lock(m_lock);
    return m_calls;
}

std::vector<std::string> RecordingMusicOutput::Tunes() const
{
    std::lock_guard lock(m_lock);
    return m_tunes;
}

void RecordingMusicOutput::FailStarts()
{
    std::lock_guard lock(m_lock);
    m_bStarts = false;
}
