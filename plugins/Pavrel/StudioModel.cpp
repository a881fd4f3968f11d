/*
 * Loads a studio model file with its companion texture file and sequence-group files, checks its
 * tables, uploads each skin as a GL texture and builds the host's sequence list; a failure in
 * loading or checking ends in Unload, so the model draws its placeholder. A draw first fixes the
 * entity record (sequence, frame, controller and blend bytes, bounds), then poses the skeleton
 * into the pose buffers and per-bone transforms, then for each body part transforms one model's
 * vertices and walks its meshes' command lists. PoseAndTransform runs the same posing without the
 * GL calls. The controller adjustments and the four pose buffers are process-wide, so each posing
 * overwrites them for every model.
 */
#include "plugins/Pavrel/StudioModel.h"

#include "engine/GLEntryPoints.h"
#include "engine/PolygonOffsetScope.h"

#include "core/common/ByteReader.h"
#include "plugins/Pavrel/EntityRecord.h"
#include "plugins/Pavrel/ModelDrawing.h"
#include "plugins/Pavrel/ModelFile.h"
#include "plugins/Pavrel/PavrelGL.h"
#include "plugins/Pavrel/StudioAnimation.h"
#include "plugins/mapframe/MapPluginApi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

namespace
{
// Only this version is read; any other stated version is reported and the model unloads.
constexpr int32_t STUDIO_VERSION = 10;
// Where a texture record keeps its pixels' offset, and after the upload its GL name.
constexpr size_t TEXTURE_NAME_FIELD = 76;
// A masked skin gets alpha 0 where a texel's red and green are 0 and its blue is above 224, and
// its meshes draw blended.
constexpr int32_t TEXTURE_MASKED = 0x40;
// The largest side PowerOfTwoSize grows a skin to; a larger source is sampled down to it.
constexpr int32_t MAX_SKIN_SIZE = 256;
// Bit of a sequence's flags that makes StudioFixFrame wrap the frame and the sequence list report
// a loop.
constexpr int32_t SEQUENCE_LOOPS = 1;
// Bit of the entity's flags that asks Draw for the overlay pass.
constexpr uint32_t ENTITY_OVERLAY = 1;
// PrepareSequence writes this into each of the four controller bytes and the two blend bytes; it
// sits near the middle of 0..255.
constexpr uint8_t CONTROLLER_REST = 127;
// Bits of a sequence's motion type; each zeroes that axis of the motion bone's posed position.
constexpr int32_t MOTION_X = 1, MOTION_Y = 2, MOTION_Z = 4;

// Process-wide, as every studio model shares them: one adjustment per bone controller, kept between
// draws and models, and the pose buffers.
float g_adjustments[STUDIO_MAX_CONTROLLERS] = {};
// Pose 0 receives the final pose; poses 1 to 3 hold the extra blends of a sequence with two or
// four of them.
RE_StudioModel::BonePose g_poses[4];

// The companion of a model file: its name without the last four characters (".mdl") and the ending;
// none for a name too short to have them.
std::optional<std::string> Companion(const std::string& name, const std::string& ending)
{
    // Example: "a.mdl" with ending "T.mdl" gives "aT.mdl"; "abc" is too short and gives none.
    if (name.size() < 4)
        return std::nullopt;
    return name.substr(0, name.size() - 4) + ending;
}

// The smallest power of two at least size, held to MAX_SKIN_SIZE: 100 gives 128, 300 gives 256,
// and 0 or a negative size gives 1.
int32_t PowerOfTwoSize(int32_t size)
{
    int32_t out = 1;
    while (out < size && out < MAX_SKIN_SIZE)
        out *= 2;
    return out;
}

// The sequence list's rate: a frame rate that is not finite counts as 0, the others are cut to an
// integer within the int range.
int32_t IntegerRate(float rate)
{
    // Examples: 29.9 gives 29, -1.5 gives -1, and 1e12 is clamped first and gives the largest
    // int32.
    if (!std::isfinite(rate))
        return 0;
    return static_cast<int32_t>(std::trunc(
        std::clamp(static_cast<double>(rate), static_cast<double>(std::numeric_limits<int32_t>::min()),
                   static_cast<double>(std::numeric_limits<int32_t>::max()))));
}

// Reads a bone's 16-bit channel offset from its animation record with memcpy, as it need not be
// aligned: channels 0 to 2 are positions and 3 to 5 rotations, and the callers take 0 as no data.
uint16_t ChannelOffset(const StudioSequence& sequence, size_t record, size_t channel)
{
    uint16_t offset;
    memcpy(&offset, sequence.file.data + record + 2 * channel, sizeof(offset));
    return offset;
}
} // namespace

// A read that yields no bytes is reported and returns with the model unloaded; every other path
// that does not reach the successful return ends in Unload, so Loaded() is true only with checked
// tables.
RE_StudioModel::RE_StudioModel(const char* path, const char* name)
    : RE_Model(path, name), m_givenName(name), m_givenPath(path ? path : ""), m_hasPath(path != nullptr)
{
    void* bytes = nullptr;
    ReadModelFile(path, name, &bytes, &m_mainSize);
    m_main.reset(static_cast<uint8_t*>(bytes));
    if (!m_main)
    {
        PluginPrintf("RE_StudioModel(): не удалось загрузить файл \"%s\"!", name);
        return;
    }
    ByteReader reader(m_main.get(), static_cast<size_t>(m_mainSize));
    // Zeroed so a file too short for the tag cannot compare equal.
    char magic[4] = {};
    reader.readBytes(magic, sizeof(magic));
    // An absent version fails both version tests and leaves the verdict to ReadStudioHeader.
    const std::optional<int32_t> version = reader.read<int32_t>();
    StudioHeader header;
    // A version-10 file with this tag is reported as holding only animations and is unloaded.
    if (version == STUDIO_VERSION && memcmp(magic, "IDSQ", 4) == 0)
        PluginPrintf("RE_StudioModel(): попытка загрузить модель только с анимациями");
    else if (version && version != STUDIO_VERSION)
        PluginPrintf("RE_StudioModel(): не поддерживаемая версия формата у \"%s\"(%d, должно быть 10)", name,
                     *version);
    else if (!ReadStudioHeader(File(m_main, m_mainSize), header))
        PluginPrintf("RE_StudioModel(): модель \"%s\" повреждена: %s", name, "файл короче заголовка");
    else
    {
        // With no textures in the main file they come from the companion T file; a missing one is
        // only reported, and the main file then stands in for texture reads.
        if (header.textureCount == 0)
            LoadTextureModel();
        if (header.groupCount > 1)
            LoadSequenceGroups(header.groupCount);
        // Slot 0 and every group file that was not read stay empty views, since LoadSequenceGroups
        // never fills m_groups[0].
        std::array<StudioBytes, STUDIO_MAX_GROUPS> groups;
        for (size_t i = 0; i < groups.size(); ++i)
            groups[i] = File(m_groups[i], m_groupSizes[i]);
        const StudioBytes textures =
            m_textureFile ? File(m_textureFile, m_textureFileSize) : File(m_main, m_mainSize);
        std::string fault;
        if (ReadStudioTables(File(m_main, m_mainSize), textures, groups, m_tables, fault))
        {
            // Both steps read m_tables, so they come only after the tables pass their checks.
            UploadTextures();
            BuildSequenceList();
            return;
        }
        PluginPrintf("RE_StudioModel(): модель \"%s\" повреждена: %s", name, fault.c_str());
    }
    Unload();
}

RE_StudioModel::~RE_StudioModel()
{
    // The GL names are read back from the texture file bytes, which the members still hold while
    // this body runs.
    if (!Loaded() || !RE_HasCurrentGLContext())
        return;
    for (size_t i = 0; i < m_tables.textures.size(); ++i)
    {
        const GLuint texture = TextureName(i);
        glDeleteTextures(1, &texture);
    }
}

StudioBytes RE_StudioModel::File(const Bytes& bytes, int32_t size) const
{
    // A view over the whole buffer; a null buffer gives an empty view.
    return bytes ? StudioBytes{bytes.get(), static_cast<size_t>(size)} : StudioBytes{};
}

uint8_t* RE_StudioModel::TextureFileBytes() const
{
    // The buffer holding the texture records, where UploadTexture writes each GL name.
    return m_textureFile ? m_textureFile.get() : m_main.get();
}

void RE_StudioModel::Unload()
{
    // Loaded() turns false and Tables() empty; m_sequenceList is left alone and is empty here, as
    // only a successful load builds it.
    m_main.reset();
    m_textureFile.reset();
    for (Bytes& group : m_groups)
        group.reset();
    m_tables = StudioTables();
}

void RE_StudioModel::LoadTextureModel()
{
    const std::optional<std::string> name = Companion(m_givenName, "T.mdl");
    // The name and path take the same ending; a path goes to ReadModelFile only when one was
    // given.
    const std::optional<std::string> path = m_hasPath ? Companion(m_givenPath, "T.mdl") : std::nullopt;
    void* bytes = nullptr;
    if (name)
        ReadModelFile(path ? path->c_str() : nullptr, name->c_str(), &bytes, &m_textureFileSize);
    m_textureFile.reset(static_cast<uint8_t*>(bytes));
    if (!m_textureFile)
        PluginPrintf("LoadTextureModel(): файл не найден!");
}

void RE_StudioModel::LoadSequenceGroups(int32_t groupCount)
{
    // Groups 1 up to the smaller of the count and STUDIO_MAX_GROUPS come from files with a
    // two-digit ending, "a.mdl" giving "a01.mdl" for group 1; a missing file leaves its slot null.
    for (int32_t i = 1; i < std::min(groupCount, STUDIO_MAX_GROUPS); ++i)
    {
        char ending[16];
        snprintf(ending, sizeof(ending), "%02d.mdl", i);
        const std::optional<std::string> name = Companion(m_givenName, ending);
        const std::optional<std::string> path = m_hasPath ? Companion(m_givenPath, ending) : std::nullopt;
        void* bytes = nullptr;
        if (name)
            ReadModelFile(path ? path->c_str() : nullptr, name->c_str(), &bytes,
                          &m_groupSizes[static_cast<size_t>(i)]);
        m_groups[static_cast<size_t>(i)].reset(static_cast<uint8_t*>(bytes));
    }
}

void RE_StudioModel::UploadTextures()
{
    const uint8_t* file = TextureFileBytes();
    for (const StudioTexture& texture : m_tables.textures)
    {
        // Each skin's 8-bit indices, width by height, are followed directly by its palette of
        // three bytes per entry.
        const uint8_t* pixels = file + texture.pixels;
        UploadTexture(texture, pixels,
                      pixels + static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height));
    }
}

void RE_StudioModel::UploadTexture(const StudioTexture& texture, const uint8_t* pixels,
                                   const uint8_t* palette)
{
    // Example: a 100 by 300 skin becomes a 128 by 256 texture.
    const int32_t width = PowerOfTwoSize(texture.width);
    const int32_t height = PowerOfTwoSize(texture.height);
    // Each output pixel averages four source pixels a quarter of a step either side of its centre.
    std::vector<size_t> columns1(static_cast<size_t>(width)), columns2(static_cast<size_t>(width));
    for (int32_t i = 0; i < width; ++i)
    {
        // Example: source width 100 and width 128 put output column 127 on source columns 99
        // (127.25 · 100 / 128 = 99.4) and 99 (99.8); both offsets stay below the source width.
        columns1[static_cast<size_t>(i)] = static_cast<size_t>((i + 0.25f) * texture.width / width);
        columns2[static_cast<size_t>(i)] = static_cast<size_t>((i + 0.75f) * texture.width / width);
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    uint8_t* out = rgba.data();
    for (int32_t j = 0; j < height; ++j)
    {
        // The sampled source row times the source width gives that row's first index.
        const size_t row1 =
            static_cast<size_t>((j + 0.25f) * texture.height / height) * static_cast<size_t>(texture.width);
        const size_t row2 =
            static_cast<size_t>((j + 0.75f) * texture.height / height) * static_cast<size_t>(texture.width);
        for (int32_t i = 0; i < width; ++i, out += 4)
        {
            const size_t c1 = columns1[static_cast<size_t>(i)], c2 = columns2[static_cast<size_t>(i)];
            const uint8_t* samples[4] = {palette + 3 * pixels[row1 + c1], palette + 3 * pixels[row1 + c2],
                                         palette + 3 * pixels[row2 + c1], palette + 3 * pixels[row2 + c2]};
            for (size_t channel = 0; channel < 3; ++channel)
            {
                // The sum of four samples shifted right by 2 is their average, rounded down.
                out[channel] = static_cast<uint8_t>(
                    (samples[0][channel] + samples[1][channel] + samples[2][channel] + samples[3][channel]) >>
                    2);
            }
            const bool clear = (texture.flags & TEXTURE_MASKED) && out[0] == 0 && out[1] == 0 && out[2] > 224;
            out[3] = clear ? 0 : 255;
        }
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    // TextureName and the destructor read the name back from this place in the texture file bytes.
    memcpy(TextureFileBytes() + texture.record + TEXTURE_NAME_FIELD, &name, sizeof(name));
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The texture's colour is multiplied by the fragment colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

uint32_t RE_StudioModel::TextureName(size_t i) const
{
    // An unloaded model or an index past the textures answers 0.
    if (!Loaded() || i >= m_tables.textures.size())
        return 0;
    uint32_t name;
    memcpy(&name, TextureFileBytes() + m_tables.textures[i].record + TEXTURE_NAME_FIELD, sizeof(name));
    return name;
}

void RE_StudioModel::BuildSequenceList()
{
    for (const StudioSequence& sequence : m_tables.sequences)
    {
        re_sequence_s entry{};
        // The float rate goes to the list as an integer, the loop bit as 0 or 1, and the name as
        // its raw bytes.
        entry.frameRate = IntegerRate(sequence.frameRate);
        entry.loops = (sequence.flags & SEQUENCE_LOOPS) ? 1 : 0;
        memcpy(entry.name, sequence.name, sizeof(sequence.name));
        m_sequenceList.push_back(entry);
    }
}

void RE_StudioModel::GetSequences(re_sequence_s** sequences, int32_t* count)
{
    // An unloaded or sequence-less model answers with the base class's list.
    if (m_sequenceList.empty())
    {
        RE_Model::GetSequences(sequences, count);
        return;
    }
    *sequences = m_sequenceList.data();
    *count = static_cast<int32_t>(m_sequenceList.size());
}

void RE_StudioModel::Draw(qte_entity_render_s* entity)
{
    if (!Loaded())
    {
        DrawPlaceholder(entity);
        return;
    }
    // A model without body parts draws nothing; PoseSkeleton has still fixed the entity record.
    if (!PoseSkeleton(entity))
        return;
    const int32_t mode = entity->renderMode;
    // In the lighted pass texturing and the render mode are neither set nor ended here.
    if (mode != ENTITY_RENDER_LIGHTED_PASS)
    {
        glEnable(GL_TEXTURE_2D);
        BeginRenderMode(entity);
    }
    for (const StudioBodyPart& part : m_tables.bodyParts)
    {
        // TransformVertices and DrawMeshes both read the model through m_bodyModel.
        m_bodyModel = BodyModel(part);
        if (!m_bodyModel)
            continue;
        TransformVertices();
        DrawMeshes();
        // The overlay draws the same transformed meshes again under a polygon offset, between
        // BeginOverlay and EndOverlay.
        if (mode != ENTITY_RENDER_WIREFRAME && mode != ENTITY_RENDER_LIGHTED_PASS &&
            (entity->flags & ENTITY_OVERLAY))
        {
            const QTE_PolygonOffsetScope offset;
            BeginOverlay(entity);
            DrawMeshes();
            EndOverlay(entity);
        }
    }
    if (mode != ENTITY_RENDER_LIGHTED_PASS)
        EndRenderMode(entity);
}

void RE_StudioModel::PoseAndTransform(qte_entity_render_s* entity)
{
    // m_bodyModel is left on the last part's model, and BoneTransform answers with this pose.
    if (!Loaded() || !PoseSkeleton(entity))
        return;
    for (const StudioBodyPart& part : m_tables.bodyParts)
    {
        m_bodyModel = BodyModel(part);
        if (m_bodyModel)
            TransformVertices();
    }
}

bool RE_StudioModel::PoseSkeleton(qte_entity_render_s* entity)
{
    // The record is fixed even when there is nothing to draw; the model matrix comes before the
    // bones, as root bones hang from it.
    PrepareSequence(entity);
    if (m_tables.bodyParts.empty())
        return false;
    ComputeModelMatrix();
    BuildBoneTransforms();
    return true;
}

void RE_StudioModel::PrepareSequence(qte_entity_render_s* entity)
{
    m_entity = entity;
    // Four controllers and two blends at rest, body 0.
    const uint8_t state[sizeof(entity->studioState)] = {CONTROLLER_REST, CONTROLLER_REST, CONTROLLER_REST,
                                                        CONTROLLER_REST, CONTROLLER_REST, CONTROLLER_REST};
    // Each call overwrites the controller and blend bytes, so values the record carried are not
    // used; the bytes after the sixth are 0.
    memcpy(entity->studioState, state, sizeof(state));
    const int32_t count = static_cast<int32_t>(m_tables.sequences.size());
    // A sequence index outside the list, such as -1 or the count, becomes 0.
    if (entity->sequence < 0 || entity->sequence >= count)
        entity->sequence = 0;
    if (count == 0)
    {
        // Nothing to play: the rest pose, standing still, the bounds as the host gave them.
        entity->frame = 0.0f;
        entity->frameRate = 0.0f;
        return;
    }
    const StudioSequence& sequence = m_tables.sequences[static_cast<size_t>(entity->sequence)];
    entity->frameRate = std::isfinite(sequence.frameRate) ? sequence.frameRate : 0.0f;
    // Example: a 10-frame sequence that does not loop holds frame 12.5 at 8.999.
    entity->frame =
        StudioFixFrame(entity->frame, sequence.frameCount, (sequence.flags & SEQUENCE_LOOPS) != 0);
    // The sequence's bounds replace the record's bounds on each call.
    RE_WriteEntityVector(entity, offsetof(qte_entity_render_s, modelMins), sequence.mins);
    RE_WriteEntityVector(entity, offsetof(qte_entity_render_s, modelMaxs), sequence.maxs);
}

void RE_StudioModel::ComputeModelMatrix()
{
    m_modelMatrix = StudioEntityMatrix(RE_ReadEntityVector(m_entity, offsetof(qte_entity_render_s, angles)),
                                       RE_EntityOrigin(m_entity));
}

// Adjustment i belongs to controller i of the model being posed; a type StudioAdjustController
// leaves alone keeps the value from an earlier posing, of any model.
void RE_StudioModel::ApplyControllers()
{
    for (size_t i = 0; i < m_tables.controllers.size(); ++i)
    {
        const StudioController& c = m_tables.controllers[i];
        StudioAdjustController(c.type,
                               StudioControllerValue(c.type, c.start, c.end, c.index, m_entity->studioState),
                               g_adjustments[i]);
    }
}

// Channels 3 to 5 give the angles: each starts at the bone's rest value, takes the channel's two
// values for frame k scaled by the bone's scale, then any controller adjustment; equal angle sets
// need no slerp, others blend by s.
StudioQuaternion RE_StudioModel::BoneRotation(size_t bone, const StudioSequence& sequence, size_t record,
                                              int32_t k, float s) const
{
    const StudioBone& b = m_tables.bones[bone];
    Vector a1, a2;
    for (int j = 0; j < 3; ++j)
    {
        const size_t channel = 3 + static_cast<size_t>(j);
        a1[j] = a2[j] = b.value[channel];
        // A sequence without file bytes, as NO_SEQUENCE, or an offset of 0 keeps the rest value.
        if (const uint16_t offset = sequence.file.data ? ChannelOffset(sequence, record, channel) : 0)
        {
            if (const auto pair =
                    StudioChannel(sequence.file.data, sequence.file.size, record + offset).Rotation(k))
            {
                a1[j] = b.value[channel] + pair->first * b.scale[channel];
                a2[j] = b.value[channel] + pair->second * b.scale[channel];
            }
        }
        // -1 means no controller drives this channel.
        if (b.controller[channel] != -1)
        {
            a1[j] += g_adjustments[b.controller[channel]];
            a2[j] += g_adjustments[b.controller[channel]];
        }
    }
    if (a1.x == a2.x && a1.y == a2.y && a1.z == a2.z)
        return StudioAngleQuaternion(a1);
    return StudioSlerp(StudioAngleQuaternion(a1), StudioAngleQuaternion(a2), s);
}

// Channels 0 to 2 give the position: the rest value plus the channel's value for frame k and
// fraction s, scaled, plus any controller adjustment.
Vector RE_StudioModel::BonePosition(size_t bone, const StudioSequence& sequence, size_t record, int32_t k,
                                    float s) const
{
    const StudioBone& b = m_tables.bones[bone];
    Vector position;
    for (int j = 0; j < 3; ++j)
    {
        const size_t channel = static_cast<size_t>(j);
        position[j] = b.value[channel];
        if (const uint16_t offset = sequence.file.data ? ChannelOffset(sequence, record, channel) : 0)
        {
            if (const auto value =
                    StudioChannel(sequence.file.data, sequence.file.size, record + offset).Position(k, s))
                position[j] += *value * b.scale[channel];
        }
        if (b.controller[channel] != -1)
            position[j] += g_adjustments[b.controller[channel]];
    }
    return position;
}

void RE_StudioModel::PoseBones(BonePose& pose, const StudioSequence* sequence, size_t records, float frame)
{
    ApplyControllers();
    // Example: frame 3.25 gives k = 3 and s = 0.25; StudioFixFrame has kept the frame from going
    // negative.
    const int32_t k = static_cast<int32_t>(frame);
    const float s = frame - static_cast<float>(k);
    // Without a sequence the bones take their rest values.
    static const StudioSequence NO_SEQUENCE{};
    const StudioSequence& played = sequence ? *sequence : NO_SEQUENCE;
    for (size_t i = 0; i < m_tables.bones.size(); ++i)
    {
        // Records run blend by blend, one per bone: with 20 bones, records = 20 puts bone 3 of
        // blend 1 at record 23.
        const size_t record = played.animation + (records + i) * STUDIO_ANIMATION_RECORD_SIZE;
        pose.rotations[i] = BoneRotation(i, played, record, k, s);
        pose.positions[i] = BonePosition(i, played, record, k, s);
    }
    // Without a sequence there is no motion to remove.
    if (!sequence)
        return;
    Vector& motion = pose.positions[static_cast<size_t>(played.motionBone)];
    if (played.motionType & MOTION_X)
        motion.x = 0.0f;
    if (played.motionType & MOTION_Y)
        motion.y = 0.0f;
    if (played.motionType & MOTION_Z)
        motion.z = 0.0f;
}

void RE_StudioModel::BlendPoses(BonePose& a, const BonePose& b, float t, size_t boneCount)
{
    // Positions blend linearly: t = 0.25 gives 0.75 of a plus 0.25 of b.
    t = std::clamp(t, 0.0f, 1.0f);
    for (size_t i = 0; i < boneCount; ++i)
    {
        a.rotations[i] = StudioSlerp(a.rotations[i], b.rotations[i], t);
        a.positions[i] = a.positions[i] * (1.0f - t) + b.positions[i] * t;
    }
}

void RE_StudioModel::BuildBoneTransforms()
{
    const size_t boneCount = m_tables.bones.size();
    const StudioSequence* sequence =
        m_tables.sequences.empty() ? nullptr : &m_tables.sequences[static_cast<size_t>(m_entity->sequence)];
    const float frame = m_entity->frame;
    // The blend bytes scale to 0..1; the rest value 127 gives about 0.498.
    const float blend0 = m_entity->studioState[4] / 255.0f;
    const float blend1 = m_entity->studioState[5] / 255.0f;
    // Two blends mix poses 0 and 1 by blend0; four also mix poses 2 and 3 by blend0, then both
    // results by blend1; other counts above 1 use only the first two.
    PoseBones(g_poses[0], sequence, 0, frame);
    if (sequence && sequence->blendCount > 1)
    {
        PoseBones(g_poses[1], sequence, boneCount, frame);
        BlendPoses(g_poses[0], g_poses[1], blend0, boneCount);
        if (sequence->blendCount == 4)
        {
            PoseBones(g_poses[2], sequence, 2 * boneCount, frame);
            PoseBones(g_poses[3], sequence, 3 * boneCount, frame);
            BlendPoses(g_poses[2], g_poses[3], blend0, boneCount);
            BlendPoses(g_poses[0], g_poses[2], blend1, boneCount);
        }
    }
    // Each bone reads its parent's transform as already built in this pass, so parents must come
    // before their children; a root (-1) hangs from the model matrix.
    for (size_t i = 0; i < boneCount; ++i)
    {
        const StudioMatrix bone = StudioQuaternionMatrix(g_poses[0].rotations[i], g_poses[0].positions[i]);
        const int32_t parent = m_tables.bones[i].parent;
        m_boneTransforms[i] =
            StudioConcat(parent == -1 ? m_modelMatrix : m_boneTransforms[static_cast<size_t>(parent)], bone);
    }
}

const StudioBodyModel* RE_StudioModel::BodyModel(const StudioBodyPart& part) const
{
    // The record's body is always 0, which picks model 0 of every part whatever its base.
    return part.models.empty() ? nullptr : &part.models[0];
}

void RE_StudioModel::TransformVertices()
{
    // Each vertex goes through its bone's full transform into the slot of the same index, which
    // DrawMeshes reads.
    const std::vector<Vector>& vertices = m_bodyModel->vertices;
    for (size_t i = 0; i < vertices.size(); ++i)
        m_transformedVertices[i] =
            StudioTransform(m_boneTransforms[m_bodyModel->vertexBones[i]], vertices[i]);
}

void RE_StudioModel::DrawMeshes()
{
    for (const StudioMesh& mesh : m_bodyModel->meshes)
    {
        const StudioTexture& texture = m_tables.textures[static_cast<size_t>(mesh.texture)];
        glBindTexture(GL_TEXTURE_2D, TextureName(static_cast<size_t>(mesh.texture)));
        if (texture.flags & TEXTURE_MASKED)
        {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        else
            glDisable(GL_BLEND);
        // Texture coordinates come in source texels; dividing by the source size maps them onto
        // the resampled texture.
        const float sScale = 1.0f / static_cast<float>(texture.width);
        const float tScale = 1.0f / static_cast<float>(texture.height);
        // The reader starts at the mesh's command offset in the main file and may run to its end.
        ByteReader commands = *ByteReader(m_main.get(), static_cast<size_t>(m_mainSize))
                                   .sub(mesh.commands, static_cast<size_t>(m_mainSize) - mesh.commands);
        // Each run starts with a count: positive draws a strip, negative a fan of that many
        // vertices, and 0 or a failed read ends the list.
        while (const std::optional<int16_t> n = commands.read<int16_t>())
        {
            if (*n == 0)
                break;
            glBegin(*n < 0 ? GL_TRIANGLE_FAN : GL_TRIANGLE_STRIP);
            // Each vertex is four int16 values: a transformed-vertex index, one not read here,
            // then the s and t coordinates; a short read ends the run early and glEnd still closes
            // it.
            int16_t vertex[4];
            for (int32_t i = std::abs(static_cast<int32_t>(*n));
                 i > 0 && commands.readBytes(vertex, sizeof(vertex)); --i)
            {
                glTexCoord2f(vertex[2] * sScale, vertex[3] * tScale);
                const Vector& v = m_transformedVertices[static_cast<size_t>(vertex[0])];
                glVertex3f(v.x, v.y, v.z);
            }
            glEnd();
        }
    }
    // Blending belongs to the masked meshes only, not to whatever is drawn next.
    glDisable(GL_BLEND);
}
