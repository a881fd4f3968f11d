/*
 * Copies what the configuration wizard's pages hold into a qte_game_cfg_s record. Texts are cut to
 * their fixed fields and each cut is logged. The FGD names and build programs live in malloc'ed
 * arrays that the record owns. Numbers are read leniently and clamped to 32 bits. A failed
 * allocation throws std::bad_alloc. Because the record's arrays are freed and replaced, it must
 * start zeroed or come from these functions.
 */
#include "ui/GameConfigWizardSteps.h"

#include "core/ConsoleOutput.h"
#include "core/PromptService.h"
#include "core/common/BoundedCopy.h"
#include "document/GameConfig.h"
#include "plugin_host/BasicPlugin.h"
#include "ui/DisplayText.h"
#include "ui/FormNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace
{
// World sizes up to this value are stored without asking.
constexpr int32_t LARGEST_PLAIN_WORLD = 131072;
constexpr const char* FILE_PREFIX = "configs/";
constexpr const char* FILE_EXTENSION = ".cfg";

// Uses malloc rather than new because FreeFgdFiles releases each name with free.
char* HeapCopy(const std::string& text)
{
    char* copy = static_cast<char*>(malloc(text.size() + 1));
    if (!copy)
        throw std::bad_alloc();
    memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void FreeFgdFiles(qte_game_cfg_s* config)
{
    for (int32_t i = 0; i < config->m_iFGDCount; ++i)
        free(config->m_pszFGDFiles[i]);
    free(config->m_pszFGDFiles);
    // Resetting the pointer and count lets a later free or refill see an empty list rather than
    // freed memory.
    config->m_pszFGDFiles = nullptr;
    config->m_iFGDCount = 0;
}

int32_t ClampToInt32(double value)
{
    // A NaN would pass through clamp unchanged and its cast would be undefined, so it maps to 0.
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// The length of the longest prefix of at most `size` bytes that cuts no UTF-8 character.
size_t WholeCharactersPrefix(const std::string& text, size_t size)
{
    if (size >= text.size())
        return text.size();
    // Step back over continuation bytes to the first byte of the character that is cut.
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
        --size;
    return size;
}
} // namespace

int32_t QTE_WholeNumber(const std::string& text)
{
    // strtol may return more than 32 bits where long is 64-bit; going through the clamp makes
    // "5000000000" INT32_MAX.
    return ClampToInt32(static_cast<double>(strtol(text.c_str(), nullptr, 10)));
}

std::array<QTE_WizardProgramName, 4> QTE_WizardProgramNames(std::time_t now)
{
    std::tm day = {};
    // tm_mon counts from 0, so 3 is April. If gmtime_r fails, the day counts as not 1 April.
    const bool aprilFirst = gmtime_r(&now, &day) && day.tm_mon == 3 && day.tm_mday == 1;
    return {{{"$csg_exe", "Компилятор CSG"},
             {"$bsp_exe", "Компилятор BSP"},
             {"$vis_exe", "Компилятор VIS"},
             aprilFirst ? QTE_WizardProgramName{"$zol_exe", "Компилятор ZOL"}
                        : QTE_WizardProgramName{"$rad_exe", "Компилятор RAD"}}};
}

namespace
{
// Descriptions compared regardless of letter case, Cyrillic letters too.
bool SameDescription(const QTE_BasicPlugin* plugin, const QString& wanted)
{
    return QTE_DisplayText(plugin->m_szDescription).compare(wanted, Qt::CaseInsensitive) == 0;
}
} // namespace

int QTE_DefaultPluginIndex(const TPluginList& plugins, const char* defaultDescription)
{
    const QString wanted = QString::fromUtf8(defaultDescription);
    // The loop does not stop at a match, so the last matching plug-in wins, unlike
    // QTE_FirstPluginIdentity.
    int found = -1;
    for (uint32_t i = 0; i < plugins.size(); ++i)
    {
        if (SameDescription(plugins[i], wanted))
            found = static_cast<int>(i);
    }
    return found;
}

uint32_t QTE_FirstPluginIdentity(const TPluginList& plugins, const char* description)
{
    const QString wanted = QString::fromUtf8(description);
    for (const QTE_BasicPlugin* plugin : plugins)
    {
        if (SameDescription(plugin, wanted))
            return plugin->m_uUID;
    }
    return 0;
}

std::string QTE_ConfigFileNameFromTyped(const std::string& typed)
{
    constexpr size_t fieldSize = sizeof(qte_game_cfg_s::m_szOriginalFileName);
    // The room is the field size minus the terminator, "configs/" (8 bytes) and ".cfg" (4 bytes):
    // N − 13 bytes for a field of N bytes.
    const size_t room = fieldSize - 1 - strlen(FILE_PREFIX) - strlen(FILE_EXTENSION);
    const std::string name = typed.substr(0, WholeCharactersPrefix(typed, room));
    if (name.size() < typed.size())
        QTE_Printf("Имя файла конфигурации \"%s\" слишком длинное, оно сокращено до \"%s\"", typed.c_str(),
                   name.c_str());
    return FILE_PREFIX + name + FILE_EXTENSION;
}

bool QTE_StoreConfigText(char* field, size_t size, const std::string& text)
{
    // QTE_BoundedCopy returns true when the whole text fit. Otherwise the field already holds the
    // cut text, which the message quotes.
    if (QTE_BoundedCopy(field, size, text.c_str()))
        return true;
    QTE_Printf("Текст \"%s\" длиннее %zu байт, он сокращён до \"%s\"", text.c_str(), size - 1, field);
    return false;
}

void QTE_WizardSaveName(qte_game_cfg_s* config, const std::string& gameName, const std::string& typedFileName)
{
    // An empty typed name keeps the file name the record already had.
    if (!typedFileName.empty())
        QTE_BoundedCopy(config->m_szOriginalFileName, sizeof(config->m_szOriginalFileName),
                        QTE_ConfigFileNameFromTyped(typedFileName).c_str());
    QTE_StoreConfigText(config->m_szGameName, sizeof(config->m_szGameName), gameName);
}

void QTE_WizardSavePlugins(qte_game_cfg_s* config, uint32_t texture, uint32_t exporter, uint32_t render,
                           uint32_t gameSimulation)
{
    config->m_uidTextureLoader = texture;
    config->m_uidMapExporter = exporter;
    config->m_uidRenderEngine = render;
    config->m_uidGameSimulator = gameSimulation;
}

void QTE_WizardSavePaths(qte_game_cfg_s* config, const std::string& gamePath, const std::string& modName,
                         const std::vector<std::string>& fgdFiles)
{
    QTE_StoreConfigText(config->m_szGamePath, sizeof(config->m_szGamePath), gamePath);
    QTE_StoreConfigText(config->m_szModName, sizeof(config->m_szModName), modName);
    // The old list is freed before the new one is built. calloc gets at least one slot, so an
    // empty list still has a non-null array.
    FreeFgdFiles(config);
    config->m_pszFGDFiles =
        static_cast<char**>(calloc(fgdFiles.empty() ? 1 : fgdFiles.size(), sizeof(char*)));
    if (!config->m_pszFGDFiles)
        throw std::bad_alloc();
    for (const std::string& file : fgdFiles)
        config->m_pszFGDFiles[config->m_iFGDCount++] = HeapCopy(file);
}

void QTE_WizardSavePrograms(qte_game_cfg_s* config, const std::vector<QTE_WizardProgramRow>& rows)
{
    // The array is replaced only when the row count changes or there is no array; otherwise the
    // rows overwrite the old entries in place.
    if (static_cast<size_t>(config->m_iBuildProgramCount) != rows.size() || !config->m_pBuildPrograms)
    {
        free(config->m_pBuildPrograms);
        // calloc zeroes the entries, so every text field starts empty.
        config->m_pBuildPrograms = static_cast<qte_build_program_s*>(
            calloc(rows.empty() ? 1 : rows.size(), sizeof(qte_build_program_s)));
        if (!config->m_pBuildPrograms)
            throw std::bad_alloc();
        config->m_iBuildProgramCount = static_cast<int32_t>(rows.size());
    }
    for (size_t i = 0; i < rows.size(); ++i)
    {
        qte_build_program_s& program = config->m_pBuildPrograms[i];
        QTE_StoreConfigText(program.m_szAlias, sizeof(program.m_szAlias), rows[i].alias);
        QTE_StoreConfigText(program.m_szDescription, sizeof(program.m_szDescription), rows[i].description);
        QTE_StoreConfigText(program.m_szPath, sizeof(program.m_szPath), rows[i].path);
    }
}

void QTE_WizardSaveParameters(qte_game_cfg_s* config, const QTE_WizardParameters& parameters)
{
    // For example, "262144.9" truncates to 262144, which is above the limit, so the user is asked;
    // answering No stores 131072.
    config->m_iGridSize = QTE_TruncatedNumber(parameters.worldSize.c_str());
    if (config->m_iGridSize > LARGEST_PLAIN_WORLD &&
        !QTE_GetPromptService().AskQuestion("Выбранный размер мира может требовать значительное количество "
                                            "оперативной памяти и ресурсов процессора, вы уверены в том что "
                                            "хотите его использовать?",
                                            "Вопрос"))
        config->m_iGridSize = LARGEST_PLAIN_WORLD;
    // A typed "1.5" stores 1.0, because only the whole-number part is read.
    config->m_fDefaultTextureScale = static_cast<float>(QTE_WholeNumber(parameters.textureScale));
    config->m_iDefaultLightmapScale = QTE_WholeNumber(parameters.lightmapScale);
    // A null pointer means no class was chosen, and the record's earlier class stays.
    if (parameters.brushEntity)
        QTE_BoundedCopy(config->m_szDefaultBrushEntity, sizeof(config->m_szDefaultBrushEntity),
                        parameters.brushEntity->c_str());
    if (parameters.pointEntity)
        QTE_BoundedCopy(config->m_szDefaultPointEntity, sizeof(config->m_szDefaultPointEntity),
                        parameters.pointEntity->c_str());
}

void QTE_WizardClearConfig(qte_game_cfg_s* config)
{
    FreeFgdFiles(config);
    free(config->m_pBuildPrograms);
    // Zeroing happens only after both arrays are freed, so no pointer or count is left describing
    // freed memory.
    memset(config, 0, sizeof(*config));
}

QTE_WizardProgramRow QTE_NewProgramRow()
{
    return {"$program",
            "Представление программы (команды по умолчанию: $csg_exe, $bsp_exe, $vis_exe, $rad_exe)",
            "/путь/к/программе"};
}
