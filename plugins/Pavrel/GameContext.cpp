/*
 * Implements one game's context. Models are cached by the ELF hash of their name and addressed by
 * their position in the cache. A name "*N" maps to a negative submodel index, which DrawEntity
 * passes to the current world. Files lent to the host are tracked until it gives them back or the
 * context is destroyed, and shader programs are found by name hash.
 */
#include "plugins/Pavrel/GameContext.h"

#include "core/common/ElfHash.h"
#include "plugins/Pavrel/GameContexts.h"
#include "plugins/Pavrel/HL1Bsp.h"
#include "plugins/Pavrel/ModelFactory.h"
#include "plugins/plugin_api/EntityRenderRecord.h"

#include <algorithm>
#include <cctype>

namespace
{
constexpr int32_t NO_MODEL = -1;
// The largest accepted submodel number: N = 2147483646 gives index -2147483647.
constexpr int64_t LAST_SUBMODEL = 2147483646;

// The submodel number after the star as atoi reads it (blanks, a '+', digits), as the model index
// -(N+1); a '-' sign, or a number whose index would not fit, is no model.
int32_t SubmodelIndex(const char* text)
{
    while (isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text == '-')
        return NO_MODEL;
    if (*text == '+')
        ++text;
    int64_t number = 0;
    for (; isdigit(static_cast<unsigned char>(*text)); ++text)
    {
        // Checking after each digit keeps the int64 from overflowing: "*5" gives -6, while
        // "*2147483647" goes past the limit and gives -1.
        number = number * 10 + (*text - '0');
        if (number > LAST_SUBMODEL)
            return NO_MODEL;
    }
    return static_cast<int32_t>(-(number + 1));
}
} // namespace

RE_GameContext::RE_GameContext(const qte_re_game_s* game)
    : m_identity(game->gameName), m_fileSystem(game->gamePath, game->modName, "valve")
{
    ScanSkies(game->gamePath, game->modName);
    RE_RegisterReloadCommand();
    m_programs.push_back(std::make_unique<RE_ShaderProgram>("normal_mapping_bsp"));
}

RE_GameContext::~RE_GameContext()
{
    // Lent files the host still holds are freed here, so the host's pointers to them stop being
    // valid once the context goes.
    FreeSkies();
    for (void* bytes : m_lentFiles)
        m_fileSystem.FreeFile(bytes);
}

int32_t RE_GameContext::LoadModel(const char* path, const char* name)
{
    if (!name)
        return NO_MODEL;
    // Only the hash is compared, so a second name with an equal hash gets the first name's cached
    // model.
    const uint32_t hash = ElfHash(name);
    if (name[0] == '*')
        return SubmodelIndex(name + 1);
    for (size_t i = 0; i < m_models.size(); ++i)
    {
        if (m_models[i]->NameHash() == hash)
            return static_cast<int32_t>(i);
    }
    RE_Model* model = RE_CreateModel(path, name);
    if (!model)
        return NO_MODEL;
    // Appended at the end, so earlier indices keep their models.
    m_models.emplace_back(model);
    return static_cast<int32_t>(m_models.size() - 1);
}

void RE_GameContext::DrawEntity(qte_entity_render_s* entity)
{
    const int32_t index = entity->modelIndex;
    // Both -1 and an empty cache draw nothing, so a submodel is drawn only after at least one
    // model has been cached.
    if (index == NO_MODEL || m_models.empty())
        return;
    if (index >= 0)
    {
        if (static_cast<size_t>(index) < m_models.size())
            m_models[static_cast<size_t>(index)]->Draw(entity);
        return;
    }
    // Any other negative index is a submodel, drawn by the current world when there is one.
    if (RE_HL1Bsp* world = RE_CurrentWorld())
        world->DrawSubmodel(entity);
}

void RE_GameContext::GetSequences(int32_t index, re_sequence_s** sequences, int32_t* count)
{
    *sequences = nullptr;
    *count = 0;
    if (index >= 0 && static_cast<size_t>(index) < m_models.size())
        m_models[static_cast<size_t>(index)]->GetSequences(sequences, count);
}

int32_t RE_GameContext::GetModelKind(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_models.size())
        return RE_MODEL_KIND_NONE;
    return m_models[static_cast<size_t>(index)]->GetKind();
}

void* RE_GameContext::LoadFile(const char* name, int32_t* size)
{
    void* bytes = m_fileSystem.LoadFile(name, size);
    // Only successful loads are recorded, so FreeFile and the destructor free exactly what the
    // host received.
    if (bytes)
        m_lentFiles.push_back(bytes);
    return bytes;
}

bool RE_GameContext::FreeFile(void* bytes)
{
    auto it = std::find(m_lentFiles.begin(), m_lentFiles.end(), bytes);
    // Unknown bytes are left alone and reported, so RE_FreeLentFile can go on to ask the next
    // context.
    if (it == m_lentFiles.end())
        return false;
    m_fileSystem.FreeFile(bytes);
    m_lentFiles.erase(it);
    return true;
}

RE_ShaderProgram* RE_GameContext::FindProgram(const char* name) const
{
    const uint32_t hash = ElfHash(name);
    for (const std::unique_ptr<RE_ShaderProgram>& program : m_programs)
    {
        if (program->NameHash() == hash)
            return program.get();
    }
    return nullptr;
}

void RE_GameContext::ReloadPrograms()
{
    for (const std::unique_ptr<RE_ShaderProgram>& program : m_programs)
        program->Compile();
}
