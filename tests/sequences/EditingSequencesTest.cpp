// Sequences of the editor's commands on real maps, checked after every command (tests/sequences/
// SequenceRunner.h): the regression table runs in every test run; the random search runs when
// scripts/sequences.sh asks for it.
#include "tests/sequences/SequenceRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
struct SequenceCase
{
    const char* name;
    SequenceRunner::StartMap start;
    const char* steps;
};

// Sequences that once broke an invariant, shrunk, and sequences that cover each command once.
const SequenceCase REGRESSIONS[] = {
    {"every plain command once", SequenceRunner::SMALL_MAP,
     "select 3; move 7; resize 1; flip 2; clip 0; select 0; add 4; brush 5; "
     "delete 0; undo 0; redo 0; select 5; save 0; reopen 0; cutpaste 0"},
    {"grouped brushes saved and opened again", SequenceRunner::SMALL_MAP,
     "select 0; add 4; group 0; reopen 0; ungroup 0; reopen 0"},
    // Groups took new colours at every opening, so a map saved, opened and saved again changed.
    {"a placed entity saved and opened again", SequenceRunner::SMALL_MAP, "entity 9; reopen 0"},
    // Undo of a clip put the cut brush last in the map, so the map saved other bytes than before the clip.
    {"a brush clipped and the clip undone", SequenceRunner::SMALL_MAP, "add 93; clip 144"},
    {"another brush clipped, the clip undone and redone", SequenceRunner::SMALL_MAP,
     "add 246; clip 58; undo 0; redo 0"},
    {"copy and paste into a map of the same game", SequenceRunner::REAL_SHAPE_MAP,
     "select 2; add 40; add 61; pasteother 0; move 3; undo 0"},
    // The thickness dialog stayed the active window once closed, so the keys after a hollow went nowhere.
    {"a grouped brush made hollow and the hollow undone", SequenceRunner::SMALL_MAP, "select 120; hollow 75"},
    // A copy left out keys of empty value, so an entity of a class the other game lacks lost them.
    {"a point entity pasted into the other game's map", SequenceRunner::SMALL_MAP,
     "select 250; pasteother 237"},
    {"an added entity pasted into the other game's map", SequenceRunner::SMALL_MAP, "add 151; pasteother 27"},
    // Deleting every brush of an entity left it emptied, a point entity that saving gave an origin key undo
    // kept; cut and paste in place left it beside the pasted one.
    {"every brush of an entity cut, the cut undone", SequenceRunner::SMALL_MAP,
     "entity 27; select 230; cut 105"},
    {"a new brush's entity cut, the cut undone", SequenceRunner::SMALL_MAP, "brush 95; select 70; cut 78"},
    {"an added brush deleted, the deletion undone", SequenceRunner::SMALL_MAP, "add 216; delete 60"},
    {"a brush entity's brush deleted, the deletion undone", SequenceRunner::SMALL_MAP,
     "select 162; delete 184"},
    {"a brush entity's only brush cut and pasted in place", SequenceRunner::SMALL_MAP,
     "select 126; cutpaste 83"},
    // The box gizmo moved and resized terrain without a history entry, so its undo left the terrain moved.
    {"terrain moved with a brush and the move undone", SequenceRunner::SMALL_MAP,
     "select 206; add 167; move 154"},
    {"terrain resized with an entity and a brush", SequenceRunner::SMALL_MAP,
     "entity 253; terrain 97; add 75; add 247; resize 252"},
    {"drawn terrain moved", SequenceRunner::SMALL_MAP, "terrain 170; terrain 248; select 30; move 176"},
    {"a selection moved after an entity was placed", SequenceRunner::SMALL_MAP,
     "entity 107; select 119; move 168"},
    {"terrain resized", SequenceRunner::SMALL_MAP, "select 26; resize 48"},
    // Ungrouping a brush entity's brush with another object took every brush out of the entity, while the
    // file still wrote them in it: the reopened map had them back in the entity and out of the new group.
    {"a brush entity ungrouped with a brush, grouped and reopened", SequenceRunner::SMALL_MAP,
     "add 8; add 162; ungroup 40; group 46; reopen 108"},
    // Tying to an entity empties the history; the whole history starts again from the map it leaves.
    {"brushes moved, tied to an entity, moved and undone", SequenceRunner::SMALL_MAP,
     "select 5; move 7; add 6; tie 0; move 11; undo 0; redo 0; undo 0"},
    // Tying a selection without a world brush ungrouped and recoloured it before it found nothing to take.
    {"terrain and entities tied to an entity", SequenceRunner::SMALL_MAP,
     "terrain 79; select 196; delete 26; add 132; add 251; tie 5"},
};

std::string Environment(const char* name)
{
    const char* value = getenv(name);
    return value ? value : "";
}

std::string Row(const char* name, SequenceRunner::StartMap start, const EditingSequence& sequence)
{
    return std::string("{\"") + name +
           "\", SequenceRunner::" + (start == SequenceRunner::SMALL_MAP ? "SMALL_MAP" : "REAL_SHAPE_MAP") +
           ",\n \"" + SequenceText(sequence) + "\"},";
}
} // namespace

class EditingSequenceTable : public SequenceRunner, public testing::WithParamInterface<SequenceCase>
{
};

TEST_P(EditingSequenceTable, KeepsEveryInvariant)
{
    const SequenceCase& row = GetParam();
    const SequenceFinding found = Run(row.start, ParseSequence(row.steps));
    EXPECT_EQ(found.kind, "") << "after step " << found.step << ": " << found.detail;
}

INSTANTIATE_TEST_SUITE_P(Regressions, EditingSequenceTable, testing::ValuesIn(REGRESSIONS),
                         [](const testing::TestParamInfo<SequenceCase>& info)
                         {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Random sequences for QTE_SEQUENCE_SECONDS seconds or QTE_SEQUENCE_SEEDS seeds, from QTE_SEQUENCE_SEED
// on (else from the time); QTE_SEQUENCE_SKIP lists commands and finding kinds left out (comma between);
// QTE_SEQUENCE_REPLAY="<start> <steps>" runs one sequence. Each finding is printed with its seed and
// shrunk to a row of the regression table. Without any of these the case does nothing.
class EditingSequenceSearch : public SequenceRunner
{
};

TEST_F(EditingSequenceSearch, RandomSequencesKeepEveryInvariant)
{
    const std::string seconds = Environment("QTE_SEQUENCE_SECONDS");
    const std::string seeds = Environment("QTE_SEQUENCE_SEEDS");
    const std::string replay = Environment("QTE_SEQUENCE_REPLAY");
    if (seconds.empty() && seeds.empty() && replay.empty())
        GTEST_SKIP() << "no search asked for (QTE_SEQUENCE_SECONDS, QTE_SEQUENCE_SEEDS, QTE_SEQUENCE_REPLAY)";
    std::istringstream skips(Environment("QTE_SEQUENCE_SKIP"));
    for (std::string name; std::getline(skips, name, ',');)
        if (!name.empty())
            skipped.insert(name);

    if (!replay.empty())
    {
        const auto start = static_cast<StartMap>(atoi(replay.c_str()) == 1);
        const EditingSequence sequence = ParseSequence(replay.substr(replay.find(' ') + 1));
        const SequenceFinding found = Run(start, sequence);
        EXPECT_EQ(found.kind, "") << "after step " << found.step << ": " << found.detail;
        if (!found.kind.empty())
            printf("shrunk: %s\n", SequenceText(Shrink(start, sequence, found.kind)).c_str());
        return;
    }

    const std::string firstSeed = Environment("QTE_SEQUENCE_SEED");
    uint32_t seed = firstSeed.empty() ? static_cast<uint32_t>(time(nullptr))
                                      : static_cast<uint32_t>(std::stoul(firstSeed));
    const int seedCount = seeds.empty() ? -1 : std::stoi(seeds);
    const double limit = seconds.empty() ? 1e9 : std::stod(seconds);
    const size_t length = 24;
    const auto begun = std::chrono::steady_clock::now();
    int run = 0;
    int findings = 0;
    printf("sequences: first seed %u (QTE_SEQUENCE_SEED=%u repeats this run)\n", seed, seed);
    for (; seedCount < 0 || run < seedCount; ++run, ++seed)
    {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count() >= limit)
            break;
        // One sequence in eight starts from the real-shaped map, which costs more to check.
        const StartMap start = seed % 8 == 7 ? REAL_SHAPE_MAP : SMALL_MAP;
        const EditingSequence sequence = Random(seed, length);
        printf("sequence seed %u: %d %s\n", seed, start, SequenceText(sequence).c_str());
        fflush(stdout);
        const SequenceFinding found = Run(start, sequence);
        if (found.kind.empty())
            continue;
        ++findings;
        const EditingSequence shortest = Shrink(start, sequence, found.kind);
        const SequenceFinding shown = Run(start, shortest);
        printf("FINDING seed %u: %s after step %zu: %s\n  shrunk (QTE_SEQUENCE_REPLAY=\"%d %s\"):\n  %s\n",
               seed, shown.kind.c_str(), shown.step, shown.detail.c_str(), start,
               SequenceText(shortest).c_str(), Row(shown.kind.c_str(), start, shortest).c_str());
        fflush(stdout);
        ADD_FAILURE() << "seed " << seed << ": " << found.kind << ": " << found.detail;
    }
    for (const SlowCommand& command : slow)
        printf("SLOW %s: %.2f s\n", command.command.c_str(), command.seconds);
    printf("sequences: %d run, %d findings, %zu commands over a second\n", run, findings, slow.size());
}
