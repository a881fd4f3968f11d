/*
 * Pins the byte layout of the exchange records, the serializer table and the entity render record
 * shared with plug-ins, by comparing sizeof and offsetof against fixed numbers. A second test
 * copies raw bytes into packed records to show that fields at unaligned offsets read back intact.
 */
#include "plugins/plugin_api/ExchangeRecords.h"
#include "plugins/plugin_api/EntityRenderRecord.h"
#include "plugins/plugin_api/SerializerInterface.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace
{
// One expected field of a record: its printed name, its real offset, and the offset it must have.
struct Field
{
    const char* name;
    size_t offset;
    size_t expected;
};

// Checks the size first, then every field, and names each failure as record.field so one run lists
// every moved field.
void ExpectLayout(const char* record, size_t size, size_t expectedSize, std::initializer_list<Field> fields)
{
    EXPECT_EQ(size, expectedSize) << record;
    for (const Field& field : fields)
        EXPECT_EQ(field.offset, field.expected) << record << "." << field.name;
}

// Builds a Field from a member name, stringizing it for the failure message and taking its offset
// in Type.
#define FIELD(Type, member, at)                                                                              \
    Field                                                                                                    \
    {                                                                                                        \
#member, offsetof(Type, member), at                                                                  \
    }
} // namespace

// Records without pointers keep their exact byte layout; records with pointers their x86-64 one.
TEST(ExchangeRecords, Layouts)
{
    // The 256-byte texture name is followed by lightmapScale at 256, and each axis takes 12 bytes
    // before its shift, for 304 in all.
    ExpectLayout("ExchangeTextureBlock", sizeof(ExchangeTextureBlock), 304,
                 {FIELD(ExchangeTextureBlock, texture, 0), FIELD(ExchangeTextureBlock, lightmapScale, 256),
                  FIELD(ExchangeTextureBlock, uAxis, 260), FIELD(ExchangeTextureBlock, uShift, 272),
                  FIELD(ExchangeTextureBlock, vAxis, 276), FIELD(ExchangeTextureBlock, vShift, 288),
                  FIELD(ExchangeTextureBlock, uScale, 292), FIELD(ExchangeTextureBlock, vScale, 296),
                  FIELD(ExchangeTextureBlock, rotation, 300)});
    // The face's texture starts at 20 and spans one 304-byte texture block, so normal starts at 20
    // + 304 = 324.
    ExpectLayout("ExchangeFace", sizeof(ExchangeFace), 448,
                 {FIELD(ExchangeFace, points, 0), FIELD(ExchangeFace, texCoords, 8),
                  FIELD(ExchangeFace, pointCount, 16), FIELD(ExchangeFace, texture, 20),
                  FIELD(ExchangeFace, normal, 324), FIELD(ExchangeFace, distance, 336),
                  FIELD(ExchangeFace, planePoints, 340), FIELD(ExchangeFace, exactPlanePoints, 376)});
    // Four 4-byte fields with no padding give 16 bytes.
    ExpectLayout("ExchangeBrush", sizeof(ExchangeBrush), 16,
                 {FIELD(ExchangeBrush, firstFace, 0), FIELD(ExchangeBrush, faceCount, 4),
                  FIELD(ExchangeBrush, group, 8), FIELD(ExchangeBrush, entity, 12)});
    // Key and value are 256 bytes each, for 512.
    ExpectLayout("ExchangeKeyValue", sizeof(ExchangeKeyValue), 512,
                 {FIELD(ExchangeKeyValue, key, 0), FIELD(ExchangeKeyValue, value, 256)});
    // pairs follows group at 8 and render follows pairCount at 24, so the record is 32 bytes.
    ExpectLayout("ExchangeEntity", sizeof(ExchangeEntity), 32,
                 {FIELD(ExchangeEntity, group, 0), FIELD(ExchangeEntity, pairs, 8),
                  FIELD(ExchangeEntity, pairCount, 16), FIELD(ExchangeEntity, render, 24)});
    // The record is packed: visible is one byte at 260, colour starts at the odd offset 261 and
    // takes 12 bytes, and parent ends at 273 + 4 = 277 with no tail padding.
    ExpectLayout("ExchangeGroup", sizeof(ExchangeGroup), 277,
                 {FIELD(ExchangeGroup, name, 0), FIELD(ExchangeGroup, ownIndex, 256),
                  FIELD(ExchangeGroup, visible, 260), FIELD(ExchangeGroup, colour, 261),
                  FIELD(ExchangeGroup, parent, 273)});
    ExpectLayout("ExchangeTerrainBrush", sizeof(ExchangeTerrainBrush), 12,
                 {FIELD(ExchangeTerrainBrush, firstFace, 0), FIELD(ExchangeTerrainBrush, faceCount, 4),
                  FIELD(ExchangeTerrainBrush, group, 8)});
    // Each 4-byte count is followed by a gap up to the next field at a multiple of 8, and the size
    // rounds 372 up to 376.
    ExpectLayout("ExchangeTerrainFace", sizeof(ExchangeTerrainFace), 376,
                 {FIELD(ExchangeTerrainFace, corners, 0), FIELD(ExchangeTerrainFace, resolution, 48),
                  FIELD(ExchangeTerrainFace, texture, 52), FIELD(ExchangeTerrainFace, texCoords, 312),
                  FIELD(ExchangeTerrainFace, texCoordCount, 320), FIELD(ExchangeTerrainFace, vertices, 328),
                  FIELD(ExchangeTerrainFace, vertexCount, 336), FIELD(ExchangeTerrainFace, normals, 344),
                  FIELD(ExchangeTerrainFace, normalCount, 352), FIELD(ExchangeTerrainFace, indices, 360),
                  FIELD(ExchangeTerrainFace, indexCount, 368)});
    // The 256-byte source spans 8 to 264 and cameras takes 96 bytes, from 292 to 388.
    ExpectLayout("ExchangeMapInfo", sizeof(ExchangeMapInfo), 420,
                 {FIELD(ExchangeMapInfo, size, 0), FIELD(ExchangeMapInfo, reserved, 4),
                  FIELD(ExchangeMapInfo, source, 8), FIELD(ExchangeMapInfo, editTime, 264),
                  FIELD(ExchangeMapInfo, reserved2, 268), FIELD(ExchangeMapInfo, cameras, 292),
                  FIELD(ExchangeMapInfo, viewModes, 388), FIELD(ExchangeMapInfo, renderTypes, 404)});
    ExpectLayout("DataBlock", sizeof(DataBlock), 16, {FIELD(DataBlock, data, 0), FIELD(DataBlock, bytes, 8)});
    // Ten slots of 8 bytes each, in this order, give 80 bytes.
    ExpectLayout("SerializerInterface", sizeof(SerializerInterface), 80,
                 {FIELD(SerializerInterface, SI_OpenWrite, 0), FIELD(SerializerInterface, SI_SetDataType, 8),
                  FIELD(SerializerInterface, SI_PutData, 16), FIELD(SerializerInterface, SI_CloseWrite, 24),
                  FIELD(SerializerInterface, SI_GetFilter, 32), FIELD(SerializerInterface, SI_Load, 40),
                  FIELD(SerializerInterface, SI_GetData, 48), FIELD(SerializerInterface, SI_ReleaseData, 56),
                  FIELD(SerializerInterface, SI_EndLoad, 64),
                  FIELD(SerializerInterface, SI_SetDocument, 72)});
    // Fields from selected at 21 onward sit at odd offsets; origin starts at 22 and each 12-byte
    // vector runs straight into the next.
    ExpectLayout("qte_entity_render_s", sizeof(qte_entity_render_s), 128,
                 {FIELD(qte_entity_render_s, modelIndex, 0), FIELD(qte_entity_render_s, scale, 4),
                  FIELD(qte_entity_render_s, submodelOffset, 8), FIELD(qte_entity_render_s, pointFlag, 20),
                  FIELD(qte_entity_render_s, selected, 21), FIELD(qte_entity_render_s, origin, 22),
                  FIELD(qte_entity_render_s, angles, 34), FIELD(qte_entity_render_s, modelMins, 46),
                  FIELD(qte_entity_render_s, modelMaxs, 58), FIELD(qte_entity_render_s, colour, 70),
                  FIELD(qte_entity_render_s, lightColour, 82), FIELD(qte_entity_render_s, lightIntensity, 94),
                  FIELD(qte_entity_render_s, studioState, 98), FIELD(qte_entity_render_s, sequence, 108),
                  FIELD(qte_entity_render_s, frame, 112), FIELD(qte_entity_render_s, frameRate, 116),
                  FIELD(qte_entity_render_s, flags, 120), FIELD(qte_entity_render_s, renderMode, 124)});
}

TEST(ExchangeRecords, PackedFieldsCopyAtTheirOddOffsets)
{
    // Records of one type lie back to back: the second group's colour starts at 277 + 261.
    uint8_t bytes[2 * sizeof(ExchangeGroup)] = {};
    const float colour[3] = {0.25f, 0.5f, 1.0f};
    // Writes the colour into the raw bytes at 277 + 261 = 538.
    memcpy(bytes + sizeof(ExchangeGroup) + 261, colour, sizeof(colour));
    ExchangeGroup groups[2];
    // Copying the raw bytes into the typed array only places colour where groups[1] reads it if
    // the array elements are 277 bytes apart with no padding between them.
    memcpy(groups, bytes, sizeof(bytes));
    float read[3];
    // Copies out with memcpy instead of reading the floats in place, since colour lies at an
    // unaligned offset.
    memcpy(read, groups[1].colour, sizeof(read));
    EXPECT_EQ(memcmp(read, colour, sizeof(colour)), 0);

    qte_entity_render_s render{};
    const Vector origin(16, 32, 48);
    // Places the vector at byte 22, where origin must begin.
    memcpy(reinterpret_cast<uint8_t*>(&render) + 22, &origin, sizeof(origin));
    Vector copied;
    memcpy(&copied, render.origin, sizeof(copied));
    EXPECT_EQ(copied.y, 32.0f);
}
