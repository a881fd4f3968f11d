#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One command of an editing sequence and the number that chooses what it acts on (an object, a place,
// a distance); commands that need none ignore it.
struct SequenceStep
{
    std::string command;
    int argument = 0;

    bool operator==(const SequenceStep&) const = default;
};

using EditingSequence = std::vector<SequenceStep>;

// "select 3; hollow 5; undo": the form the runner prints and the regression table holds.
std::string SequenceText(const EditingSequence& sequence);
EditingSequence ParseSequence(const std::string& text);

// The random numbers of one seed, the same on every build.
class SequenceRandom
{
public:
    explicit SequenceRandom(uint32_t seed) : m_State(seed * 2654435761u + 1) {}
    // In [0, bound).
    int Below(int bound);

private:
    uint64_t m_State;
};
