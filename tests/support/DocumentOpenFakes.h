#pragma once

#include "document/DocumentOpenShell.h"
#include "document/DocumentServices.h"

#include <memory>
#include <string>
#include <vector>

// Stand-ins for what the document loader opens maps through: the map storage and the editor shell's
// windows. Both are used on the GUI thread only, apart from the serializer look-up.

// Serializers are only handed through; distinct addresses stand for two of them (n is 0 or 1).
QTE_Serializer* SerializerTag(int n);

// Identities 1 and 2 name serializers 0 and 1; a path containing "bad" fails to load.
struct RecordedMapLoads : QTE_DocumentServices
{
    std::vector<std::string> loads;
    std::vector<QTE_Serializer*> serializers;

    QTE_Serializer* FindSerializerByUID(uint32_t uid) override;
    bool DeSerialize(QTE_Document* document, const char* path, QTE_Serializer* serializer) override;
};

// The shell's windows as a list of documents; the game choice is cancelled while asked to.
struct ShellWindows : QTE_DocumentOpenShell
{
    std::vector<std::unique_ptr<QTE_Document>> windows;
    bool cancelChoice = false;
    int newCommands = 0;
    int startupClosings = 0;
    int closedUnasked = 0;
    int activations = 0;

    ShellWindows();
    ~ShellWindows();

    QTE_Document* CreateNewDocument() override;
    void CloseStartupScreen() override;
    void CloseDocument(QTE_Document* document) override;
    // The document whose path names the file, found as the editor's windows find theirs.
    bool ActivateDocumentOf(const char* path) override;
};

// Both installed while it lives.
struct DocumentOpenFakes
{
    RecordedMapLoads storage;
    ShellWindows shell;

    DocumentOpenFakes();
    ~DocumentOpenFakes();
    DocumentOpenFakes(const DocumentOpenFakes&) = delete;
    DocumentOpenFakes& operator=(const DocumentOpenFakes&) = delete;
};
