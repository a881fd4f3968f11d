#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// One channel of a bone's animation: runs of 16-bit entries starting at an offset of a file, each a
// header {valid count, total count} followed by its valid values, covering total frames (the frames
// past the valid ones repeat the last value). Every read stays inside the file; a walk that would leave
// it finds no data.
class StudioChannel
{
public:
    // The channel's first run at the offset of the file's bytes.
    StudioChannel(const uint8_t* file, size_t size, size_t offset)
        : m_file(file), m_size(size), m_offset(offset)
    {
    }

    // The two values a rotation blends between at frame k: the frame's own and the next one's.
    struct Pair
    {
        float first;
        float second;
    };
    std::optional<Pair> Rotation(int32_t k) const;
    // The value a position takes at frame k with the fraction s towards frame k + 1.
    std::optional<float> Position(int32_t k, float s) const;

private:
    struct Run
    {
        size_t offset; // of its header
        int32_t valid;
        int32_t total;
        int32_t k;   // the frame within the run
        float first; // the frame's own value
    };
    // The run that holds frame k, with the frame's value.
    std::optional<Run> Find(int32_t k) const;
    // Entry i of the run: 0 its header, 1 its first value; entry valid + 2 is the next run's first value.
    std::optional<float> Value(const Run& run, int32_t i) const;

    const uint8_t* m_file;
    size_t m_size;
    size_t m_offset;
};
