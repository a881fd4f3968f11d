/*
 * Keeps one process-wide list of serializers, which owns them. Lookups go by file mask or by
 * identity and return the first match in registration order. The list is filled by
 * QTE_InitSerializers and emptied and deleted by QTE_FreeSerializers.
 */
#include "persistence/SerializerRegistry.h"

#include "persistence/Serializer.h"
#include "persistence/TqmSerializer.h"

#include <cstring>
#include <strings.h>

namespace
{
TSerializersList g_Serializers;
}

void QTE_InitSerializers()
{
    g_Serializers.clear();
    QTE_RegisterSerializer(new QTE_TqmSerializer);
}

void QTE_RegisterSerializer(QTE_Serializer* serializer)
{
    g_Serializers.push_back(serializer);
}

QTE_Serializer* QTE_FindSerializerByMask(const char* mask)
{
    for (QTE_Serializer* serializer : g_Serializers)
        if (strcasecmp(serializer->GetFileMask(), mask) == 0)
            return serializer;
    return nullptr;
}

QTE_Serializer* QTE_FindSerializerByUID(uint32_t uid)
{
    for (QTE_Serializer* serializer : g_Serializers)
        if (serializer->GetUID() == uid)
            return serializer;
    return nullptr;
}

void QTE_FreeSerializers()
{
    for (QTE_Serializer* serializer : g_Serializers)
        delete serializer;
    // Swapping with an empty vector also releases the list's storage, which clear would keep.
    TSerializersList().swap(g_Serializers);
}

std::string QTE_SerializerMaskOfPath(const char* path)
{
    // Only the file name's own dot counts: a dot in a folder name is no extension.
    const char* name = path;
    // For "maps/a.b/room.TQM" the name becomes "room.TQM", giving "*.TQM", which matches "*.tqm"
    // because the mask lookup ignores case. For "maps/a.b/room" the result is "*".
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\')
            name = c + 1;
    const char* dot = strrchr(name, '.');
    return std::string("*") + (dot ? dot : "");
}
