/*
 * Turns editing sequences into the "command argument; ..." text and back, and draws the seeded
 * numbers that pick steps; ParseSequence reads SequenceText's output back as an equal sequence for
 * one-word commands.
 */
#include "tests/sequences/EditingSequence.h"

#include <sstream>

std::string SequenceText(const EditingSequence& sequence)
{
    std::string text;
    for (const SequenceStep& step : sequence)
    {
        if (!text.empty())
            text += "; ";
        text += step.command + " " + std::to_string(step.argument);
    }
    return text;
}

EditingSequence ParseSequence(const std::string& text)
{
    EditingSequence sequence;
    std::istringstream steps(text);
    std::string item;
    while (std::getline(steps, item, ';'))
    {
        std::istringstream words(item);
        SequenceStep step;
        // Blank items, as after a trailing ';', are skipped; a missing argument leaves 0.
        if (words >> step.command)
        {
            words >> step.argument;
            sequence.push_back(step);
        }
    }
    return sequence;
}

int SequenceRandom::Below(int bound)
{
    // A 64-bit linear congruential step; its high bits are well mixed.
    m_State = m_State * 6364136223846793005ull + 1442695040888963407ull;
    // Keeps the top 31 bits, so the cast to int stays non-negative; bound must be above zero.
    return static_cast<int>((m_State >> 33) % static_cast<uint64_t>(bound));
}
