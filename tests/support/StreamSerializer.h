#pragma once

#include "persistence/RecordStreams.h"
#include "persistence/Serializer.h"

#include <string>

// A serializer that hands out the streams it is given, the way a map-format plug-in hands out its
// records, and counts what it is asked. Its capability word and mask are the test's.
class StreamSerializer : public QTE_Serializer
{
public:
    bool StartSerializing(const char*) override
    {
        ++saveStarts;
        return true;
    }
    bool EndSerializing() override { return true; }
    bool StartDeSerializing(const char*) override { return true; }
    void SetDataType(int type) override { m_iType = type; }
    void ReadData(QTE_SerializerHelperInterface* sink) override
    {
        const QTE_RecordStream& stream = streams.streams[m_iType];
        if (stream.bytes > 0)
            sink->OnData(stream.records, stream.bytes);
    }
    const char* GetFileMask() override { return mask.c_str(); }
    uint32_t GetUID() override { return 77; }
    int GetCaps() override { return caps; }

    QTE_RecordStreams streams;
    int caps = QTE_SERIALIZER_CAN_SAVE | QTE_SERIALIZER_CAN_LOAD;
    std::string mask = "*.streams";
    int saveStarts = 0;

private:
    int m_iType = 0;
};
