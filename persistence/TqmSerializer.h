#pragma once

#include "core/common/ByteWriter.h"
#include "persistence/Serializer.h"
#include "persistence/TqmFormat.h"

#include <cstdint>
#include <memory>
#include <string>

class QTE_SafeFileWriter;
struct QTE_TqmImage;

// The editor's own map format, "*.tqm": the record streams stored almost as they are, their pointers
// replaced by indices into shared chunks, plus the wireframe colours of brushes and terrain brushes.
// Identity 0 and every capability bit (the base's).
class QTE_TqmSerializer : public QTE_Serializer
{
public:
    QTE_TqmSerializer();
    ~QTE_TqmSerializer() override;

    // Opens "<path>.tmp" and writes the header; the finished file replaces the path at EndSerializing.
    bool StartSerializing(const char* path) override;
    void SetDataType(int type) override;
    void WriteData(void* records, uint32_t bytes) override;
    // Writes the colours and the final header; false, with the old file left as it was, when any
    // write failed.
    bool EndSerializing() override;

    // Reads the file and checks it whole: a damaged file is refused before any record is handed out.
    bool StartDeSerializing(const char* path) override;
    void ReadData(QTE_SerializerHelperInterface* sink) override;
    // Gives the document's brushes and terrain brushes their colours, then lets the file go.
    void EndDeSerializing() override;

    const char* GetFileMask() override;
    const char* GetFormatName() override;
    void SetDocument(QTE_Document* document) override;

private:
    void WriteFaces(const void* records, uint32_t bytes);
    void WriteBrushes(const void* records, uint32_t bytes);
    void WriteEntities(const void* records, uint32_t bytes);
    void WriteTerrainBrushes(const void* records, uint32_t bytes);
    void WriteTerrainFaces(const void* records, uint32_t bytes);
    void WriteGroups(const void* records, uint32_t bytes);
    void WriteMapInfo(void* records, uint32_t bytes);
    void WriteColours();
    // A chunk's directory entry: its offset is the position where it begins, its size what was written
    // up to its end.
    void BeginChunk(int index);
    void EndChunk(int index);
    // Where the next byte goes: what reached the file and what waits in the buffer.
    int64_t Position() const;
    // The buffer goes to the file once it holds a block; Flush sends what it holds.
    void FlushWhenFull();
    void Flush();
    void WriteHeader();
    // Marks the save failed, keeping the first failure's system error.
    void WriteFailed(int error);

    // Saving: the file being written, the path it replaces, how many bytes reached it, whether
    // anything failed, the directory, where the chunk under way began, and the buffer every chunk
    // passes through (its storage serves every save).
    std::unique_ptr<QTE_SafeFileWriter> m_pOutput;
    std::string m_OutputPath;
    int64_t m_iWritePosition = 0;
    int64_t m_iChunkStart = 0;
    ByteWriter m_Buffer;
    bool m_bWriteFailed = false;
    // The system's error of the first write that failed; 0 when none had one.
    int m_iWriteError = 0;
    int32_t m_Directory[TQM_CHUNK_COUNT][2] = {};

    // Loading: the checked file, from StartDeSerializing to EndDeSerializing.
    std::unique_ptr<QTE_TqmImage> m_pImage;
    int m_iDataType = 0;
    QTE_Document* m_pDocument = nullptr;
};
