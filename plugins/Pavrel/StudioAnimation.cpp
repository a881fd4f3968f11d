/*
 * Reads a bone channel's run-encoded frames. Find subtracts each run's total from the frame until
 * a run covers it, and takes that frame's value. Rotation and Position then choose the value after
 * it: from the same run, the run's repeated last value, or the first value of the next run.
 */
#include "plugins/Pavrel/StudioAnimation.h"

#include <cstring>

std::optional<StudioChannel::Run> StudioChannel::Find(int32_t k) const
{
    size_t offset = m_offset;
    for (;;)
    {
        // The header is two bytes, valid then total, each 0 to 255, and both must lie inside the
        // file; a frame beyond the last run walks off the end and finds nothing.
        if (offset > m_size || m_size - offset < 2)
            return std::nullopt;
        const int32_t valid = m_file[offset];
        const int32_t total = m_file[offset + 1];
        if (total > k)
        {
            Run run{offset, valid, total, k, 0.0f};
            // Frames past the valid ones take entry valid, the run's last value: with valid 3 and
            // total 5, frame 4 reads entry 3.
            const std::optional<float> first = Value(run, k < valid ? k + 1 : valid);
            if (!first)
                return std::nullopt;
            run.first = *first;
            return run;
        }
        // A run of total 0 uses up nothing and is stepped over like any other.
        k -= total;
        offset += 2 * static_cast<size_t>(1 + valid);
    }
}

std::optional<float> StudioChannel::Value(const Run& run, int32_t i) const
{
    const size_t at = run.offset + 2 * static_cast<size_t>(i);
    if (at > m_size || m_size - at < 2)
        return std::nullopt;
    int16_t value;
    memcpy(&value, m_file + at, sizeof(value));
    return static_cast<float>(value);
}

std::optional<StudioChannel::Pair> StudioChannel::Rotation(int32_t k) const
{
    const std::optional<Run> run = Find(k);
    if (!run)
        return std::nullopt;
    const int32_t at = run->k;
    std::optional<float> second = run->first;
    if (at < run->valid && at + 1 < run->valid)
        second = Value(*run, at + 2);
    else if (at + 1 >= run->total)
        second = Value(*run, run->valid + 2);
    if (!second)
        return std::nullopt;
    return Pair{run->first, *second};
}

std::optional<float> StudioChannel::Position(int32_t k, float s) const
{
    const std::optional<Run> run = Find(k);
    if (!run)
        return std::nullopt;
    const int32_t at = run->k;
    // Only these two cases blend towards a following value.
    std::optional<float> next;
    if (at < run->valid && at + 1 < run->valid)
        next = Value(*run, at + 2);
    else if (at >= run->valid && at + 1 >= run->total)
        next = Value(*run, run->valid + 2);
    else
        return run->first;
    if (!next)
        return std::nullopt;
    // Linear blend: first 10, next 20 and s 0.25 give 12.5.
    return run->first * (1.0f - s) + *next * s;
}
