/*
 * Times loading a generated FGD game definition of about a megabyte. FgdText builds the text,
 * which is written to a temporary file named by the only entry of a game configuration. Each
 * iteration constructs a loader from that configuration and reads how many classes it collected.
 * The loaded collections are then freed outside the timed part.
 */
#include "document/FGDLoader.h"

#include "document/GameConfig.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace
{
// About 1 MB of FGD text: 40 base classes, then about 1,000 point and solid classes of about 1 KB
// with two bases each, a size, a colour and typed properties, choices and flags among them.
std::string FgdText()
{
    std::string out;
    // snprintf cuts any block longer than these 1024 bytes short rather than writing past the
    // buffer.
    char line[1024];
    for (int base = 0; base < 40; ++base)
    {
        snprintf(line, sizeof(line),
                 "@BaseClass size(-16 -16 0, 16 16 72) color(%d 128 0) = Base%d\n[\n"
                 "\ttargetname%d(target_source) : \"Name\"\n\ttarget%d(target_destination) : \"Target\"\n"
                 "\tspawnflags(flags) =\n\t[\n\t\t1 : \"Start on\" : 0\n\t\t2 : \"Toggle\" : 1\n\t]\n]\n\n",
                 base * 6, base, base, base);
        out += line;
    }
    // Classes are added until the text passes 1 MB, so the class count follows from the block
    // sizes, not from a fixed number.
    for (int entity = 0; out.size() < 1024 * 1024; ++entity)
    {
        // Two of every three classes are point classes: entity 0 is solid, 1 and 2 are point. The
        // bases entity % 40 and (entity + 7) % 40 always differ, so each class names two distinct
        // bases.
        snprintf(line, sizeof(line),
                 "@%s base(Base%d, Base%d) size(32 32 %d) color(255 %d 0) = entity_%05d : \"Entity number "
                 "%d\"\n[\n",
                 entity % 3 ? "PointClass" : "SolidClass", entity % 40, (entity + 7) % 40, 16 + entity % 64,
                 entity % 256, entity, entity);
        out += line;
        snprintf(line, sizeof(line),
                 "\thealth(integer) : \"Health\" : %d\n\tspeed(float) : \"Speed\" : \"%d.5\"\n"
                 "\tmessage(string) : \"Message\"\n\tnoise(sound) : \"Sound\" : \"doors/door%d.wav\"\n"
                 "\t_light(color255) : \"Light\" : \"255 255 128 %d\"\n\tmodel(studio) : \"Model\"\n",
                 entity % 100, entity % 50, entity % 10, entity % 300);
        out += line;
        // Flag values 4 << (entity % 4) and 64 << (entity % 4): entity 5 gives 8 and 128.
        snprintf(
            line, sizeof(line),
            "\tangles(string) : \"Pitch Yaw Roll (Y Z X)\" : \"0 0 0\"\n"
            "\trenderamt(integer) : \"FX Amount (1 - 255)\"\n"
            "\trendercolor(color255) : \"FX Color (R G B)\" : \"0 0 0\"\n"
            "\tnetname(target_destination) : \"Target on death\"\n\tskyname(skybox) : \"Sky\"\n"
            "\trenderfx(choices) : \"Render FX\" : 0 =\n\t[\n\t\t0 : \"Normal\"\n\t\t1 : \"Slow Pulse\"\n"
            "\t\t2 : \"Fast Pulse\"\n\t\t3 : \"Slow Wide Pulse\"\n\t\t4 : \"Fast Wide Pulse\"\n\t]\n"
            "\trendermode(choices) : \"Render Mode\" : 0 =\n\t[\n\t\t0 : \"Normal\"\n\t\t1 : \"Color\"\n"
            "\t\t2 : \"Texture\"\n\t\t4 : \"Solid\"\n\t]\n"
            "\tspawnflags(flags) =\n\t[\n\t\t%d : \"Own flag\" : 0\n\t\t%d : \"Other flag\" : 1\n\t]\n]\n\n",
            4 << (entity % 4), 64 << (entity % 4));
        out += line;
    }
    return out;
}

void BM_LoadMegabyteFgd(benchmark::State& state)
{
    TempDir folder;
    std::string path = folder.file("game.fgd");
    std::string text = FgdText();
    folder.write("game.fgd", text);

    // The configuration holds a pointer into path, which must stay alive while the loader reads.
    char* names[] = {path.data()};
    qte_game_cfg_s config = {};
    config.m_iFGDCount = 1;
    config.m_pszFGDFiles = names;
    uint32_t classes = 0;
    for (auto _ : state)
    {
        QTE_FGDLoader* loader = new QTE_FGDLoader(&config);
        // Nothing else is called after construction, so the count read here is what loading
        // produced.
        classes = loader->m_Classes.count;
        // Collections live until shutdown: freeing them is no part of loading.
        state.PauseTiming();
        QTE_FreeGameClassesLoaders();
        state.ResumeTiming();
    }
    state.counters["classes"] = classes;
    // Each iteration counts the whole text, so the report gives a read rate in bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadMegabyteFgd)->Unit(benchmark::kMillisecond);
} // namespace
