#include "ui/QteMainWindow.h"

#include "core/ConsoleOutput.h"
#include "core/PromptService.h"
#include "core/SystemErrorText.h"
#include "core/common/BoundedCopy.h"
#include "document/Document.h"
#include "document/DocumentOpenShell.h"
#include "document/Game.h"
#include "document/GameConfig.h"
#include "document/RenderPluginGame.h"
#include "persistence/MapFileStamps.h"
#include "persistence/RecentFiles.h"
#include "persistence/Serializer.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/BasicPlugin.h"
#include "plugin_host/ConfiguredPlugins.h"
#include "plugin_host/GameSimPlugin.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/RePlugin.h"
#include "ui/QteGameConfigWizard.h"
#include "ui/QteGameSelectionForm.h"
#include "views/DocumentWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

namespace
{
constexpr const char* MAP_FILTER = "Tovrin Map File|*.tqm";

// The file-name part of a path, after its last folder separator.
std::string FileNamePart(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder a map's save dialog starts in: the map's own, or for a map without a file the folder of the
// map used last, so that a bare name is not written among the program's files.
std::string MapDialogFolder(const QTE_Document& document)
{
    std::string path = document.m_szPath;
    if (path.empty() && QTE_GetMRUCount() > 0)
        path = QTE_GetMRUPath(0);
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// ".tqm" for a file name whose extension no serializer of the command takes, so that a dot inside a
// typed name ("final v1.2") is not taken for a format.
std::string WithMapExtension(const std::string& path, int caps)
{
    QTE_Serializer* serializer = QTE_FindSerializerByMask(QTE_SerializerMaskOfPath(path.c_str()).c_str());
    return serializer && (serializer->GetCaps() & caps) ? path : path + ".tqm";
}

// The file a name typed into the map save dialog writes: the dialog's filter says the editor's own format,
// so ".tqm" goes after any name not ending so ("final v1.2", "x.map"); the dots a name ends in go first,
// so that "x." is not written as "x..tqm".
std::string MapFileToWrite(std::string typed)
{
    while (typed.size() > 1 && typed.back() == '.' && typed[typed.size() - 2] != '/')
        typed.pop_back();
    std::string extension = std::filesystem::path(typed).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".tqm" ? typed : typed + ".tqm";
}

// Writes the map; a failure is said with the file and the system's reason (the file on disk stays as it
// was).
bool WriteMap(QTE_Document& document, const std::string& path)
{
    errno = 0;
    if (document.SaveToFile(path.c_str(), nullptr))
        return true;
    const std::string text =
        "Не удалось сохранить карту в файл " + path + ":\n" + QTE_SystemErrorText(errno) + ".";
    QTE_GetPromptService().ShowMessage(text.c_str(), "Ошибка", QTE_PromptService::ICON_ERROR);
    return false;
}

// The map window bound to the file, other than the one given; null when there is none.
TQteDocumentWindow* WindowOfFile(const QMdiArea& area, const char* path, const TQteDocumentWindow* except)
{
    for (QMdiSubWindow* child : area.subWindowList())
    {
        auto* window = dynamic_cast<TQteDocumentWindow*>(child->widget());
        if (window && window != except && window->m_pDocument->m_szPath[0] &&
            QTE_SameMapFile(window->m_pDocument->m_szPath, path))
            return window;
    }
    return nullptr;
}

// A path too long for the document's path field is refused before it is used.
bool FitsDocumentPath(const std::string& path)
{
    if (path.size() < sizeof(QTE_Document::m_szPath))
        return true;
    const std::string text = "Слишком длинный путь к файлу карты: " + path;
    QTE_GetPromptService().ShowMessage(text.c_str(), "Ошибка", QTE_PromptService::ICON_ERROR);
    return false;
}

// The plug-ins the configuration names, each only when the identity names a plug-in of its kind: a
// configuration is a user's file.
void BindPlugins(QTE_Document& document, qte_game_cfg_s* config)
{
    document.m_pGameConfig = config;
    QTE_BasicPlugin* textures = QTE_FindPluginByUID(config->m_uidTextureLoader);
    document.m_pTexturePlugin =
        std::find(g_TexturePlugins.begin(), g_TexturePlugins.end(), textures) != g_TexturePlugins.end()
            ? textures
            : nullptr;
    // The map would show no texture and the browser none to choose: said, with the configuration's file.
    if (!document.m_pTexturePlugin && config->m_uidTextureLoader != 0)
        QTE_Printf("Плагин текстур %s, названный игровой конфигурацией %s, не загружен: у карты нет текстур",
                   QTE_PluginNameOfIdentity(config->m_uidTextureLoader).c_str(),
                   config->m_szConfigPath[0] ? config->m_szConfigPath : config->m_szGameName);
    document.m_pRenderPlugin = dynamic_cast<QTE_RePlugin*>(QTE_FindPluginByUID(config->m_uidRenderEngine));
    document.m_pGameSimPlugin =
        dynamic_cast<QTE_GameSimPlugin*>(QTE_FindPluginByUID(config->m_uidGameSimulator));
}
} // namespace

bool TQteMainWindow::SDSaveTqm(std::string& path)
{
    return QTE_GetPromptService().SaveFile(MAP_FILTER, path);
}

bool TQteMainWindow::ODLoadTqm(std::string& path)
{
    return QTE_GetPromptService().OpenFile(MAP_FILTER, path);
}

TQteDocumentWindow* TQteMainWindow::miCreateNewClick()
{
    CloseStartupScreen();
    QTE_Game* game = nullptr;
    if (g_Games.size() == 0)
    {
        // Either way no map is made: the new configuration serves after a restart. Damaged files are
        // named: the user may rather mend them than make a new one.
        std::string question;
        for (const std::string& damaged : QTE_DamagedGameConfigs())
            question += "Файл игровой конфигурации поврежден и не прочитан: " + damaged + "\n";
        question += "Не найдено ни одной игровой конфигурации, желаете создать её прямо сейчас?";
        if (QTE_GetPromptService().AskQuestion(question.c_str(), "Ошибка"))
        {
            if (!qteGameConfigWizard)
                m_pGameConfigWizard = std::make_unique<TQteGameConfigWizard>(this);
            qteGameConfigWizard->exec();
        }
        return nullptr;
    }
    if (g_Games.size() == 1)
    {
        game = g_Games[0];
    }
    else
    {
        if (!qteGameSelectionForm)
            m_pGameSelection = std::make_unique<TQteGameSelectionForm>(this);
        game = qteGameSelectionForm->Execute();
        if (!game)
            return nullptr;
    }

    m_OthersBeforeNewest.clear();
    for (QMdiSubWindow* other : m_pMdiArea->subWindowList())
        m_OthersBeforeNewest.push_back({other, other->geometry(), other->windowState()});
    m_pActiveBeforeNewest = m_pMdiArea->activeSubWindow();
    auto* window = new TQteDocumentWindow;
    QMdiSubWindow* child = m_pMdiArea->addSubWindow(window);
    m_pNewestChild = child;
    child->setAttribute(Qt::WA_DeleteOnClose);
    window->m_pGame = game;
    QTE_Document* document = window->m_pDocument.get();
    BindPlugins(*document, game->m_pConfig);
    QTE_SetStatusText(0, "Игра: %s", game->m_pConfig->m_szGameName);
    window->setWindowTitle(QString::fromUtf8("Новая карта %1").arg(m_pMdiArea->subWindowList().size()));
    EnableDocumentUI();
    QTE_SetRenderPluginGame(document);
    document->NewMap();
    child->showMaximized();
    m_pMdiArea->setActiveSubWindow(child);
    // A frame not shown yet activates no child; the new window is set up as the active one all the same.
    if (!window->m_bActiveChild)
        window->FormActivate();
    return window;
}

QTE_Document* TQteMainWindow::CreateNewDocument()
{
    TQteDocumentWindow* window = miCreateNewClick();
    return window ? window->m_pDocument.get() : nullptr;
}

void TQteMainWindow::CloseDocument(QTE_Document* document)
{
    for (QMdiSubWindow* child : m_pMdiArea->subWindowList())
    {
        auto* window = dynamic_cast<TQteDocumentWindow*>(child->widget());
        if (window && window->m_pDocument.get() == document)
        {
            DocumentWindowClosed(window);
            const bool newest = child == m_pNewestChild;
            delete child;
            if (newest)
                PutBackOthers();
        }
    }
}

bool TQteMainWindow::ActivateDocumentOf(const char* path)
{
    TQteDocumentWindow* window = WindowOfFile(*m_pMdiArea, path, nullptr);
    if (!window)
        return false;
    auto* child = static_cast<QMdiSubWindow*>(window->parentWidget());
    if (child->isMinimized())
        child->showNormal();
    m_pMdiArea->setActiveSubWindow(child);
    return true;
}

void TQteMainWindow::PutBackOthers()
{
    for (const ChildPlacement& placed : m_OthersBeforeNewest)
    {
        if (!placed.child)
            continue;
        placed.child->setWindowState(placed.state);
        if (!(placed.state & (Qt::WindowMaximized | Qt::WindowMinimized)))
            placed.child->setGeometry(placed.geometry);
    }
    if (m_pActiveBeforeNewest)
        m_pMdiArea->setActiveSubWindow(m_pActiveBeforeNewest);
    m_OthersBeforeNewest.clear();
}

void TQteMainWindow::miOpenClick()
{
    std::string path;
    if (!ODLoadTqm(path))
        return;
    path = WithMapExtension(path, QTE_SERIALIZER_CAN_LOAD);
    if (!FitsDocumentPath(path))
        return;
    if (ActivateDocumentOf(path.c_str()))
    {
        CloseStartupScreen();
        return;
    }
    TQteDocumentWindow* window = miCreateNewClick();
    if (!window)
    {
        QTE_SayMapNeedsGameConfig(path.c_str());
        return;
    }
    const std::string name = FileNamePart(path);
    window->setWindowTitle(QString::fromStdString(name));
    window->m_sFileText = name;
    QTE_Document* document = window->m_pDocument.get();
    // A map that did not load leaves no window bound to the file, which a save would overwrite.
    if (!QTE_LoadOrShowFailure(document, path.c_str(), nullptr))
    {
        CloseDocument(document);
        return;
    }
    QTE_BoundedCopy(document->m_szPath, sizeof(document->m_szPath), path.c_str());
    document->m_iModified = DOC_UNMODIFIED;
}

void TQteMainWindow::miSaveClick()
{
    if (TQteDocumentWindow* window = ActiveDocumentWindow())
    {
        // A new map has no file yet, and an imported one keeps its file as it was: both ask for a new one.
        const QTE_Document* document = window->m_pDocument.get();
        SaveMap(*window, document->m_iModified == DOC_NEW || document->m_bForeignFile);
    }
}

void TQteMainWindow::miSaveAsClick()
{
    if (TQteDocumentWindow* window = ActiveDocumentWindow())
        SaveDocumentWithDialog(window);
}

bool TQteMainWindow::SaveMap(TQteDocumentWindow& window, bool withDialog)
{
    return withDialog ? SaveDocumentWithDialog(&window) : SaveDocumentToItsFile(&window);
}

bool TQteMainWindow::SaveDocumentToItsFile(TQteDocumentWindow* window)
{
    QTE_Document* document = window->m_pDocument.get();
    const std::string path = document->m_szPath;
    if (QTE_MapFileChangedOutside(path.c_str()))
    {
        const std::string question = "Файл " + path +
                                     " изменён другой программой после того, как карта была открыта или "
                                     "сохранена.\nЗаписать карту поверх него?";
        if (!QTE_GetPromptService().AskNoByDefault(question.c_str(), "Сохранение карты"))
            return false;
    }
    return WriteMap(*document, path);
}

bool TQteMainWindow::SaveDocumentWithDialog(TQteDocumentWindow* window)
{
    std::string typed = MapDialogFolder(*window->m_pDocument);
    if (!SDSaveTqm(typed))
        return false;
    const std::string path = MapFileToWrite(typed);
    if (!FitsDocumentPath(path))
        return false;
    // Two windows bound to one file would each overwrite the other's map at their next save.
    if (const TQteDocumentWindow* other = WindowOfFile(*m_pMdiArea, path.c_str(), window))
    {
        const std::string text = "Файл " + path + " уже открыт в окне \"" +
                                 other->windowTitle().toStdString() +
                                 "\".\nСохраните карту под другим именем или сначала закройте то окно.";
        QTE_GetPromptService().ShowMessage(text.c_str(), "Ошибка", QTE_PromptService::ICON_ERROR);
        return false;
    }
    // The dialog asked about the name typed; the file written is asked about when it is another.
    std::error_code error;
    if (path != typed && std::filesystem::exists(path, error))
    {
        const std::string question = "Файл " + FileNamePart(path) + " уже существует.\nЗаменить его?";
        if (!QTE_GetPromptService().AskNoByDefault(question.c_str(), "Сохранить как"))
            return false;
    }
    // A failed save keeps the map's path, caption and state, so that closing still asks.
    QTE_Document* document = window->m_pDocument.get();
    if (!WriteMap(*document, path))
        return false;
    const std::string name = FileNamePart(path);
    window->setWindowTitle(QString::fromStdString(name));
    window->m_sFileText = name;
    QTE_BoundedCopy(document->m_szPath, sizeof(document->m_szPath), path.c_str());
    document->m_iModified = DOC_UNMODIFIED;
    // The map is reopened from its new file as from one it was loaded from.
    if (QTE_Serializer* serializer = QTE_FindSerializerByMask(QTE_SerializerMaskOfPath(path.c_str()).c_str()))
        QTE_AddMRU(path.c_str(), serializer->GetUID());
    return true;
}

void TQteMainWindow::miCloseCurrentDocClick()
{
    if (TQteDocumentWindow* window = ActiveDocumentWindow())
        window->parentWidget()->close();
}

void TQteMainWindow::miExitClick()
{
    close();
}
