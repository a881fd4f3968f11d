// A game's FGD file as a new map reads it, then one entity of every class it defined placed in the map.

#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/FGDLoader.h"
#include "document/GameClassesLoader.h"
#include "fuzz/support/DocumentCheck.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzMaps.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzMaps maps;
    maps.maps.dir.write("game.fgd", FuzzBytes(data, size));
    std::unique_ptr<QTE_Document> document = maps.maps.NewDocument();
    for (QTE_ObjectClassDescriptor* objectClass : document->m_pFGDLoader->m_Classes)
    {
        if (!memchr(objectClass->m_szName, 0, sizeof(objectClass->m_szName)))
            FuzzFail("a class name has no terminating zero");
        document->CreatePointEntity(objectClass->m_szName, Vector(16, 16, 16));
    }
    FuzzCheckDocument(*document);
    document.reset();
    QTE_FreeGameClassesLoaders();
    return 0;
}
