// Clipboard text pasted into a new map: the editor's own text grammar, which a user may edit by hand.

#include "core/ActiveDocument.h"
#include "document/Document.h"
#include "document/GameClassesLoader.h"
#include "fuzz/support/DocumentCheck.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzMaps.h"
#include "persistence/ClipboardProxy.h"

#include <string>

namespace
{
QTE_Document* g_document = nullptr;

QTE_Document* PasteTarget()
{
    return g_document;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzMaps maps;
    std::unique_ptr<QTE_Document> document = maps.maps.NewDocument();
    g_document = document.get();
    QTE_SetActiveDocumentQuery(PasteTarget);
    const std::string text = FuzzBytes(data, size);
    QTE_ClipboardProxy proxy(nullptr);
    const bool pasted = proxy.ParseText(text.c_str());
    FuzzCheckDocument(*document);
    if (!pasted)
        FuzzCheckEmpty(*document);
    QTE_SetActiveDocumentQuery(nullptr);
    g_document = nullptr;
    document.reset();
    QTE_FreeGameClassesLoaders();
    return 0;
}
