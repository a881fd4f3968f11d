#pragma once

#include "plugin_host/PluginLists.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

struct qte_game_cfg_s;

// What the configuration wizard does with what its pages hold, apart from the widgets: each step's
// controls copied into the configuration record the wizard builds, and the defaults a showing writes.

// A build program as the wizard's grid holds it.
struct QTE_WizardProgramRow
{
    std::string alias;
    std::string description;
    std::string path;
};

// The row that "Добавить" appends to a build program grid: texts to replace, the description naming the
// aliases the default compile commands use, the path a Linux one.
QTE_WizardProgramRow QTE_NewProgramRow();

// Alias and description of the four program rows a showing writes: CSG, BSP, VIS and RAD, the last
// one ZOL when the day is 1 April in universal time.
struct QTE_WizardProgramName
{
    const char* alias;
    const char* description;
};
std::array<QTE_WizardProgramName, 4> QTE_WizardProgramNames(std::time_t now);

// The index in the list of the plug-in whose description equals the default's regardless of letter
// case (Cyrillic letters too); the last such one when several do, -1 when none does.
int QTE_DefaultPluginIndex(const TPluginList& plugins, const char* defaultDescription);

// The identity of the first plug-in of the list whose description equals that one regardless of letter
// case; 0 when none does.
uint32_t QTE_FirstPluginIdentity(const TPluginList& plugins, const char* description);

// The whole-number prefix of the text as atol reads it ("2.7" is 2, "x" is 0), within 32 bits.
int32_t QTE_WholeNumber(const std::string& text);

// The file name for a typed name: "configs/<name>.cfg". A name too long for the record's file-name field
// is cut at a whole UTF-8 character so that the extension stays, and the cut is logged.
std::string QTE_ConfigFileNameFromTyped(const std::string& typed);

// The text into a configuration's field of that size; one too long is cut at a whole UTF-8 character
// and the cut is logged (false then).
bool QTE_StoreConfigText(char* field, size_t size, const std::string& text);

// Step 1: the game name; the file name only when one is typed, else the earlier one stays.
void QTE_WizardSaveName(qte_game_cfg_s* config, const std::string& gameName,
                        const std::string& typedFileName);
// Step 2: the identities of the chosen texture, export, render and game-simulation plug-ins (0 for none).
void QTE_WizardSavePlugins(qte_game_cfg_s* config, uint32_t texture, uint32_t exporter, uint32_t render,
                           uint32_t gameSimulation);
// Step 3: game folder, mod and the FGD files in order, replacing the earlier list.
void QTE_WizardSavePaths(qte_game_cfg_s* config, const std::string& gamePath, const std::string& modName,
                         const std::vector<std::string>& fgdFiles);
// Step 4: one build program per row, each text cut to its field.
void QTE_WizardSavePrograms(qte_game_cfg_s* config, const std::vector<QTE_WizardProgramRow>& rows);

// Step 5 as typed. A world size above 131072 asks whether to keep it; No stores 131072. The scales keep
// their whole-number part only. An entity class is stored only when one is chosen (null: none).
struct QTE_WizardParameters
{
    std::string worldSize;
    std::string textureScale;
    std::string lightmapScale;
    const std::string* brushEntity = nullptr;
    const std::string* pointEntity = nullptr;
};
void QTE_WizardSaveParameters(qte_game_cfg_s* config, const QTE_WizardParameters& parameters);

// Frees the record's FGD names and build programs and zeroes it.
void QTE_WizardClearConfig(qte_game_cfg_s* config);
