/*
 * Records what the document loader asks of map storage and of the shell. Loads are kept in order
 * with their serializers, the shell owns the documents it creates, and counters tally each shell
 * call. DocumentOpenFakes installs both fakes and uninstalls them in reverse order.
 */
#include "tests/support/DocumentOpenFakes.h"

#include "document/Document.h"

#include <algorithm>

namespace
{
// Only the addresses of these two bytes are used, as SerializerTag(0) and SerializerTag(1).
char g_serializerTags[2];
} // namespace

QTE_Serializer* SerializerTag(int n)
{
    return reinterpret_cast<QTE_Serializer*>(&g_serializerTags[n]);
}

QTE_Serializer* RecordedMapLoads::FindSerializerByUID(uint32_t uid)
{
    return uid == 1 || uid == 2 ? SerializerTag(static_cast<int>(uid) - 1) : nullptr;
}

bool RecordedMapLoads::DeSerialize(QTE_Document*, const char* path, QTE_Serializer* serializer)
{
    loads.emplace_back(path);
    serializers.push_back(serializer);
    // The load is recorded even when it fails, so a path such as "maps/bad.map" appears in loads
    // and returns false.
    return std::string(path).find("bad") == std::string::npos;
}

ShellWindows::ShellWindows() = default;
ShellWindows::~ShellWindows() = default;

QTE_Document* ShellWindows::CreateNewDocument()
{
    ++newCommands;
    if (cancelChoice)
        return nullptr;
    windows.push_back(std::make_unique<QTE_Document>());
    return windows.back().get();
}

void ShellWindows::CloseStartupScreen()
{
    ++startupClosings;
}

void ShellWindows::CloseDocument(QTE_Document* document)
{
    ++closedUnasked;
    // Removing the entry destroys the document, which the list owns.
    std::erase_if(windows, [document](const auto& window) { return window.get() == document; });
}

bool ShellWindows::ActivateDocumentOf(const char* path)
{
    for (const auto& window : windows)
    {
        // A document with an empty path never matches.
        if (window->m_szPath[0] && QTE_SameMapFile(window->m_szPath, path))
        {
            ++activations;
            return true;
        }
    }
    return false;
}

DocumentOpenFakes::DocumentOpenFakes()
{
    QTE_SetDocumentServices(&storage);
    QTE_SetDocumentOpenShell(&shell);
}

DocumentOpenFakes::~DocumentOpenFakes()
{
    QTE_SetDocumentOpenShell(nullptr);
    QTE_SetDocumentServices(nullptr);
}
