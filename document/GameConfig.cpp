/*
 * Loads game configuration files into zeroed heap records listed in g_GameConfigs, and writes
 * those records back. It also keeps records and games that were taken out of the lists alive until
 * shutdown. Loading globs the config folder and parses each file into sections. It then reads the
 * GameConfig keys through the CFG_Read helpers, and the BuildPrograms and ClassDefinitions
 * sections into heap arrays. Writing rejects any value holding a quote, then emits the same layout
 * through an application file writer that is committed at the end. Reload empties the lists
 * without freeing anything, so document windows keep valid pointers; QTE_FreeGameConfigs releases
 * everything, forgotten records included.
 */
#include "document/GameConfig.h"

#include "core/AppFileWriter.h"
#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"
#include "core/SmallFunctions.h"
#include "core/common/BoundedCopy.h"
#include "core/common/CLocaleNumbers.h"
#include "core/common/ElfHash.h"
#include "document/Game.h"
#include "document/PluginServices.h"
#include "engine/ConfigFileCallbacks.h"
#include "engine/ConfigReaders.h"
#include "engine/ConfigSection.h"
#include "engine/Tokenizer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glob.h>
#include <memory>
#include <new>
#include <string>
#include <strings.h>
#include <vector>

MiniVector<qte_game_cfg_s*> g_GameConfigs;

namespace
{
// The settings window's list refresh; while it is null, reload skips the refresh.
void (*g_fillGameConfigs)() = nullptr;
// Paths of files read without a GameConfig section; emptied on each reload and at shutdown.
std::vector<std::string> g_DamagedConfigs;
// Records and games taken out of the lists while documents may still point to them.
std::vector<qte_game_cfg_s*> g_ForgottenConfigs;
std::vector<QTE_Game*> g_ForgottenGames;

// Configurations are written only here, whatever the file says of itself.
constexpr const char* CONFIG_FOLDER = "configs";

template <typename T> T* AllocateZeroed(size_t count)
{
    // A count of 0 still asks for one element, so an empty list gets a real pointer that free
    // accepts. Failure throws instead of returning null.
    void* memory = calloc(count ? count : 1, sizeof(T));
    if (!memory)
        throw std::bad_alloc();
    return static_cast<T*>(memory);
}

char* HeapCopy(const char* text)
{
    // Throws when no copy is made, so every stored FGD path is a real text that strchr, fprintf
    // and free can take.
    char* copy = QTE_StrDup(text);
    if (!copy)
        throw std::bad_alloc();
    return copy;
}

void CopyValue(const CConfigSection* section, const char* key, char* out, size_t capacity)
{
    // A missing key leaves the zeroed field empty; a value that does not fit is reported, and the
    // field keeps what the bounded copy stored.
    const CConfigToken* token = section->FindToken(key);
    if (token && !QTE_BoundedCopy(out, capacity, token->Value()))
        QTE_Printf("QTE_LoadGameConfig(): значение ключа \"%s\" не помещается в %zu байт и обрезано", key,
                   capacity);
}

void ReadBuildPrograms(CConfigSection* gameConfig, qte_game_cfg_s* config)
{
    Sub_ReadCFGSection("BuildPrograms", gameConfig);
    const CConfigSection* programs = gameConfig->FindSection("BuildPrograms");
    // Slots are allocated for every subsection, not only ProgramDefinition ones. For example,
    // three subsections of which two are ProgramDefinition give three slots and
    // m_iBuildProgramCount 2, so the count never exceeds the allocation.
    uint32_t count = programs ? programs->Subsections().count : 0;
    config->m_pBuildPrograms = AllocateZeroed<qte_build_program_s>(count);
    if (!programs)
        return;
    uint32_t definitionHash = ElfHash("ProgramDefinition");
    for (const CConfigSection* definition : programs->Subsections())
    {
        if (definition->NameHash() != definitionHash)
            continue;
        // The count starts at 0 in the zeroed record and advances once per matching subsection.
        qte_build_program_s& program = config->m_pBuildPrograms[config->m_iBuildProgramCount++];
        CopyValue(definition, "Alias", program.m_szAlias, sizeof(program.m_szAlias));
        CopyValue(definition, "Description", program.m_szDescription, sizeof(program.m_szDescription));
        CopyValue(definition, "Path", program.m_szPath, sizeof(program.m_szPath));
    }
}

void ReadClassDefinitions(CConfigSection* gameConfig, qte_game_cfg_s* config)
{
    Sub_ReadCFGSection("ClassDefinitions", gameConfig);
    const CConfigSection* definitions = gameConfig->FindSection("ClassDefinitions");
    // One slot per token, and every token is copied, so m_iFGDCount ends equal to count.
    uint32_t count = definitions ? definitions->Tokens().count : 0;
    config->m_pszFGDFiles = AllocateZeroed<char*>(count);
    if (!definitions)
        return;
    for (const CConfigToken* token : definitions->Tokens())
        config->m_pszFGDFiles[config->m_iFGDCount++] = HeapCopy(token->Value());
}

const char* PluginDescription(uint32_t uid)
{
    const QTE_PluginServices& plugins = QTE_GetPluginServices();
    QTE_BasicPlugin* plugin = plugins.findPluginByUID(uid);
    // The description is written as a trailing comment in the file; an identity with no loaded
    // plug-in gets a fixed placeholder.
    return plugin ? plugins.description(plugin) : "Нет";
}

// The first text value holding '"' (which would end the value early in the written file); null when
// there is none.
const char* ValueWithQuote(const qte_game_cfg_s* config)
{
    // The same texts that WriteConfig puts between quotes; the numeric fields need no check.
    const char* texts[] = {config->m_szOriginalFileName,  config->m_szGameName,
                           config->m_szGameExePath,       config->m_szGamePath,
                           config->m_szModName,           config->m_szDefaultPointEntity,
                           config->m_szDefaultBrushEntity};
    for (const char* text : texts)
    {
        if (strchr(text, '"'))
            return text;
    }
    for (int32_t i = 0; i < config->m_iFGDCount; ++i)
    {
        if (strchr(config->m_pszFGDFiles[i], '"'))
            return config->m_pszFGDFiles[i];
    }
    for (int32_t i = 0; i < config->m_iBuildProgramCount; ++i)
    {
        const qte_build_program_s& program = config->m_pBuildPrograms[i];
        for (const char* text : {program.m_szAlias, program.m_szDescription, program.m_szPath})
        {
            if (strchr(text, '"'))
                return text;
        }
    }
    return nullptr;
}

void WriteConfig(FILE* file, const qte_game_cfg_s* config)
{
    // The keys match those QTE_LoadGameConfig reads, so a written file loads back into the same
    // fields.
    fprintf(file, "GameConfig\n{\n");
    fprintf(file, "\tm_szOriginalFileName = \"%s\"; \n", config->m_szOriginalFileName);
    fprintf(file, "\tm_szGameName = \"%s\";\n", config->m_szGameName);
    fprintf(file, "\tm_szGameExePath = \"%s\";\n", config->m_szGameExePath);
    fprintf(file, "\tm_szGamePath = \"%s\";\n", config->m_szGamePath);
    fprintf(file, "\tm_szModName = \"%s\";\n", config->m_szModName);
    fprintf(file, "\tm_szDefaultPointEntity = \"%s\";\n", config->m_szDefaultPointEntity);
    fprintf(file, "\tm_szDefaultBrushEntity = \"%s\";\n", config->m_szDefaultBrushEntity);
    fprintf(file, "\tm_iGridSize = \"%d\";\n", config->m_iGridSize);
    std::string scale;
    // Formatted through the C-locale helper rather than %f, whose decimal separator follows the
    // process locale.
    QTE_AppendFixedC(scale, config->m_fDefaultTextureScale);
    fprintf(file, "\tm_fDefaultTextureScale = \"%s\";\n", scale.c_str());
    fprintf(file, "\tm_iDefaultLightmapScale = \"%d\";\n", config->m_iDefaultLightmapScale);
    fprintf(file, "\tClassDefinitions\n\t{\n");
    for (int32_t i = 0; i < config->m_iFGDCount; ++i)
        fprintf(file, "\t\t%04d = \"%s\";\n", i, config->m_pszFGDFiles[i]);
    fprintf(file, "\t}\n");
    fprintf(file, "\tBuildPrograms\n\t{\n");
    for (int32_t i = 0; i < config->m_iBuildProgramCount; ++i)
    {
        const qte_build_program_s& program = config->m_pBuildPrograms[i];
        fprintf(file, "\t\tProgramDefinition\n\t\t{\n");
        fprintf(file, "\t\t\tAlias = \"%s\";\n", program.m_szAlias);
        fprintf(file, "\t\t\tDescription = \"%s\";\n", program.m_szDescription);
        fprintf(file, "\t\t\tPath = \"%s\";\n", program.m_szPath);
        fprintf(file, "\t\t}\n");
    }
    fprintf(file, "\t}\n");
    // Identities are written signed; reading them back with "%d" gives the same 32 bits.
    const struct
    {
        const char* key;
        uint32_t uid;
    } plugins[] = {{"m_uidRenderEngine", config->m_uidRenderEngine},
                   {"m_uidTextureLoader", config->m_uidTextureLoader},
                   {"m_uidMapExporter", config->m_uidMapExporter},
                   {"m_uidGameSimulator", config->m_uidGameSimulator}};
    for (const auto& plugin : plugins)
        fprintf(file, "\t%s = \"%d\";// %s\n", plugin.key, static_cast<int32_t>(plugin.uid),
                PluginDescription(plugin.uid));
    fprintf(file, "}\n");
}

void ReadUid(const char* key, uint32_t* uid)
{
    // The current value is handed in, so whatever CFG_ReadInt leaves untouched stays the record's
    // value.
    int value = static_cast<int>(*uid);
    CFG_ReadInt(key, &value);
    *uid = static_cast<uint32_t>(value);
}
} // namespace

std::string QTE_GameConfigWritePath(const char* fileName)
{
    const char* name = fileName;
    for (const char* p = fileName; *p; ++p)
    {
        // Keeps the text after the last '/' or '\'. For example, "a\b/x.cfg" gives "x.cfg", so any
        // stored name is written only inside the config folder.
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    // A name that ends in a separator, or is "." or "..", would point at a folder; the empty
    // result makes QTE_UpdateConfig refuse to write.
    if (!*name || strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return {};
    return std::string(CONFIG_FOLDER) + "/" + name;
}

void QTE_SetGameConfigListRefresh(void (*fillGameConfigs)())
{
    g_fillGameConfigs = fillGameConfigs;
}

void QTE_LoadGameConfig(const char* path)
{
    // Opened only to test that the file can be read; the tokenizer opens it again by its path.
    FILE* file = QTE_OpenAppFile(path, "rb");
    if (!file)
    {
        QTE_Printf("Dev Fail(): QTE_LoadGameConfig() - не могу открыть файл %s", path);
        return;
    }
    fclose(file);

    Tokenizer tokenizer(path, &g_ConfigFileCallbacks);
    std::unique_ptr<CConfigSection> root = ParseConfigSections(tokenizer);
    CConfigSection* gameConfig = root->FindSection("GameConfig");
    if (!gameConfig)
    {
        // A user's file: said, so that "no configuration" is not all the user learns of it.
        QTE_Printf("QTE_LoadGameConfig(): файл %s поврежден: в нем нет раздела GameConfig", path);
        g_DamagedConfigs.push_back(path);
        return;
    }

    qte_game_cfg_s* config = AllocateZeroed<qte_game_cfg_s>(1);
    // The read path goes through QTE_GameConfigWritePath, so the record is written back to
    // configs/<name> whatever folder the path named.
    QTE_BoundedCopy(config->m_szConfigPath, sizeof(config->m_szConfigPath),
                    QTE_GameConfigWritePath(path).c_str());
    // The two section readers call Sub_ReadCFGSection for their own sections, so they run after
    // every GameConfig key has been read.
    Sub_ReadCFGSection("GameConfig", root.get());
    CFG_ReadString("m_szOriginalFileName", config->m_szOriginalFileName,
                   sizeof(config->m_szOriginalFileName));
    CFG_ReadString("m_szGameName", config->m_szGameName, sizeof(config->m_szGameName));
    CFG_ReadString("m_szGameExePath", config->m_szGameExePath, sizeof(config->m_szGameExePath));
    CFG_ReadString("m_szGamePath", config->m_szGamePath, sizeof(config->m_szGamePath));
    CFG_ReadString("m_szModName", config->m_szModName, sizeof(config->m_szModName));
    CFG_ReadString("m_szDefaultPointEntity", config->m_szDefaultPointEntity,
                   sizeof(config->m_szDefaultPointEntity));
    CFG_ReadString("m_szDefaultBrushEntity", config->m_szDefaultBrushEntity,
                   sizeof(config->m_szDefaultBrushEntity));
    ReadUid("m_uidRenderEngine", &config->m_uidRenderEngine);
    ReadUid("m_uidTextureLoader", &config->m_uidTextureLoader);
    ReadUid("m_uidMapExporter", &config->m_uidMapExporter);
    ReadUid("m_uidGameSimulator", &config->m_uidGameSimulator);
    CFG_ReadInt("m_iGridSize", &config->m_iGridSize);
    CFG_ReadInt("m_iDefaultLightmapScale", &config->m_iDefaultLightmapScale);
    CFG_ReadFloat("m_fDefaultTextureScale", &config->m_fDefaultTextureScale);
    ReadBuildPrograms(gameConfig, config);
    ReadClassDefinitions(gameConfig, config);
    g_GameConfigs.push_back(config);
}

const std::vector<std::string>& QTE_DamagedGameConfigs()
{
    return g_DamagedConfigs;
}

void QTE_LoadGameConfigs(const char* pattern)
{
    glob_t found = {};
    // glob sorts the names, so the load order is the same on every machine.
    if (glob(QTE_AppFilePath(pattern).c_str(), 0, nullptr, &found) == 0)
    {
        for (size_t i = 0; i < found.gl_pathc; ++i)
        {
            const char* name = strrchr(found.gl_pathv[i], '/');
            name = name ? name + 1 : found.gl_pathv[i];
            // Names beginning with '.' are skipped; each match loads as configs/<name>, whatever
            // folder the pattern named.
            if (name[0] != '.')
                QTE_LoadGameConfig((std::string(CONFIG_FOLDER) + "/" + name).c_str());
        }
    }
    globfree(&found);
}

void QTE_ReloadGameConfigs()
{
    // The old records stay allocated: open document windows still point to them.
    g_GameConfigs.clear();
    // Emptied together with the list, so the damaged files listed afterwards come only from this
    // pass.
    g_DamagedConfigs.clear();
    QTE_LoadGameConfigs("configs/*.cfg");
    if (g_fillGameConfigs)
        g_fillGameConfigs();
    // Last, because the games are built from the list that was just loaded.
    QTE_BuildGames();
}

bool QTE_UpdateConfig(qte_game_cfg_s* config)
{
    // Checked before the folder or the file is touched, so a rejected record leaves the old file
    // as it was.
    if (const char* value = ValueWithQuote(config))
    {
        QTE_Printf("QTE_UpdateConfig(): значение \"%s\" содержит кавычку, конфигурация %s не записана", value,
                   config->m_szOriginalFileName);
        return false;
    }
    QTE_EnsureAppDirectory(CONFIG_FOLDER);
    // An empty write path means the stored file name had no usable last component, so there is
    // nowhere to write.
    if (!config->m_szConfigPath[0])
    {
        QTE_Printf("QTE_UpdateConfig(): ошибка открытия файла %s!", config->m_szOriginalFileName);
        return false;
    }
    QTE_AppFileWriter writer(config->m_szConfigPath);
    if (!writer.file())
    {
        QTE_Printf("QTE_UpdateConfig(): ошибка открытия файла %s!", config->m_szOriginalFileName);
        return false;
    }
    WriteConfig(writer.file(), config);
    // Write failures are reported from the commit; WriteConfig itself returns no result.
    if (!writer.Commit())
    {
        QTE_Printf("QTE_UpdateConfig(): ошибка записи файла %s!", config->m_szConfigPath);
        return false;
    }
    return true;
}

qte_game_cfg_s* QTE_CreateGameConfig(const char* fileName, const char* gameName)
{
    // Zeroed, so every numeric field, including the plug-in identities, the grid size and both
    // scales, starts at 0.
    qte_game_cfg_s* config = AllocateZeroed<qte_game_cfg_s>(1);
    QTE_BoundedCopy(config->m_szOriginalFileName, sizeof(config->m_szOriginalFileName), fileName);
    QTE_BoundedCopy(config->m_szGameName, sizeof(config->m_szGameName), gameName);
    QTE_BoundedCopy(config->m_szConfigPath, sizeof(config->m_szConfigPath),
                    QTE_GameConfigWritePath(fileName).c_str());
    // Empty lists still get real allocations, so QTE_FreeGameConfigs frees them the same way as
    // loaded ones.
    config->m_pszFGDFiles = AllocateZeroed<char*>(0);
    config->m_pBuildPrograms = AllocateZeroed<qte_build_program_s>(0);
    g_GameConfigs.push_back(config);
    // A failed write is only reported; the record stays in the list and is returned all the same.
    QTE_UpdateConfig(config);
    return config;
}

qte_game_cfg_s* QTE_FindGameConfig(const char* name)
{
    for (qte_game_cfg_s* config : g_GameConfigs)
    {
        // Case-insensitive, so "Game.cfg" finds a record stored as "game.cfg".
        if (strcasecmp(config->m_szOriginalFileName, name) == 0)
            return config;
    }
    return nullptr;
}

void QTE_ForgetGameConfig(qte_game_cfg_s* config)
{
    for (uint32_t i = 0; i < g_GameConfigs.count; ++i)
    {
        if (g_GameConfigs[i] != config)
            continue;
        g_GameConfigs.erase(i);
        // Moved to the forgotten list, not freed: windows may still hold the pointer, and
        // QTE_GameConfigForgotten tells them the file is gone. Only the first match is moved.
        g_ForgottenConfigs.push_back(config);
        break;
    }
    for (uint32_t i = 0; i < g_Games.count; ++i)
    {
        if (g_Games[i]->m_pConfig != config)
            continue;
        // Saved before the erase, because the erase shifts the next game into index i.
        g_ForgottenGames.push_back(g_Games[i]);
        g_Games.erase(i);
        break;
    }
}

bool QTE_GameConfigForgotten(const qte_game_cfg_s* config)
{
    // A linear search; forgotten records pile up until QTE_FreeGameConfigs.
    return std::find(g_ForgottenConfigs.begin(), g_ForgottenConfigs.end(), config) !=
           g_ForgottenConfigs.end();
}

void QTE_FreeGameConfigs()
{
    const auto freeConfig = [](qte_game_cfg_s* config)
    {
        // The FGD paths first, then the arrays, then the record, because the record's pointers are
        // read before the record itself is freed.
        for (int32_t i = 0; i < config->m_iFGDCount; ++i)
            free(config->m_pszFGDFiles[i]);
        free(config->m_pszFGDFiles);
        free(config->m_pBuildPrograms);
        free(config);
    };
    for (qte_game_cfg_s* config : g_GameConfigs)
        freeConfig(config);
    for (qte_game_cfg_s* config : g_ForgottenConfigs)
        freeConfig(config);
    g_GameConfigs.clear();
    g_ForgottenConfigs.clear();
    g_DamagedConfigs.clear();
    // Game handles do not own their configurations, so deleting them after the records are freed
    // reads no freed memory.
    for (QTE_Game* game : g_Games)
        delete game;
    for (QTE_Game* game : g_ForgottenGames)
        delete game;
    g_Games.clear();
    g_ForgottenGames.clear();
}
