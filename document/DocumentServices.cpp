/*
 * Base storage services that fail every read and write with a console message and know no
 * serializers. A global pointer refers to them until the editor installs its own services, and
 * passing null returns to them.
 */
#include "document/DocumentServices.h"

#include "core/ConsoleOutput.h"

namespace
{
QTE_DocumentServices g_baseServices;
// Never null, so callers of QTE_GetDocumentServices need no check.
QTE_DocumentServices* g_pServices = &g_baseServices;
} // namespace

bool QTE_DocumentServices::Serialize(QTE_Document*, const char* path, QTE_Serializer*)
{
    QTE_Printf("Не могу сохранить %s: нет сериализаторов\n", path);
    return false;
}

bool QTE_DocumentServices::DeSerialize(QTE_Document*, const char* path, QTE_Serializer*)
{
    QTE_Printf("Не могу загрузить %s: нет сериализаторов\n", path);
    return false;
}

QTE_Serializer* QTE_DocumentServices::FindSerializerByUID(uint32_t)
{
    return nullptr;
}

bool QTE_DocumentServices::IsOwnFormat(const char*, QTE_Serializer* serializer)
{
    return serializer == nullptr;
}

void QTE_SetDocumentServices(QTE_DocumentServices* services)
{
    g_pServices = services ? services : &g_baseServices;
}

QTE_DocumentServices* QTE_GetDocumentServices()
{
    return g_pServices;
}
