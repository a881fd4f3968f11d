#pragma once

#include "persistence/Serializer.h"

#include <cstdint>
#include <string>

class QTE_BasicPlugin;
struct SerializerInterface;
struct qte_file_filter_s;

// A map-format plug-in as a serializer: each operation is the matching call of the plug-in's table,
// the records passing through unchanged. One per Import and per Export item; the registry owns it and
// frees it before the plug-in's library is released. A slot the plug-in left null is skipped: a null
// start slot refuses the start, and a null filter slot gives an empty mask. The close slot answers
// nothing, so an export counts as written only when the path then names a new file: the plug-ins
// write "<path>.tmp" and rename it over the old map, which a failed write leaves in place.
class QTE_SerializePlugin : public QTE_Serializer
{
public:
    // Asks the library's Plugin_GetSI for its table; a library without it ends the program.
    explicit QTE_SerializePlugin(QTE_BasicPlugin* plugin);

    bool StartSerializing(const char* path) override;
    void SetDataType(int type) override;
    void WriteData(void* records, uint32_t bytes) override;
    bool EndSerializing() override;
    bool StartDeSerializing(const char* path) override;
    void ReadData(QTE_SerializerHelperInterface* sink) override;
    void EndDeSerializing() override;
    // The pattern of the plug-in's filter, held in one buffer shared by every adapter: valid until the
    // next GetFileMask or GetFilter of any adapter.
    const char* GetFileMask() override;
    const char* GetFormatName() override;
    uint32_t GetUID() override;
    void SetDocument(QTE_Document* document) override;
    int GetCaps() override;

    // The plug-in's whole filter (pattern and description) in the shared buffer; zeroed when the
    // plug-in gives none.
    const qte_file_filter_s& GetFilter();

    QTE_BasicPlugin* m_pPlugin;
    SerializerInterface* m_pTable = nullptr;

private:
    // The file the path named when the export started: its device and inode, when there was one.
    std::string m_WritePath;
    bool m_bOldFileExisted = false;
    uint64_t m_uOldDevice = 0;
    uint64_t m_uOldInode = 0;
};
