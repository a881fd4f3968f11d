#include "plugin_host/SerializePlugin.h"

#include "core/ConsoleOutput.h"
#include "plugin_host/BasicPlugin.h"
#include "plugins/plugin_api/FileFilter.h"
#include "plugins/plugin_api/SerializerInterface.h"

#include <cstring>
#include <sys/stat.h>

namespace
{
// The filter of the last GetFileMask or GetFilter of any adapter: the registry's mask lookup asks,
// compares and moves on.
qte_file_filter_s g_Filter;
} // namespace

QTE_SerializePlugin::QTE_SerializePlugin(QTE_BasicPlugin* plugin) : m_pPlugin(plugin)
{
    auto getSI = reinterpret_cast<Plugin_GetSIFn>(QTE_FindPluginEntry(plugin->m_hModule, "Plugin_GetSI"));
    if (!getSI)
        QTE_FatalError("Plugin Error: GSI == 0");
    getSI(&m_pTable);
    if (!m_pTable)
        QTE_FatalError("Plugin Error: GSI == 0");
}

bool QTE_SerializePlugin::StartSerializing(const char* path)
{
    if (!m_pTable->SI_OpenWrite)
        return false;
    struct stat old;
    m_bOldFileExisted = stat(path, &old) == 0;
    m_uOldDevice = m_bOldFileExisted ? old.st_dev : 0;
    m_uOldInode = m_bOldFileExisted ? old.st_ino : 0;
    m_WritePath = path;
    return m_pTable->SI_OpenWrite(path);
}

void QTE_SerializePlugin::SetDataType(int type)
{
    if (m_pTable->SI_SetDataType)
        m_pTable->SI_SetDataType(type);
}

void QTE_SerializePlugin::WriteData(void* records, uint32_t bytes)
{
    if (m_pTable->SI_PutData)
        m_pTable->SI_PutData(records, bytes);
}

bool QTE_SerializePlugin::EndSerializing()
{
    // The plug-in reports its own write errors; without a close slot nothing was written.
    if (!m_pTable->SI_CloseWrite)
        return false;
    m_pTable->SI_CloseWrite();
    struct stat now;
    if (stat(m_WritePath.c_str(), &now) != 0)
        return false;
    return !m_bOldFileExisted || now.st_dev != m_uOldDevice || now.st_ino != m_uOldInode;
}

bool QTE_SerializePlugin::StartDeSerializing(const char* path)
{
    return m_pTable->SI_Load && m_pTable->SI_Load(path);
}

void QTE_SerializePlugin::ReadData(QTE_SerializerHelperInterface* sink)
{
    DataBlock block = {nullptr, 0};
    if (m_pTable->SI_GetData)
        m_pTable->SI_GetData(&block);
    if (block.bytes != 0 && block.data)
        sink->OnData(block.data, block.bytes);
    // Given back also when empty: the plug-in may have set something up for it.
    if (m_pTable->SI_ReleaseData)
        m_pTable->SI_ReleaseData(&block);
}

void QTE_SerializePlugin::EndDeSerializing()
{
    if (m_pTable->SI_EndLoad)
        m_pTable->SI_EndLoad();
}

const qte_file_filter_s& QTE_SerializePlugin::GetFilter()
{
    memset(&g_Filter, 0, sizeof(g_Filter));
    if (m_pTable->SI_GetFilter)
        m_pTable->SI_GetFilter(&g_Filter);
    // The plug-in's texts may fill their fields to the end.
    g_Filter.pattern[sizeof(g_Filter.pattern) - 1] = 0;
    g_Filter.description[sizeof(g_Filter.description) - 1] = 0;
    return g_Filter;
}

const char* QTE_SerializePlugin::GetFileMask()
{
    return GetFilter().pattern;
}

const char* QTE_SerializePlugin::GetFormatName()
{
    return "Нету";
}

uint32_t QTE_SerializePlugin::GetUID()
{
    return m_pPlugin->m_uUID;
}

void QTE_SerializePlugin::SetDocument(QTE_Document* document)
{
    if (m_pTable->SI_SetDocument)
        m_pTable->SI_SetDocument(document);
}

int QTE_SerializePlugin::GetCaps()
{
    return m_pPlugin->m_iCaps;
}
