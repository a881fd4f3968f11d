#pragma once

#include "document/DocumentOpenShell.h"
#include "document/DocumentWindowLink.h"
#include "tests/plugin_host/HostFixture.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/FakeMenuNode.h"
#include "tests/support/MapDocumentFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class QTE_BasicPlugin;

// The windows the loader reaches: the splash line, File > Export and File > Import, the textures
// browser's view (none unless a test sets one) and whether the main window is open (not unless set).
struct LoaderShell : ScriptedShell
{
    mutable FakeMenuNode exportMenu{"miExport", "Экспорт"};
    mutable FakeMenuNode importMenu{"miImport", "Импорт"};
    mutable std::vector<std::string> splash;
    qe_gl_context_descriptor_s* view = nullptr;
    bool mainWindowOpen = false;

    qe_gl_context_descriptor_s* TexturesBrowserView() const override { return view; }
    bool IsMainWindowOpen() const override { return mainWindowOpen; }
    void SplashStatus(const char* text) const override { splash.emplace_back(text); }
    QTE_MenuNode* ExportMenu() const override { return &exportMenu; }
    QTE_MenuNode* ImportMenu() const override { return &importMenu; }
};

// A document window's caption, as the shell shows it.
struct CaptionWindow : QTE_DocumentWindowLink
{
    std::string fileName;
    void RequestRedraw() override {}
    void RefreshHistoryList() override {}
    bool IsClosing() const override { return false; }
    void SetFileName(const char* name) override { fileName = name; }
};

// The New command: a new map in a window of its own, or none when the user declines. A closed window
// leaves the list of made ones.
struct NewMapCommand : QTE_DocumentOpenShell
{
    MapDocumentFixture& maps;
    bool decline = false;
    int runs = 0;
    int closed = 0;
    std::vector<std::unique_ptr<QTE_Document>> made;
    CaptionWindow window;

    explicit NewMapCommand(MapDocumentFixture& fixture);
    ~NewMapCommand();
    QTE_Document* CreateNewDocument() override;
    void CloseStartupScreen() override {}
    void CloseDocument(QTE_Document* document) override;
    // Every import makes a window of its own here.
    bool ActivateDocumentOf(const char*) override { return false; }
};

// A program folder of its own, documents to save and load with the built-in serializer registered,
// and the host table filled; the test puts variants of the test plug-in into its plugins/ folder. Every
// plug-in is unloaded at the end, after the serializers, as the program ends.
class LoaderFixture : public testing::Test
{
protected:
    LoaderFixture();
    ~LoaderFixture() override;

    // Copies the library into the current program folder's plugins/ under the name.
    void CopyIntoPlugins(const std::string& library, const std::string& name) const;
    // Copies the built variant into plugins/ under the name.
    void Install(const char* variant, const std::string& name) const;
    // The calls the plug-in's library logged, each followed by ";".
    static std::string Log(const QTE_BasicPlugin* plugin);
    // The first serializer of the identity, as the plug-in adapter it is; null when there is none.
    static class QTE_SerializePlugin* Adapter(uint32_t uid);

    AppDirectoryScope app;
    ConsoleLines console;
    LoaderShell shell;
    MapDocumentFixture maps;
};
