#pragma once

#include "core/common/MiniVector.h"

#include <cstdint>
#include <string>
#include <vector>

// One program of a configuration's map compilation.
struct qte_build_program_s
{
    char m_szDescription[256];
    char m_szPath[256];
    char m_szAlias[64];
};

// One game configuration: a file "configs/<name>.cfg" with one section "GameConfig". Allocated zeroed
// (calloc) and freed only by QTE_FreeGameConfigs. The fields carry the names of their keys.
struct qte_game_cfg_s
{
    // First, because plug-ins read nothing else of the record: they get it as a pointer and take this
    // zero-terminated text as the configuration's name. Kept exactly as stored in the file.
    char m_szOriginalFileName[260];
    char m_szGameName[260];
    char m_szGameExePath[260];
    char m_szGamePath[260];
    // The mod's folder name inside the game folder.
    char m_szModName[260];
    int32_t m_iFGDCount;
    // The values of section ClassDefinitions, each a malloc'd text.
    char** m_pszFGDFiles;
    uint32_t m_uidRenderEngine;
    uint32_t m_uidTextureLoader;
    uint32_t m_uidMapExporter;
    uint32_t m_uidGameSimulator;
    float m_fDefaultTextureScale;
    int32_t m_iDefaultLightmapScale;
    char m_szDefaultPointEntity[64];
    char m_szDefaultBrushEntity[64];
    // Edge of the cull tree's world cube and the grid's extent.
    int32_t m_iGridSize;
    // The sub-sections ProgramDefinition of section BuildPrograms.
    qte_build_program_s* m_pBuildPrograms;
    int32_t m_iBuildProgramCount;
    // Where QTE_UpdateConfig writes: the file the record was read from, or "configs/" and the file
    // name's last component for a new one. The stored file name above may name any place, so it is
    // never used as the path to write.
    char m_szConfigPath[260];
};

// Every loaded configuration, in load order.
extern MiniVector<qte_game_cfg_s*> g_GameConfigs;

// The settings window's refresh of its configuration list, installed by the user interface.
void QTE_SetGameConfigListRefresh(void (*fillGameConfigs)());

// Reads one configuration file (path relative to the program folder) and appends its record; an
// unopenable file is reported, a file without GameConfig is reported and listed as damaged.
void QTE_LoadGameConfig(const char* path);
// The configuration files found damaged (no GameConfig section) since the list was last reloaded.
const std::vector<std::string>& QTE_DamagedGameConfigs();
// Loads "configs/<name>" for every entry matching the pattern (relative to the program folder) whose
// name does not begin with '.', in name order.
void QTE_LoadGameConfigs(const char* pattern);
// Forgets the list (the records stay allocated: document windows still point to them), loads
// "configs/*.cfg", refreshes the settings window's list and rebuilds the games list.
void QTE_ReloadGameConfigs();
// Writes the record to its file in "configs/" (through "<name>.tmp" and a rename); false, with a
// message, when a value holds a '"' or the file cannot be written (the old file is then untouched).
bool QTE_UpdateConfig(qte_game_cfg_s* config);
// Where a configuration stored under that file name is written: "configs/" and the name's last
// component ('/' or '\' separated), so "../x.cfg" writes "configs/x.cfg"; empty when that component is
// no file name.
std::string QTE_GameConfigWritePath(const char* fileName);
// A new record with the two names (cut to 259 characters), appended to the list and written at once.
qte_game_cfg_s* QTE_CreateGameConfig(const char* fileName, const char* gameName);
// Takes the record out of the list and its game out of the games, as when its file is deleted; both stay
// allocated until QTE_FreeGameConfigs, as open document windows may still point to them.
void QTE_ForgetGameConfig(qte_game_cfg_s* config);
// Whether the record was taken out by QTE_ForgetGameConfig: its file was deleted.
bool QTE_GameConfigForgotten(const qte_game_cfg_s* config);
// The first record whose file name equals the name regardless of letter case; null when none does.
qte_game_cfg_s* QTE_FindGameConfig(const char* name);
// Frees every record with its FGD paths and programs, empties the list and frees the games.
void QTE_FreeGameConfigs();
