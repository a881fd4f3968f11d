#pragma once

#include "plugins/Pavrel/Model.h"
#include "plugins/Pavrel/StudioFile.h"
#include "plugins/Pavrel/StudioMath.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// A Half-Life studio model (MDL version 10), solid: its file with the companion texture file and
// numbered sequence-group files, skins uploaded as GL textures, and the sequence list. Drawn posed for
// the entity's sequence and frame. A file that does not load, or fails a check, leaves the model
// without bytes: it then draws its placeholder and has the default sequence list.
class RE_StudioModel : public RE_Model
{
public:
    RE_StudioModel(const char* path, const char* name);
    ~RE_StudioModel() override;

    int32_t GetKind() const override { return RE_MODEL_KIND_SOLID; }
    int32_t GetType() const override { return RE_MODEL_TYPE_STUDIO; }
    void Draw(qte_entity_render_s* entity) override;
    void GetSequences(re_sequence_s** sequences, int32_t* count) override;

    bool Loaded() const { return m_main != nullptr; }
    // The checked tables of a loaded model; empty when it did not load.
    const StudioTables& Tables() const { return m_tables; }
    // The GL name of texture i of the texture file, 0 when there is none.
    uint32_t TextureName(size_t i) const;

    // A pose: a rotation and a position per bone.
    struct BonePose
    {
        std::array<StudioQuaternion, STUDIO_MAX_BONES> rotations;
        std::array<Vector, STUDIO_MAX_BONES> positions;
    };
    // Pose a becomes the blend from a (t = 0) to b (t = 1); t is held to 0..1.
    static void BlendPoses(BonePose& a, const BonePose& b, float t, size_t boneCount);

    // The transforms of the last draw, for the caller that poses without drawing.
    const StudioMatrix& BoneTransform(size_t bone) const { return m_boneTransforms[bone]; }
    // Fixes the record, poses the skeleton and transforms the vertices of every body part's model as a
    // draw does, without drawing.
    void PoseAndTransform(qte_entity_render_s* entity);

private:
    struct FreeBytes
    {
        void operator()(void* bytes) const { free(bytes); }
    };
    using Bytes = std::unique_ptr<uint8_t, FreeBytes>;

    void LoadTextureModel();
    void LoadSequenceGroups(int32_t groupCount);
    void UploadTextures();
    void UploadTexture(const StudioTexture& texture, const uint8_t* pixels, const uint8_t* palette);
    void BuildSequenceList();
    void Unload();
    StudioBytes File(const Bytes& bytes, int32_t size) const;
    uint8_t* TextureFileBytes() const;

    // Fixes the record and poses the skeleton; false when there is no body part to draw.
    bool PoseSkeleton(qte_entity_render_s* entity);
    void PrepareSequence(qte_entity_render_s* entity);
    void ComputeModelMatrix();
    void BuildBoneTransforms();
    void ApplyControllers();
    StudioQuaternion BoneRotation(size_t bone, const StudioSequence& sequence, size_t record, int32_t k,
                                  float s) const;
    Vector BonePosition(size_t bone, const StudioSequence& sequence, size_t record, int32_t k, float s) const;
    void PoseBones(BonePose& pose, const StudioSequence* sequence, size_t records, float frame);
    const StudioBodyModel* BodyModel(const StudioBodyPart& part) const;
    void TransformVertices();
    void DrawMeshes();

    // The name and path given, for the companion files' names.
    std::string m_givenName;
    std::string m_givenPath;
    bool m_hasPath;

    Bytes m_main;
    int32_t m_mainSize = 0;
    Bytes m_textureFile; // null when the main file holds the textures
    int32_t m_textureFileSize = 0;
    std::array<Bytes, STUDIO_MAX_GROUPS> m_groups;
    std::array<int32_t, STUDIO_MAX_GROUPS> m_groupSizes{};
    StudioTables m_tables;
    std::vector<re_sequence_s> m_sequenceList;

    // The drawing state.
    qte_entity_render_s* m_entity = nullptr;
    const StudioBodyModel* m_bodyModel = nullptr;
    StudioMatrix m_modelMatrix{};
    std::array<StudioMatrix, STUDIO_MAX_BONES> m_boneTransforms{};
    std::array<Vector, STUDIO_MAX_VERTICES> m_transformedVertices;
};
