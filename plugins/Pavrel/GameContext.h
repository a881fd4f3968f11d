#pragma once

#include "core/common/MiniVector.h"
#include "plugins/Pavrel/GameFileSystem.h"
#include "plugins/Pavrel/Model.h"
#include "plugins/Pavrel/ShaderProgram.h"
#include "plugins/plugin_api/RenderRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

struct qte_entity_render_s;

// Everything the engine loads for one game configuration: its file system, its sky boxes, its cache of
// models (a model's index in the cache is the engine table's model index) and its shader programs.
// Identified by the address of the configuration's game-name text, so two configurations with equal
// names have two contexts. Owns its models, programs and the files it lent; all go with it.
class RE_GameContext
{
public:
    // Builds the sky list and the file system over the game folder's "valve" and mod folders, and the
    // program list with "normal_mapping_bsp".
    explicit RE_GameContext(const qte_re_game_s* game);
    ~RE_GameContext();
    RE_GameContext(const RE_GameContext&) = delete;
    RE_GameContext& operator=(const RE_GameContext&) = delete;

    const char* Identity() const { return m_identity; }

    // The model index of the name: the cached model whose name hash equals the name's (letter case
    // counts), else a new model of the name's extension appended to the cache; -1 when none can be
    // made. A name "*N" is submodel N of the world, -(N+1), read like atoi; a sign or a number past
    // 2147483646 gives -1.
    int32_t LoadModel(const char* path, const char* name);
    // Draws the record's model, or the current world's submodel for a negative index other than -1.
    void DrawEntity(qte_entity_render_s* entity);
    // Null and 0 first, then the sequences of the model at the index, when there is one.
    void GetSequences(int32_t index, re_sequence_s** sequences, int32_t* count);
    // The kind of the model at the index; 0 when there is none.
    int32_t GetModelKind(int32_t index) const;
    uint32_t ModelCount() const { return static_cast<uint32_t>(m_models.size()); }
    RE_Model* Model(uint32_t index) const { return m_models[index].get(); }

    // Fills the sky list from the sky boxes in the mod folder's gfx/env, then textures/skybox: their
    // ".tga" files (letter case aside) in byte order of their names.
    void ScanSkies(const char* gameFolder, const char* modFolder);
    // Adds the sky a side file names (its base name less the two-letter side) unless the list holds it
    // already, letter case aside. A base name shorter than 3 characters names none; a sky name or
    // folder too long for its record is left out with a message.
    void AddSkyFile(const char* file);
    MiniVector<re_sky_s>& Skies() { return m_skies; }
    int32_t SkyIndex() const { return m_skyIndex; }
    void SetSkyIndex(int32_t index) { m_skyIndex = index; }

    RE_GameFileSystem& FileSystem() { return m_fileSystem; }
    // A whole game file lent to the host until FreeFile, or until the context goes.
    void* LoadFile(const char* name, int32_t* size);
    // Frees a file this context lent; false when the bytes are not one of its files.
    bool FreeFile(void* bytes);

    // The first program whose name hash equals the name's, or null.
    RE_ShaderProgram* FindProgram(const char* name) const;
    const std::vector<std::unique_ptr<RE_ShaderProgram>>& Programs() const { return m_programs; }
    // Builds every program again from its sources.
    void ReloadPrograms();

private:
    // Gives every loaded sky side back.
    void FreeSkies();

    const char* m_identity;
    int32_t m_skyIndex = 0;
    MiniVector<re_sky_s> m_skies;
    std::vector<std::unique_ptr<RE_Model>> m_models;
    RE_GameFileSystem m_fileSystem;
    std::vector<std::unique_ptr<RE_ShaderProgram>> m_programs;
    std::vector<void*> m_lentFiles;
};
