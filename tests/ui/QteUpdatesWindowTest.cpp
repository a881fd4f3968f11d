/*
 * Drives the updates window through a real main window against local servers. A package is built
 * with PackageBuilder and served by UpdateServer; the window's buttons check and download it. The
 * tests read the status bar, the file rows, the files under temp_downloads and the requests each
 * server logged. Check and Download wait for the window's worker thread to finish first, so every
 * expectation sees a finished result. Message boxes and yes/no questions go to ScriptedQuestions,
 * which records them and answers from a script. Some tests change EditorOptions for a proxy or an
 * update address.
 */
#include "ui/QteUpdatesWindow.h"
#include "BuildPaths.h"
#include "core/BuildNumber.h"
#include "core/EditorOptions.h"
#include "core/common/BoundedCopy.h"
#include "platform/HttpGet.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/PackageBuilder.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/support/TestAuthority.h"
#include "tests/support/UpdateServer.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/PendingUpdate.h"
#include "ui/UpdateCheck.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// Reads a file from the source tree whole, in binary so the bytes match exactly. A file that
// cannot be opened yields an empty string.
std::string SourceFile(const std::string& name)
{
    std::ifstream file(std::string(QTE_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class UpdatesWindowTest : public MainWindowFixture
{
protected:
    // The package's build is the program's own; the refused-packages test shows that an older
    // build is refused. The window is held by pointer so tests can destroy it or build it again
    // after changing options.
    UpdatesWindowTest()
    {
        package.build = QTE_GetBuildNumber();
        updates = std::make_unique<TQteUpdatesWindow>(window.get());
    }
    // Destroys the window while the server and the scripted questions it may still use are alive.
    ~UpdatesWindowTest() override { updates.reset(); }

    // The user checks the package at the server's URL and the check runs to its end.
    void Check()
    {
        // The body is rebuilt from package on each call, so changes made to package since the last
        // check take effect.
        server.setBody(package.make());
        updates->edUpdatesUrl->setText(QString::fromStdString(server.url()));
        QTest::mouseClick(updates->btCheckUpdates, Qt::LeftButton);
        WaitForWorker();
    }
    void Download()
    {
        // Fetches whatever the last check listed.
        QTest::mouseClick(updates->btDoUpdate, Qt::LeftButton);
        WaitForWorker();
    }
    // A package of a.txt and b.txt checked and downloaded: b.txt arrives, a.txt's digest does not match.
    void DownloadHalfASet()
    {
        package.add("a.txt", "a");
        package.add("b.txt", "b");
        package.files[0].md5 = PackageBuilder::Md5("other");
        package.files[0].md5Set = true;
        // a.txt's table digest is that of "other", so it fails its check while b.txt arrives.
        Check();
        Download();
    }
    void WaitForWorker()
    {
        // Waits up to 20 seconds. A failing ASSERT only returns from this helper, not from the
        // test.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !updates->WorkerRunning(); }, 20000));
    }

    std::string StatusText() const { return updates->Status->currentMessage().toStdString(); }
    // One pair per top-level row: the name column and the status column.
    std::vector<std::pair<std::string, std::string>> Rows() const
    {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int row = 0; row < updates->vlStats->topLevelItemCount(); ++row)
        {
            QTreeWidgetItem* item = updates->vlStats->topLevelItem(row);
            rows.emplace_back(item->text(0).toStdString(), item->text(1).toStdString());
        }
        return rows;
    }
    // Looks under temp_downloads in the program folder.
    bool Downloaded(const std::string& name) const { return app.dir().exists("temp_downloads/" + name); }

    ScriptedQuestions prompts;
    // The test servers' certificates are trusted through the test authority alone.
    EnvironmentScope authorities{platform::HTTPS_AUTHORITIES_VARIABLE, TestAuthorityFile()};
    // The default server is HTTPS with a certificate from the test authority; the "trusted https"
    // case below relies on it.
    UpdateServer server;
    PackageBuilder package;
    std::unique_ptr<TQteUpdatesWindow> updates;
};

// The two status texts a checked row can carry.
const char NEEDS[] = "Требуется обновление";
const char CURRENT[] = "Не требуется обновление";
} // namespace

TEST_F(UpdatesWindowTest, CheckListsEntriesInReverseOrderWithWhatEachNeeds)
{
    // This shader's bytes are packaged, but no copy is written to the program folder.
    const std::string packed = SourceFile("data/shaders/glsl/normal_mapping_bsp.vsh");
    app.dir().write("same.txt", "same bytes");
    // "abcd" has the same size as the packaged "abce", so only the digest tells them apart.
    app.dir().write("other.txt", "abcd");
    package.description = "\xce\xef\xe8\xf1\xe0\xed\xe8\xe5"; // "Описание" in Windows-1251
    package.add("same.txt", "same bytes");
    package.add("other.txt", "abce");
    package.add("missing.txt", "new");
    package.add("empty.txt", "");
    package.add("shaders/glsl/normal_mapping_bsp.vsh", packed);
    Check();

    EXPECT_EQ(StatusText(), "Все ок");
    EXPECT_EQ(updates->lbPackageVersion->text().toStdString(),
              "Билд: " + std::to_string(package.build) + ", файлов в пакете 5");
    EXPECT_EQ(updates->mePackageDesc->toPlainText().toStdString(), "Описание");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"shaders/glsl/normal_mapping_bsp.vsh", CURRENT}, // found only in the program's archive
        {"empty.txt", CURRENT},                           // missing, and nothing to have
        {"missing.txt", NEEDS},
        {"other.txt", NEEDS}, // same size, other digest
        {"same.txt", CURRENT}};
    // Rows appear in reverse order of the package's entries.
    EXPECT_EQ(Rows(), expected);
    EXPECT_TRUE(updates->m_bUpdatesAvailable);

    const std::vector<UpdateServer::Request> requests = server.requests();
    // The check asks for the whole package, then for a range at the description.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].line, "GET /update.gpup HTTP/1.1");
    EXPECT_EQ(requests[0].agent, "TovrinnetExplorer");
    EXPECT_EQ(requests[0].range, "");
    // With five entries this gives 32 + 5 * 140 = 732, so the range reads bytes=732-740. The 8 is
    // the description's byte count.
    const int descriptionAt = 32 + 5 * 140;
    EXPECT_EQ(requests[1].range,
              "bytes=" + std::to_string(descriptionAt) + "-" + std::to_string(descriptionAt + 8));
}

TEST_F(UpdatesWindowTest, RefusedPackagesSayWhyAndListNothing)
{
    struct Case
    {
        const char* what;
        void (*change)(PackageBuilder&);
        std::string body;
        const char* status;
    };
    const Case cases[] = {
        {"older build", [](PackageBuilder& p) { --p.build; }, "",
         "Пакет обновления старее чем версия программы!"},
        {"wrong magic", [](PackageBuilder& p) { p.magic = "GPUX"; }, "",
         "Заголовок пакета поврежден или файл не является пакетом обновления!"},
        {"other program", [](PackageBuilder& p) { p.program = "Other"; }, "",
         "Пакет обновления не предназначен для этой программы!"},
        {"short header", [](PackageBuilder&) {}, "GPUP", "Ошибка чтения заголовка пакета"},
        {"short table", [](PackageBuilder& p) { p.fileCount = 4; }, "",
         "Ошибка чтения таблицы файлов пакета!"},
        {"escaping name", [](PackageBuilder& p) { p.files[0].name = "a/../../x"; }, "",
         "Ошибка чтения таблицы файлов пакета!"},
        {"huge size", [](PackageBuilder& p) { p.files[0].unpackedSize = 0x7FFFFFFF; }, "",
         "Ошибка чтения таблицы файлов пакета!"},
        {"description out of reach", [](PackageBuilder& p) { p.descriptionOffset = 100000; }, "",
         "Ошибка описания пакета!"},
    };
    // The user works in the window, so no check asks whether to download.
    updates->show();
    // Each case first checks a valid package so there are rows to lose; the refused check must
    // then clear them.
    for (const Case& c : cases)
    {
        // An earlier package was checked at the same address; its rows go with the refused check.
        package = PackageBuilder();
        package.build = QTE_GetBuildNumber();
        package.description = "earlier";
        package.add("earlier.txt", "e");
        Check();
        ASSERT_EQ(Rows().size(), 1u) << c.what;

        package = PackageBuilder();
        package.build = QTE_GetBuildNumber();
        package.description = "d";
        package.add("a.txt", "a");
        c.change(package);
        // An empty body serves the changed package; otherwise the literal body is served, e.g. the
        // four bytes of the short-header case.
        if (c.body.empty())
            Check();
        else
        {
            server.setBody(c.body);
            updates->edUpdatesUrl->setText(QString::fromStdString(server.url()));
            QTest::mouseClick(updates->btCheckUpdates, Qt::LeftButton);
            WaitForWorker();
        }
        EXPECT_EQ(StatusText(), c.status) << c.what;
        EXPECT_TRUE(Rows().empty()) << c.what;
        EXPECT_EQ(updates->lbPackageVersion->text().toStdString(), "Билд пакета, количество файлов")
            << c.what;
        EXPECT_EQ(updates->mePackageDesc->toPlainText().toStdString(), "") << c.what;
        EXPECT_FALSE(updates->m_bUpdatesAvailable) << c.what;
        // "Выполнить" has nothing of the earlier package to fetch from this address.
        Download();
        EXPECT_FALSE(app.dir().exists("temp_downloads")) << c.what;
    }
    // No question after a failed check.
    EXPECT_TRUE(prompts.questions.empty());
}

TEST_F(UpdatesWindowTest, NotFoundFailsTheCheck)
{
    // The server answers 404, and the status names the code and the URL.
    server.setBehaviour(UpdateServer::Behaviour::NotFound);
    package.add("a.txt", "a");
    Check();
    EXPECT_EQ(StatusText(), "Не удалось открыть ресурс - ошибка 404: " + server.url());
}

TEST_F(UpdatesWindowTest, DownloadWritesFilesWithTheirFoldersFromTheTopOfTheList)
{
    std::string big(950, 'x');
    // Varied bytes: byte i is i * 7 kept to 8 bits, e.g. byte 40 is 280 - 256 = 24.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    package.add("textures/dev/a.png", "png bytes");
    package.add("maps/b.txt", big);
    Check();

    // While the worker runs, both buttons are disabled; the check button is enabled again once it
    // ends.
    QTest::mouseClick(updates->btDoUpdate, Qt::LeftButton);
    EXPECT_FALSE(updates->btCheckUpdates->isEnabled());
    EXPECT_FALSE(updates->btDoUpdate->isEnabled());
    WaitForWorker();
    EXPECT_TRUE(updates->btCheckUpdates->isEnabled());

    EXPECT_EQ(app.read("temp_downloads/textures/dev/a.png"), "png bytes");
    EXPECT_EQ(app.read("temp_downloads/maps/b.txt"), big);
    const std::vector<std::pair<std::string, std::string>> expected = {{"maps/b.txt", "Загружен"},
                                                                       {"textures/dev/a.png", "Загружен"}};
    EXPECT_EQ(Rows(), expected);
    // A single completion box follows the download.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Обновление завершено!");
    EXPECT_EQ(prompts.boxes[0].caption, "Сообщение:");

    // From the top: the last entry of the package first, each with its own range.
    const std::vector<UpdateServer::Request> requests = server.requests();
    // Four requests: the check's two, then one range per file. The package's last file, b, comes
    // first.
    ASSERT_EQ(requests.size(), 4u);
    const PackageBuilder::File& b = package.files[1];
    EXPECT_EQ(requests[2].range,
              "bytes=" + std::to_string(b.dataOffset) + "-" + std::to_string(b.dataOffset + b.packedSize));
    EXPECT_EQ(requests[3].range,
              "bytes=" + std::to_string(package.files[0].dataOffset) + "-" +
                  std::to_string(package.files[0].dataOffset + package.files[0].packedSize));
}

TEST_F(UpdatesWindowTest, ProgressLabelShowsBytesOfTheLastPiece)
{
    std::string data(2000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>((i * 2654435761u) >> 13);
    package.add("a.bin", data);
    Check();
    Download();
    const int packed = package.files[0].packedSize;
    const std::string label = updates->lbSpeedAndProgress->text().toStdString();
    // Above 1000 bytes the label shows whole kilobytes by integer division, e.g. 1500 gives "1 кб
    // / 1 кб"; otherwise it shows bytes, e.g. "700 б / 700 б".
    const std::string expected =
        packed > 1000 ? std::to_string(packed / 1000) + " кб / " + std::to_string(packed / 1000) + " кб"
                      : std::to_string(packed) + " б / " + std::to_string(packed) + " б";
    // Only the prefix is compared; anything after it is ignored.
    EXPECT_EQ(label.substr(0, expected.size()), expected) << label;
    EXPECT_EQ(updates->pbUpdateStatus->value(), packed);
}

TEST_F(UpdatesWindowTest, DamagedDownloadsLeaveNoFile)
{
    struct Case
    {
        const char* what;
        void (*change)(PackageBuilder&);
        UpdateServer::Behaviour rangeAnswers;
    };
    const Case cases[] = {
        {"truncated transfer", [](PackageBuilder&) {}, UpdateServer::Behaviour::CloseEarly},
        {"whole file for a range", [](PackageBuilder&) {}, UpdateServer::Behaviour::IgnoreRange},
        {"corrupt zlib", [](PackageBuilder& p) { p.files[0].packed = std::string(20, 'z'); },
         UpdateServer::Behaviour::Normal},
        {"unpacks short", [](PackageBuilder& p) { p.files[0].unpackedSize = 100; },
         UpdateServer::Behaviour::Normal},
        {"wrong digest",
         [](PackageBuilder& p)
         {
             p.files[0].md5 = PackageBuilder::Md5("other");
             p.files[0].md5Set = true;
         },
         UpdateServer::Behaviour::Normal},
    };
    // A fresh package for each case, so one case's change does not carry into the next.
    for (const Case& c : cases)
    {
        package = PackageBuilder();
        package.build = QTE_GetBuildNumber();
        package.add("textures/dev/a.png", "png bytes of the file");
        c.change(package);
        // The check itself is always served normally; only the ranges of the download get the
        // case's behaviour.
        server.setBehaviour(UpdateServer::Behaviour::Normal);
        Check();
        ASSERT_EQ(Rows().size(), 1u) << c.what;
        server.setBehaviourForRanges(c.rangeAnswers, 5);
        Download();
        // Neither the final file nor its .part file may remain after a damaged download.
        EXPECT_FALSE(Downloaded("textures/dev/a.png")) << c.what;
        EXPECT_FALSE(Downloaded("textures/dev/.a.png.part")) << c.what;
        EXPECT_EQ(Rows()[0].second, "Загружается") << c.what;
        const std::string status = StatusText();
        // rfind with position 0 tests whether the status starts with either message.
        EXPECT_TRUE(status.rfind("Ошибка при загрузке файла", 0) == 0 ||
                    status.rfind("Не удалось открыть ресурс", 0) == 0)
            << c.what << ": " << status;
    }
}

TEST_F(UpdatesWindowTest, HiddenWindowOffersFoundUpdatesAndDownloadsAfterTheCheck)
{
    package.add("a.txt", "a");
    server.setBody(package.make());
    updates->edUpdatesUrl->setText(QString::fromStdString(server.url()));
    // The one scripted yes answers the question a hidden window asks after finding updates.
    prompts.yesNoAnswers = {true};
    updates->hide();
    // Called directly, because a hidden window cannot be clicked.
    updates->btCheckUpdatesClick();
    // The completion box appears only after the download, so the question was answered first.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !prompts.boxes.empty(); }, 20000));
    WaitForWorker();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Доступны обновления редактора, произвести их загрузку?");
    EXPECT_EQ(prompts.questions[0].caption, "Автоматическое обновление");
    EXPECT_TRUE(updates->isVisible());
    EXPECT_EQ(app.read("temp_downloads/a.txt"), "a");
}

TEST_F(UpdatesWindowTest, CheckGoesThroughTheProxyAndDownloadsGoDirectly)
{
    UpdateServer proxy(UpdateServer::Transport::Plain);
    package.add("a.txt", "a");
    proxy.setBody(package.make());
    EditorOptions.m_bUseProxy = true;
    // The proxy address is the plain server's port on the local host.
    QTE_BoundedCopy(EditorOptions.m_szProxyAdress, sizeof(EditorOptions.m_szProxyAdress),
                    ("127.0.0.1:" + std::to_string(proxy.port())).c_str());
    Check();
    Download();
    // Turned off before the ASSERTs below, so a failure cannot leave the proxy on for later tests.
    EditorOptions.m_bUseProxy = false;

    // Each request of the check is a tunnel to the server's address and the request inside it.
    const std::vector<UpdateServer::Request> viaProxy = proxy.requests();
    // The proxy logs a tunnel line followed by the GET, once for each of the check's two requests.
    // The server logs only the one request made directly.
    ASSERT_EQ(viaProxy.size(), 4u);
    const std::string tunnel = "CONNECT 127.0.0.1:" + std::to_string(server.port()) + " HTTP/1.1";
    EXPECT_EQ(viaProxy[0].line, tunnel);
    EXPECT_EQ(viaProxy[1].line, "GET /update.gpup HTTP/1.1");
    EXPECT_EQ(viaProxy[2].line, tunnel);
    const std::vector<UpdateServer::Request> direct = server.requests();
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(direct[0].line, "GET /update.gpup HTTP/1.1");
    EXPECT_EQ(app.read("temp_downloads/a.txt"), "a");
}

TEST_F(UpdatesWindowTest, WindowDestroyedDuringAStalledDownloadStopsCleanly)
{
    package.add("a.txt", std::string(5000, 'q'));
    package.files[0].packed = PackageBuilder::Pack(std::string(5000, 'q'));
    Check();
    // The third request, the download's first range, stalls.
    server.setBehaviourForRanges(UpdateServer::Behaviour::Stall, 3);
    QTest::mouseClick(updates->btDoUpdate, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requests().size() == 3; }, 20000));
    // Gives the worker time to sit in the stalled read before the window is destroyed.
    QTest::qWait(100);
    // Destroying the window mid-download must return, and the file must not appear.
    updates.reset();
    EXPECT_FALSE(Downloaded("a.txt"));
}

TEST_F(UpdatesWindowTest, OnlyHttpsWithATrustedCertificateIsTaken)
{
    UpdateServer plain(UpdateServer::Transport::Plain);
    UpdateServer untrusted(UpdateServer::Transport::Untrusted);
    UpdateServer redirecting;
    package.add("a.txt", "a");
    for (UpdateServer* each : {&server, &plain, &untrusted, &redirecting})
        each->setBody(package.make());
    // The redirecting server sends its client to the plain server.
    redirecting.setRedirect(plain.url());
    struct Case
    {
        const char* what;
        const UpdateServer& server;
        std::string status;
    };
    const Case cases[] = {
        {"trusted https", server, "Все ок"},
        {"plain http", plain, "Обновления загружаются только по https, адрес отклонён: " + plain.url()},
        {"https redirected to http", redirecting,
         "Не удалось открыть ресурс - ошибка 1 (адрес или переадресация не по https отклонены): " +
             redirecting.url()},
        {"untrusted certificate", untrusted,
         "Не удалось открыть ресурс - ошибка 60 (сертификат сервера не прошёл проверку): " + untrusted.url()},
    };
    for (const Case& c : cases)
    {
        ConsoleLines console;
        // Cleared between cases, so rows left by the trusted case do not count for the next one.
        updates->ClearFileList();
        updates->edUpdatesUrl->setText(QString::fromStdString(c.server.url()));
        QTest::mouseClick(updates->btCheckUpdates, Qt::LeftButton);
        WaitForWorker();
        EXPECT_EQ(StatusText(), c.status) << c.what;
        const bool taken = c.status == "Все ок";
        EXPECT_EQ(Rows().size(), taken ? 1u : 0u) << c.what;
        // The status line reaches the console only when the address is refused.
        EXPECT_EQ(console.Contains(c.status), !taken) << c.what;
    }
    // Nothing was ever asked over plain http, neither directly nor after the redirect.
    EXPECT_TRUE(plain.requests().empty());
    // The redirecting server is asked once; its plain target is never asked.
    EXPECT_EQ(redirecting.requests().size(), 1u);

    // The download refuses a plain address as well.
    ConsoleLines console;
    updates->edUpdatesUrl->setText(QString::fromStdString(plain.url()));
    QTest::mouseClick(updates->btDoUpdate, Qt::LeftButton);
    // The plain address is refused before any worker starts.
    EXPECT_FALSE(updates->WorkerRunning());
    EXPECT_TRUE(console.Contains("Обновления загружаются только по https, адрес отклонён: " + plain.url()));
    EXPECT_FALSE(app.dir().exists("temp_downloads"));
}

// A refused address shows nothing of the package checked before it: no rows to download, no build line,
// no description; the download then has nothing to fetch.
TEST_F(UpdatesWindowTest, ARefusedAddressClearsThePackageCheckedBefore)
{
    UpdateServer plain(UpdateServer::Transport::Plain);
    package.description = "old";
    package.add("a.txt", "a");
    Check();
    ASSERT_EQ(Rows().size(), 1u);
    ASSERT_NE(updates->lbPackageVersion->text().toStdString(), "Билд пакета, количество файлов");

    for (QPushButton* button : {updates->btCheckUpdates, updates->btDoUpdate})
    {
        // Each round first checks the trusted server again, so there are rows to clear before the
        // plain address is tried.
        Check();
        ASSERT_EQ(Rows().size(), 1u);
        updates->edUpdatesUrl->setText(QString::fromStdString(plain.url()));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(updates->WorkerRunning());
        EXPECT_EQ(StatusText(), "Обновления загружаются только по https, адрес отклонён: " + plain.url());
        EXPECT_TRUE(Rows().empty());
        EXPECT_EQ(updates->lbPackageVersion->text().toStdString(), "Билд пакета, количество файлов");
        EXPECT_EQ(updates->mePackageDesc->toPlainText().toStdString(), "");
        EXPECT_FALSE(updates->m_bUpdatesAvailable);
    }
    EXPECT_TRUE(plain.requests().empty());
    EXPECT_FALSE(app.dir().exists("temp_downloads"));
}

TEST_F(UpdatesWindowTest, AnHttpAddressFromTheOptionsIsRefusedByTheStartUpCheck)
{
    UpdateServer plain(UpdateServer::Transport::Plain);
    const std::string saved = EditorOptions.m_szUpdatesURL;
    // The window reads the address when it is built, so it is rebuilt with the plain URL. The
    // option is put back at once, and the window keeps what it read.
    QTE_BoundedCopy(EditorOptions.m_szUpdatesURL, sizeof(EditorOptions.m_szUpdatesURL), plain.url().c_str());
    updates.reset();
    updates = std::make_unique<TQteUpdatesWindow>(window.get());
    QTE_BoundedCopy(EditorOptions.m_szUpdatesURL, sizeof(EditorOptions.m_szUpdatesURL), saved.c_str());

    ConsoleLines console;
    QTE_StartUpdateCheck();
    EXPECT_FALSE(updates->WorkerRunning());
    const std::string line = "Обновления загружаются только по https, адрес отклонён: " + plain.url();
    EXPECT_EQ(StatusText(), line);
    EXPECT_TRUE(console.Contains(line));
    EXPECT_TRUE(plain.requests().empty());
}

// No update server is known until the user names one: "Проверить" then asks nothing and says where the
// address is set.
TEST_F(UpdatesWindowTest, WithoutAnAddressTheCheckAsksNothingAndSaysWhereToSetOne)
{
    // Defaults leave the update address empty; the window is rebuilt so it reads the empty
    // address.
    QTE_SetDefaultOptions();
    EXPECT_STREQ(EditorOptions.m_szUpdatesURL, "");
    updates.reset();
    updates = std::make_unique<TQteUpdatesWindow>(window.get());
    ConsoleLines console;
    QTest::mouseClick(updates->btCheckUpdates, Qt::LeftButton);
    EXPECT_FALSE(updates->WorkerRunning());
    const std::string line = "Адрес пакета обновлений не задан (Настройки > Общее > URL Пакета обновлений:)";
    EXPECT_EQ(StatusText(), line);
    EXPECT_TRUE(console.Contains(line));
}

TEST_F(UpdatesWindowTest, FailedDownloadsAreNamedAndTheSetIsAppliedOnlyOnceWhole)
{
    DownloadHalfASet();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text,
              "Обновление не завершено, не загружены файлы:\na.txt\nОбновление не будет "
              "применено, пока не загрузятся все файлы.");
    EXPECT_EQ(app.read("temp_downloads/b.txt"), "b");
    // A half-downloaded set counts as incomplete, never as pending.
    EXPECT_TRUE(QTE_IsUpdateIncomplete());
    EXPECT_FALSE(QTE_IsUpdatePending());
    // Neither a start nor the restart button hands half a set to the updater; the folder waits.
    EXPECT_EQ(QTE_CheckPendingUpdate(), "QTE_CheckPendingUpdate(): загрузка обновления не завершена, оно не "
                                        "применяется; temp_downloads оставлен до полной загрузки");
    {
        ConsoleLines console;
        QTest::mouseClick(updates->btRestart, Qt::LeftButton);
        EXPECT_EQ(StatusText(),
                  "Загрузка обновления не завершена: оно будет применено после полной загрузки");
        EXPECT_TRUE(console.Contains(StatusText()));
    }

    // The next download brings the whole set.
    package.files[0].md5Set = false;
    Check();
    Download();
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[1].text, "Обновление завершено!");
    EXPECT_EQ(app.read("temp_downloads/a.txt"), "a");
    EXPECT_FALSE(QTE_IsUpdateIncomplete());
    EXPECT_TRUE(QTE_IsUpdatePending());
}

TEST_F(UpdatesWindowTest, ADownloadAfterAnIncompleteOneHandsTheUpdaterOnlyTheNewSet)
{
    DownloadHalfASet();
    ASSERT_EQ(app.read("temp_downloads/b.txt"), "b");
    ASSERT_TRUE(QTE_IsUpdateIncomplete());

    // Another package, downloaded whole.
    package = PackageBuilder();
    package.build = QTE_GetBuildNumber();
    package.add("maps/c.txt", "c");
    Check();
    Download();
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[1].text, "Обновление завершено!");
    ASSERT_TRUE(QTE_IsUpdatePending());

    // The updater, started in the program folder as the restart starts it, applies exactly that set.
    const std::string command = "cd '" + app.dir().path() + "' && '" + TRELLUM_PROGRAM +
                                "' 999999999 /nonexistent/qte </dev/null >/dev/null 2>&1";
    ASSERT_EQ(system(command.c_str()), 0);
    EXPECT_EQ(app.read("maps/c.txt"), "c");
    // Only c.txt is applied; b.txt from the incomplete set is not copied out, and temp_downloads
    // is removed.
    EXPECT_FALSE(app.dir().exists("b.txt"));
    EXPECT_FALSE(app.dir().exists("a.txt"));
    EXPECT_FALSE(app.dir().exists("temp_downloads"));
}
