/*
 * Fixes the byte layout of the records a render plug-in and the host share. Each FieldCase gives a
 * field's measured offset and size beside the expected ones, and ExpectFields checks them.
 * Whole-record sizes and alignments then pin the padding. The sky and sequence records are packed
 * to alignment 1, so their offsets run on without gaps.
 */
#include "plugins/plugin_api/RenderRecords.h"

#include "tests/plugins/plugin_api/LayoutCases.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{

TEST(RenderRecordsLayout, CameraIsFourVectorsOf12Bytes)
{
    const FieldCase fields[] = {
        {"origin", offsetof(re_camera_s, origin), sizeof(re_camera_s::origin), 0, 12},
        {"forward", offsetof(re_camera_s, forward), sizeof(re_camera_s::forward), 12, 12},
        {"up", offsetof(re_camera_s, up), sizeof(re_camera_s::up), 24, 12},
        {"right", offsetof(re_camera_s, right), sizeof(re_camera_s::right), 36, 12},
    };
    ExpectFields(fields);
    EXPECT_EQ(sizeof(re_camera_s), 48u);
    EXPECT_TRUE(std::is_trivially_copyable_v<re_camera_s>);
}

// The 8-byte sizes hold only on a 64-bit build.
TEST(RenderRecordsLayout, GameRecordHoldsFourEightBytePointers)
{
    const FieldCase fields[] = {
        {"gameName", offsetof(qte_re_game_s, gameName), sizeof(qte_re_game_s::gameName), 0, 8},
        {"gamePath", offsetof(qte_re_game_s, gamePath), sizeof(qte_re_game_s::gamePath), 8, 8},
        {"modName", offsetof(qte_re_game_s, modName), sizeof(qte_re_game_s::modName), 16, 8},
        {"world", offsetof(qte_re_game_s, world), sizeof(qte_re_game_s::world), 24, 8},
    };
    ExpectFields(fields);
    EXPECT_EQ(sizeof(qte_re_game_s), 32u);
}

TEST(RenderRecordsLayout, SkyRecordIsPackedWithEightByteImagePointers)
{
    // The offsets follow from packing: 4 + 1 = 5, 5 + 260 = 265, 265 + 128 = 393, and 393 + 48 =
    // 441, the record's size.
    const FieldCase fields[] = {
        {"creationIndex", offsetof(re_sky_s, creationIndex), sizeof(re_sky_s::creationIndex), 0, 4},
        {"sidesLoaded", offsetof(re_sky_s, sidesLoaded), sizeof(re_sky_s::sidesLoaded), 4, 1},
        {"folder", offsetof(re_sky_s, folder), sizeof(re_sky_s::folder), 5, 260},
        {"name", offsetof(re_sky_s, name), sizeof(re_sky_s::name), 265, 128},
        {"sides", offsetof(re_sky_s, sides), sizeof(re_sky_s::sides), 393, 48},
    };
    ExpectFields(fields);
    EXPECT_EQ(sizeof(re_sky_s), 441u);
    EXPECT_EQ(alignof(re_sky_s), 1u);

    // The host walks the lent array by the record's size to reach each name.
    re_sky_s skies[2]{};
    // With alignment 1 the array stride is exactly 441, so the second record's name sits 441 + 265
    // = 706 bytes from the start of the first.
    EXPECT_EQ(reinterpret_cast<char*>(skies[1].name) - reinterpret_cast<char*>(&skies[0]), 441 + 265);
}

TEST(RenderRecordsLayout, SequenceRecordKeepsItsPacked265Bytes)
{
    // 4 + 4 + 1 + 256 = 265, with no padding after the one-byte loops flag.
    const FieldCase fields[] = {
        {"unused", offsetof(re_sequence_s, unused), sizeof(re_sequence_s::unused), 0, 4},
        {"frameRate", offsetof(re_sequence_s, frameRate), sizeof(re_sequence_s::frameRate), 4, 4},
        {"loops", offsetof(re_sequence_s, loops), sizeof(re_sequence_s::loops), 8, 1},
        {"name", offsetof(re_sequence_s, name), sizeof(re_sequence_s::name), 9, 256},
    };
    ExpectFields(fields);
    EXPECT_EQ(sizeof(re_sequence_s), 265u);
    EXPECT_EQ(alignof(re_sequence_s), 1u);
}

TEST(RenderRecordsLayout, ListNamesAre260Bytes)
{
    EXPECT_EQ(RE_LIST_NAME_SIZE, 260u);
}

} // namespace
