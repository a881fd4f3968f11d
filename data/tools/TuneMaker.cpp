// qte_tunemaker: writes the about window's tune, a short Standard MIDI File (format 0, one track):
// eight bars of arpeggios, bass and a flute line over A minor, F, C and G.
//   qte_tunemaker <file>

#include "core/SafeFileWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int TICKS_PER_QUARTER = 96;
constexpr int BAR = TICKS_PER_QUARTER * 4;
constexpr uint32_t MICROSECONDS_PER_QUARTER = 600000; // 100 beats a minute

struct Event
{
    int tick;
    int order; // at one tick: note-offs before set-up before note-ons
    std::vector<uint8_t> bytes;
};

class Track
{
public:
    void Add(int tick, int order, std::vector<uint8_t> bytes)
    {
        m_events.push_back({tick, order, std::move(bytes)});
    }
    void Note(int channel, int tick, int length, int key, int velocity)
    {
        Add(tick, 2, {uint8_t(0x90 | channel), uint8_t(key), uint8_t(velocity)});
        Add(tick + length, 0, {uint8_t(0x80 | channel), uint8_t(key), 0});
    }

    // The track chunk: events in time order with variable-length deltas, ended by the end-of-track
    // event.
    std::string Chunk()
    {
        std::stable_sort(m_events.begin(), m_events.end(),
                         [](const Event& a, const Event& b)
                         { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
        std::string body;
        int last = 0;
        for (const Event& event : m_events)
        {
            AppendDelta(body, uint32_t(event.tick - last));
            last = event.tick;
            body.append(event.bytes.begin(), event.bytes.end());
        }
        AppendDelta(body, 0);
        body += std::string("\xFF\x2F\x00", 3);
        return "MTrk" + BigEndian(uint32_t(body.size()), 4) + body;
    }

    static std::string BigEndian(uint32_t value, int bytes)
    {
        std::string out;
        for (int i = bytes - 1; i >= 0; --i)
            out += char((value >> (8 * i)) & 0xFF);
        return out;
    }

private:
    static void AppendDelta(std::string& out, uint32_t value)
    {
        std::string bytes(1, char(value & 0x7F));
        while (value >>= 7)
            bytes.insert(bytes.begin(), char(0x80 | (value & 0x7F)));
        out += bytes;
    }

    std::vector<Event> m_events;
};

std::string Tune()
{
    Track track;
    track.Add(0, 1,
              {0xFF, 0x51, 0x03, uint8_t(MICROSECONDS_PER_QUARTER >> 16),
               uint8_t(MICROSECONDS_PER_QUARTER >> 8), uint8_t(MICROSECONDS_PER_QUARTER)});
    // Piano arpeggios, fingered bass, flute.
    track.Add(0, 1, {0xC0, 0});
    track.Add(0, 1, {0xC1, 33});
    track.Add(0, 1, {0xC2, 73});

    // Root, third and fifth of each bar's chord, from A minor, F, C, G twice.
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    const int melody[8][4] = {{76, 74, 72, 71}, {72, 69, 72, 74}, {76, 79, 76, 72}, {74, 71, 67, 71},
                              {69, 72, 76, 74}, {72, 77, 76, 72}, {67, 72, 76, 79}, {79, 74, 71, 74}};
    for (int bar = 0; bar < 8; ++bar)
    {
        const int* chord = chords[bar % 4];
        const int start = bar * BAR;
        const int eighth = TICKS_PER_QUARTER / 2;
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int i = 0; i < 8; ++i)
            track.Note(0, start + i * eighth, eighth, chord[pattern[i]], 70);
        track.Note(1, start, BAR / 2, chord[0] - 12, 90);
        track.Note(1, start + BAR / 2, BAR / 2, chord[0] - 12, 80);
        for (int beat = 0; beat < 4; ++beat)
            track.Note(2, start + beat * TICKS_PER_QUARTER, TICKS_PER_QUARTER - 8, melody[bar][beat], 85);
    }
    // The last chord rings for a bar.
    for (int key : chords[0])
        track.Note(0, 8 * BAR, BAR, key, 70);
    track.Note(1, 8 * BAR, BAR, chords[0][0] - 12, 90);
    track.Note(2, 8 * BAR, BAR, 81, 85);

    const std::string header = "MThd" + Track::BigEndian(6, 4) + Track::BigEndian(0, 2) +
                               Track::BigEndian(1, 2) + Track::BigEndian(TICKS_PER_QUARTER, 2);
    return header + track.Chunk();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: qte_tunemaker <file>\n");
        return 2;
    }
    const std::string tune = Tune();
    QTE_SafeFileWriter writer(argv[1]);
    if (!writer.file() || fwrite(tune.data(), 1, tune.size(), writer.file()) != tune.size() ||
        !writer.Commit())
    {
        fprintf(stderr, "qte_tunemaker: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
