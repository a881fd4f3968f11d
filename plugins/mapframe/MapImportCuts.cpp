/*
 * Records and reports the key names and values a .map import had to cut to fit a record. Key and
 * Value are called while the file is read and only store a Cut each. Tell runs after the file is
 * read: it looks up each entity's class in the import arrays, prints one console line per cut and
 * shows them all in one box. No box appears when nothing was cut.
 */
#include "plugins/mapframe/MapImportCuts.h"

#include "core/common/BoundedCopy.h"
#include "plugins/mapframe/MapImportArrays.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/HostMessageBox.h"

#include <cstring>
#include <strings.h>

namespace
{
// A key is named by its first bytes at most: a key name too long for its record would fill the box.
constexpr size_t KEY_SHOWN = 32;

// The entity's class as the file gives it; empty without a "classname" pair.
std::string ClassOf(const MapImportArrays& arrays, int32_t entity)
{
    // An entity index outside the arrays gives an empty class, so the line shows "()".
    if (entity < 0 || static_cast<uint32_t>(entity) >= arrays.entities.count)
        return {};
    // The pairs are reached through the kept first-pair index, because an entity's pairs pointer
    // is set only when the entities are handed out.
    const int32_t first = arrays.firstPairs[static_cast<uint32_t>(entity)];
    for (int32_t p = 0; p < arrays.entities[static_cast<uint32_t>(entity)].pairCount; ++p)
    {
        const ExchangeKeyValue& pair = arrays.pairs[static_cast<uint32_t>(first + p)];
        if (strncasecmp(pair.key, "classname", sizeof(pair.key)) == 0)
            return std::string(pair.value, strnlen(pair.value, sizeof(pair.value)));
    }
    return {};
}

std::string Shown(const std::string& key)
{
    char shown[KEY_SHOWN + 1];
    // When QTE_BoundedCopy returns true the key is shown whole; otherwise the part it copied is
    // shown with "…" after it.
    return QTE_BoundedCopy(shown, sizeof(shown), key.c_str()) ? key : std::string(shown) + "…";
}
} // namespace

void MapImportCuts::Key(int32_t entity, const char* kept, size_t whole)
{
    // For a cut key name, the kept name itself is stored as the key shown, and its length is the
    // bytes kept.
    m_Cuts.push_back({entity, kept, true, whole, strlen(kept), false});
}

void MapImportCuts::Value(int32_t entity, const char* key, const char* kept, size_t whole, bool wholeEntries)
{
    // For a cut value, the key's name is stored; the kept value is used only for its length.
    m_Cuts.push_back({entity, key, false, whole, strlen(kept), wholeEntries});
}

void MapImportCuts::Tell(const char* path, const MapImportArrays& arrays) const
{
    std::vector<std::string> lines;
    for (const Cut& cut : m_Cuts)
    {
        std::string line = "сущность " + std::to_string(cut.entity) + " (" + ClassOf(arrays, cut.entity) +
                           "), " + (cut.keyName ? "имя ключа \"" : "ключ \"") + Shown(cut.key) +
                           "\": " + std::to_string(cut.whole) + " байт, оставлено " +
                           std::to_string(cut.kept);
        if (cut.wholeEntries)
            line += " (целые пути до последней \";\")";
        // Bytes lost are whole minus kept: a 300-byte value kept at 255 gives 45.
        line += ", потеряно " + std::to_string(cut.whole - cut.kept);
        PluginPrintf("Импорт: обрезано: %s\n", line.c_str());
        lines.push_back(std::move(line));
    }
    // With no cuts the list is empty and PluginListBox shows no box.
    PluginListBox("Импорт карты",
                  std::string("При импорте файла ") + path + " обрезано то, что длиннее 255 байт записи:\n",
                  lines, QTE_MESSAGE_ICON_WARNING);
}
