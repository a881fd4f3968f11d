/*
 * Tests the serializer registry and the record-stream drivers, using the built-in map file
 * serializer and a scripted RecordingSerializer. Registry fixture tests begin from
 * QTE_InitSerializers and end with QTE_FreeSerializers. Anything a test registers is handed to the
 * registry, which deletes it on free. The RecordStreams tests run QTE_WriteRecordStreams and
 * QTE_ReadRecordStreams against a serializer on the stack. They compare its logged calls with the
 * exact protocol order, including what happens when a start fails.
 */
#include "persistence/SerializerRegistry.h"

#include "persistence/RecordStreams.h"
#include "persistence/Serializer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Logs every call of the protocol; its mask, identity and answers are chosen by the test.
class RecordingSerializer : public QTE_Serializer
{
public:
    // starts sets what both Start methods return. deleted, when given, is set by the destructor so
    // a test can see that the registry freed the object.
    RecordingSerializer(std::string mask, uint32_t uid, bool starts = true, bool* deleted = nullptr)
        : m_mask(std::move(mask)), m_uid(uid), m_starts(starts), m_deleted(deleted)
    {
    }
    ~RecordingSerializer() override
    {
        if (m_deleted)
            *m_deleted = true;
    }

    // The comma operator logs the call first and then returns m_starts, so a refused start is
    // still recorded.
    bool StartSerializing(const char*) override { return Log("StartSerializing"), m_starts; }
    void SetDataType(int type) override { Log("SetDataType " + std::to_string(type)); }
    void WriteData(void*, uint32_t bytes) override { Log("WriteData " + std::to_string(bytes)); }
    bool EndSerializing() override { return Log("EndSerializing"), true; }
    bool StartDeSerializing(const char*) override { return Log("StartDeSerializing"), m_starts; }
    void ReadData(QTE_SerializerHelperInterface*) override { Log("ReadData"); }
    void EndDeSerializing() override { Log("EndDeSerializing"); }
    const char* GetFileMask() override { return m_mask.c_str(); }
    uint32_t GetUID() override { return m_uid; }
    void SetDocument(QTE_Document*) override { Log("SetDocument"); }

    // Every protocol call in the order the driver made it, compared whole with the expected
    // sequence.
    std::vector<std::string> calls;

private:
    void Log(const std::string& call) { calls.push_back(call); }

    std::string m_mask;
    uint32_t m_uid;
    bool m_starts;
    bool* m_deleted;
};

// Only needed as the helper argument of the read driver. The recording serializer never calls it,
// so it refuses nested work and drops data.
class NullSink : public QTE_SerializerHelperInterface
{
public:
    bool Serialize(const char*, QTE_Serializer*) override { return false; }
    bool DeSerialize(const char*, QTE_Serializer*) override { return false; }
    void OnData(const void*, uint32_t) override {}
};

// Each registry test gets a freshly initialised registry. Heap serializers a test registers are
// left for the TearDown free to delete.
class SerializerRegistry : public testing::Test
{
protected:
    void SetUp() override { QTE_InitSerializers(); }
    void TearDown() override { QTE_FreeSerializers(); }
};
} // namespace

TEST_F(SerializerRegistry, MapFileMaskFoundWithoutRegardToCase)
{
    // Mask lookup ignores case. An unregistered extension and the bare star both find nothing.
    for (const char* mask : {"*.tqm", "*.TQM", "*.Tqm"})
    {
        QTE_Serializer* serializer = QTE_FindSerializerByMask(mask);
        ASSERT_NE(serializer, nullptr) << mask;
        EXPECT_STREQ(serializer->GetFormatName(), "Tovrin Map File");
    }
    EXPECT_EQ(QTE_FindSerializerByMask("*.map"), nullptr);
    EXPECT_EQ(QTE_FindSerializerByMask("*"), nullptr);
}

TEST(SerializerMask, StarAndTheFileNamesExtension)
{
    struct Case
    {
        const char* path;
        const char* mask;
    };
    // The mask keeps the extension's case and uses only the last dot of the file name. Dots in
    // folder names are ignored with either separator, and a name without a dot gives a bare star.
    const Case cases[] = {
        {"maps/level.TQM", "*.TQM"},
        {"level.tqm", "*.tqm"},
        {"maps/level", "*"},
        {"maps.old/level", "*"},
        {"C:\\maps.v2\\level.map", "*.map"},
        {"archive.tar.gz", "*.gz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QTE_SerializerMaskOfPath(c.path), c.mask) << c.path;
}

TEST_F(SerializerRegistry, PathWithoutExtensionFindsNone)
{
    // The bare star of an extensionless path matches nothing, while an upper-case extension still
    // reaches the map file serializer.
    EXPECT_EQ(QTE_FindSerializerByMask(QTE_SerializerMaskOfPath("maps/level").c_str()), nullptr);
    EXPECT_NE(QTE_FindSerializerByMask(QTE_SerializerMaskOfPath("maps/level.TQM").c_str()), nullptr);
}

TEST_F(SerializerRegistry, IdentityZeroIsTheMapFileSerializer)
{
    QTE_Serializer* serializer = QTE_FindSerializerByUID(0);
    ASSERT_NE(serializer, nullptr);
    EXPECT_STREQ(serializer->GetFileMask(), "*.tqm");
    // Caps -1 is the same value the base serializer reports.
    EXPECT_EQ(serializer->GetCaps(), -1);
    EXPECT_EQ(QTE_FindSerializerByUID(42), nullptr);
}

TEST_F(SerializerRegistry, FirstRegisteredWins)
{
    // exporter and importer share mask and identity, and other's mask differs only in case. The
    // earliest registration answers mask and UID queries in any case, while UID 7 still reaches
    // the later entry whose mask is shadowed.
    auto* exporter = new RecordingSerializer("*.map", 42);
    auto* importer = new RecordingSerializer("*.map", 42);
    auto* other = new RecordingSerializer("*.MAP", 7);
    QTE_RegisterSerializer(exporter);
    QTE_RegisterSerializer(importer);
    QTE_RegisterSerializer(other);
    EXPECT_EQ(QTE_FindSerializerByMask("*.map"), exporter);
    EXPECT_EQ(QTE_FindSerializerByMask("*.Map"), exporter);
    EXPECT_EQ(QTE_FindSerializerByUID(42), exporter);
    EXPECT_EQ(QTE_FindSerializerByUID(7), other);
    // A later registration of the same mask as the map file changes nothing either.
    QTE_RegisterSerializer(new RecordingSerializer("*.tqm", 0));
    EXPECT_STREQ(QTE_FindSerializerByMask("*.tqm")->GetFormatName(), "Tovrin Map File");
}

TEST_F(SerializerRegistry, FreeDeletesThroughTheBaseAndInitStartsOver)
{
    // Set by the derived destructor, which shows that free deletes through the base pointer.
    bool deleted = false;
    QTE_RegisterSerializer(new RecordingSerializer("*.map", 42, true, &deleted));
    QTE_FreeSerializers();
    EXPECT_TRUE(deleted);
    // After free even the built-in UID 0 is gone. Init brings it back but not the serializer
    // registered before the free.
    EXPECT_EQ(QTE_FindSerializerByUID(0), nullptr);
    QTE_InitSerializers();
    EXPECT_NE(QTE_FindSerializerByUID(0), nullptr);
    EXPECT_EQ(QTE_FindSerializerByUID(42), nullptr);
}

TEST(Serializer, BaseCannotStartAndReportsDefaults)
{
    // A plain base serializer refuses both starts. These are the defaults a subclass keeps for
    // anything it does not override.
    QTE_Serializer base;
    EXPECT_FALSE(base.StartSerializing("x.tqm"));
    EXPECT_FALSE(base.StartDeSerializing("x.tqm"));
    EXPECT_TRUE(base.EndSerializing());
    EXPECT_STREQ(base.GetFileMask(), "none");
    EXPECT_STREQ(base.GetFormatName(), "Bad format");
    EXPECT_EQ(base.GetUID(), 0u);
    EXPECT_EQ(base.GetCaps(), -1);
}

TEST(RecordStreams, SaveHandsEveryTypeInSaveOrderAlsoWhenEmpty)
{
    RecordingSerializer serializer("*.map", 42);
    QTE_RecordStreams streams;
    // Three zeroed 16-byte brushes are the only non-empty stream, giving WriteData 48 under type
    // 2. Every other type is still announced, followed by a zero-byte write.
    ExchangeBrush brushes[3] = {};
    streams.streams[EXCHANGE_BRUSHES] = {brushes, sizeof(brushes)};
    EXPECT_TRUE(QTE_WriteRecordStreams(&serializer, "a.map", nullptr, streams));
    // Save order is types 0, 2, 1, 4, 5, 3, 6. SetDocument comes after the start and before the
    // first type, and the end comes after the last type.
    const std::vector<std::string> expected = {
        "StartSerializing", "SetDocument", "SetDataType 0", "WriteData 0", "SetDataType 2", "WriteData 48",
        "SetDataType 1",    "WriteData 0", "SetDataType 4", "WriteData 0", "SetDataType 5", "WriteData 0",
        "SetDataType 3",    "WriteData 0", "SetDataType 6", "WriteData 0", "EndSerializing"};
    EXPECT_EQ(serializer.calls, expected);
}

TEST(RecordStreams, LoadAsksForEveryTypeInLoadOrder)
{
    RecordingSerializer serializer("*.map", 42);
    NullSink sink;
    std::vector<int> selected;
    // The selector is called once per type, so it records the load order, in which types 5 and 4
    // come in the opposite order to saving.
    EXPECT_TRUE(QTE_ReadRecordStreams(&serializer, "a.map", nullptr, &sink,
                                      [&selected](int type) { selected.push_back(type); }));
    EXPECT_EQ(selected, (std::vector<int>{0, 2, 1, 5, 4, 3, 6}));
    const std::vector<std::string> expected = {
        "StartDeSerializing", "SetDocument", "SetDataType 0", "ReadData", "SetDataType 2",   "ReadData",
        "SetDataType 1",      "ReadData",    "SetDataType 5", "ReadData", "SetDataType 4",   "ReadData",
        "SetDataType 3",      "ReadData",    "SetDataType 6", "ReadData", "EndDeSerializing"};
    EXPECT_EQ(serializer.calls, expected);
}

TEST(RecordStreams, FailedStartEndsTheProtocol)
{
    // The start returns false, so both drivers stop at once and report failure: no SetDocument, no
    // data calls and no end call.
    RecordingSerializer serializer("*.map", 42, false);
    NullSink sink;
    QTE_RecordStreams streams;
    EXPECT_FALSE(QTE_WriteRecordStreams(&serializer, "a.map", nullptr, streams));
    EXPECT_FALSE(QTE_ReadRecordStreams(&serializer, "a.map", nullptr, &sink, [](int) {}));
    EXPECT_EQ(serializer.calls, (std::vector<std::string>{"StartSerializing", "StartDeSerializing"}));
}
