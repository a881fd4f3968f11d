/*
 * Drives the updates dialog. Checks and downloads each run on one QTE_UpdatesDownloaderThread
 * owned through m_pWorker, and the worker reports back through this class's public Show, Compare,
 * Mark and Take methods. A check fills vlStats with one row per package entry and keeps the entry
 * table in m_Table; a download queues the rows marked as needing an update and reuses that table.
 * When the worker ends, WorkerFinished queues ReapWorker, which frees the slot and, if OfferUpdate
 * got a yes meanwhile, starts the download. Restart hands over to the updater only through the
 * main window's normal close.
 */
#include "ui/QteUpdatesWindow.h"

#include "core/ConsoleOutput.h"
#include "core/EditorOptions.h"
#include "core/FileSystem.h"
#include "core/PromptService.h"
#include "core/common/Windows1251.h"
#include "platform/HttpGet.h"
#include "ui/PendingUpdate.h"
#include "ui/QteMainWindow.h"
#include "ui/UpdatesDownloaderThread.h"

#include <QCryptographicHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>

// Cleared by the destructor only while it still names that window, so a newer window's
// registration survives an older one's destruction.
TQteUpdatesWindow* qteUpdatesWindow = nullptr;

namespace
{
// CompareLocalFile writes this status and btDoUpdateClick compares against it to pick the rows to
// queue, so both must use exactly this text.
const char NEEDS_UPDATE[] = "Требуется обновление";
const char PACKAGE_VERSION_CAPTION[] = "Билд пакета, количество файлов";

// Maps each byte through the code page table to one character, so the result has as many
// characters as the input has bytes.
QString FromWindows1251(const std::string& bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char c : bytes)
    {
        const char32_t unicode = QTE_Win1251ToUnicode(c);
        text += QString::fromUcs4(&unicode, 1);
    }
    return text;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int x, int y)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    // At least the row's common width, wider when the caption needs it in the editor's font.
    button->setGeometry(x, y, std::max(100, button->sizeHint().width()), 25);
    return button;
}
} // namespace

TQteUpdatesWindow::TQteUpdatesWindow(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteUpdatesWindow");
    setWindowTitle("Обновления");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    // The caption takes the room its text needs in the editor's font; the address field the rest of the row.
    auto* urlCaption = new QLabel("URL Пакета обновлений:", this);
    urlCaption->setGeometry(8, 8, urlCaption->sizeHint().width(), 21);
    // QRect::right() is x + width - 1, so for a caption 150 wide the field starts at 164 and is
    // 686 wide, ending 8 pixels before the button at 858.
    const int urlLeft = urlCaption->geometry().right() + 7;
    edUpdatesUrl = new QLineEdit(QString::fromUtf8(EditorOptions.m_szUpdatesURL), this);
    edUpdatesUrl->setObjectName("edUpdatesUrl");
    edUpdatesUrl->setGeometry(urlLeft, 8, 850 - urlLeft, 21);
    btCheckUpdates = Button(this, "btCheckUpdates", "Проверить", 858, 6);

    lbPackageVersion = new QLabel(QString::fromUtf8(PACKAGE_VERSION_CAPTION), this);
    lbPackageVersion->setObjectName("lbPackageVersion");
    lbPackageVersion->setGeometry(8, 36, 520, 17);

    vlStats = new QTreeWidget(this);
    vlStats->setObjectName("vlStats");
    vlStats->setGeometry(8, 58, 525, 290);
    vlStats->setColumnCount(2);
    vlStats->setHeaderLabels({"Файл", "Статус"});
    vlStats->setColumnWidth(0, 238);
    vlStats->setColumnWidth(1, 283);
    vlStats->setRootIsDecorated(false);

    auto* descriptionCaption = new QLabel("Описание пакета:", this);
    descriptionCaption->setGeometry(541, 36, 200, 17);
    mePackageDesc = new QPlainTextEdit(this);
    mePackageDesc->setObjectName("mePackageDesc");
    mePackageDesc->setGeometry(541, 58, 418, 290);
    mePackageDesc->setReadOnly(true);

    pbUpdateStatus = new QProgressBar(this);
    pbUpdateStatus->setObjectName("pbUpdateStatus");
    pbUpdateStatus->setGeometry(8, 354, 525, 17);
    pbUpdateStatus->setTextVisible(false);
    lbSpeedAndProgress = new QLabel("Загруженный и общий обьем, скорость", this);
    lbSpeedAndProgress->setObjectName("lbSpeedAndProgress");
    // Under the bar it reports on, clear of the buttons.
    lbSpeedAndProgress->setGeometry(8, 375, 525, 17);

    btDoUpdate = Button(this, "btDoUpdate", "Выполнить", 640, 364);
    btRestart = Button(this, "btRestart", "Перезапустить", 748, 364);
    btCancel = Button(this, "btCancel", "Отмена", 858, 364);

    Status = new QStatusBar(this);
    Status->setObjectName("Status");
    Status->setGeometry(0, CLIENT_HEIGHT - 20, CLIENT_WIDTH, 20);
    Status->setSizeGripEnabled(false);

    connect(btCheckUpdates, &QPushButton::clicked, this, [this] { btCheckUpdatesClick(); });
    connect(btDoUpdate, &QPushButton::clicked, this, [this] { btDoUpdateClick(); });
    connect(btRestart, &QPushButton::clicked, this, [this] { btRestartClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });

    qteUpdatesWindow = this;
}

TQteUpdatesWindow::~TQteUpdatesWindow()
{
    // Runs while the child widgets still exist, because QWidget deletes its children only after
    // this body, so StopWorker can still touch the buttons.
    StopWorker();
    if (qteUpdatesWindow == this)
        qteUpdatesWindow = nullptr;
}

// Takes ownership and disables both start buttons until StopWorker; a worker passed while another
// runs is destroyed unstarted with the argument.
void TQteUpdatesWindow::StartWorker(std::unique_ptr<QTE_UpdatesDownloaderThread> worker)
{
    // The buttons are off while one runs, so a second one would come only from a start-up check.
    if (m_pWorker)
        return;
    m_pWorker = std::move(worker);
    btCheckUpdates->setEnabled(false);
    btDoUpdate->setEnabled(false);
    m_pWorker->Start();
}

void TQteUpdatesWindow::StopWorker()
{
    m_pWorker.reset();
    // Once cleared here, only ReapWorker, which reads the flag first, can act on a pending
    // download request.
    m_bDownloadAfterCheck = false;
    btCheckUpdates->setEnabled(true);
    btDoUpdate->setEnabled(true);
}

void TQteUpdatesWindow::WorkerFinished()
{
    // The worker is still inside this call; it is joined once it has returned.
    QMetaObject::invokeMethod(
        this, [this] { ReapWorker(); }, Qt::QueuedConnection);
}

void TQteUpdatesWindow::ReapWorker()
{
    // Read before StopWorker clears it, so a yes given to OfferUpdate while a worker ran starts
    // the download once the slot is free.
    const bool download = m_bDownloadAfterCheck;
    StopWorker();
    if (download)
        btDoUpdateClick();
}

bool TQteUpdatesWindow::RefuseInsecureUrl(const std::string& url)
{
    if (platform::HttpsUrl(url))
        return false;
    // An empty address gets the hint pointing to the setting; any other non-https address is named
    // in the rejection.
    const std::string line = url.empty() ? "Адрес пакета обновлений не задан (Настройки > Общее > URL "
                                           "Пакета обновлений:)"
                                         : "Обновления загружаются только по https, адрес отклонён: " + url;
    QTE_Printf("%s\n", line.c_str());
    Status->showMessage(QString::fromStdString(line));
    // Cleared so that OfferUpdate offers nothing for a package that was not checked at this
    // address.
    m_bUpdatesAvailable = false;
    ForgetPackage();
    DropTable();
    return true;
}

void TQteUpdatesWindow::btCheckUpdatesClick()
{
    // The address comes from the edit field at click time, so an edited but unsaved address is the
    // one used.
    if (m_pWorker || RefuseInsecureUrl(edUpdatesUrl->text().toStdString()))
        return;
    // The proxy address is passed only when the option is on; otherwise an empty string.
    const std::string proxy = EditorOptions.m_bUseProxy ? EditorOptions.m_szProxyAdress : "";
    auto worker = std::make_unique<QTE_UpdatesDownloaderThread>(*this, edUpdatesUrl->text().toStdString(),
                                                                proxy, std::vector<QTE_UpdatePackageEntry>());
    worker->SetMode(QTE_UpdatesDownloaderThread::MODE_CHECK);
    StartWorker(std::move(worker));
}

void TQteUpdatesWindow::btDoUpdateClick()
{
    if (m_pWorker || RefuseInsecureUrl(edUpdatesUrl->text().toStdString()))
        return;
    // Without a table from an earlier check (none yet, or dropped by DropTable or a refused
    // address), the worker gets an empty one.
    auto worker = std::make_unique<QTE_UpdatesDownloaderThread>(
        *this, edUpdatesUrl->text().toStdString(), std::string(),
        m_Table.value_or(std::vector<QTE_UpdatePackageEntry>()));
    worker->SetMode(QTE_UpdatesDownloaderThread::MODE_DOWNLOAD);
    for (int row = 0; row < vlStats->topLevelItemCount(); ++row)
    {
        QTreeWidgetItem* item = vlStats->topLevelItem(row);
        // Only rows showing exactly NEEDS_UPDATE are queued and relabelled, so a second click does
        // not queue them again while they keep the new label.
        if (item->text(1) == QString::fromUtf8(NEEDS_UPDATE))
        {
            worker->QueueFile(item->text(0).toStdString());
            item->setText(1, "В очереди");
        }
    }
    StartWorker(std::move(worker));
}

void TQteUpdatesWindow::btRestartClick()
{
    // A partly downloaded update is refused with a message; with nothing pending the button does
    // nothing.
    if (QTE_IsUpdateIncomplete())
    {
        const char* line = "Загрузка обновления не завершена: оно будет применено после полной загрузки";
        QTE_Printf("%s\n", line);
        Status->showMessage(QString::fromUtf8(line));
        return;
    }
    if (!QTE_IsUpdatePending())
        return;
    // Nothing may write into the download folder while the updater copies it.
    StopWorker();
    // The editor ends through its whole shutdown, every map asked about first; the updater starts after it.
    QTE_RequestUpdateAtExit(true);
    // The request is withdrawn when there is no main window or its close is refused, so a
    // cancelled shutdown does not start the updater later.
    if (!qteMainWindow || !qteMainWindow->close())
        QTE_RequestUpdateAtExit(false);
}

void TQteUpdatesWindow::btCancelClick()
{
    hide();
}

void TQteUpdatesWindow::OfferUpdate()
{
    // Asks nothing while the window is shown or when the last check found no differing file.
    if (isVisible() || !m_bUpdatesAvailable)
        return;
    if (!QTE_GetPromptService().AskQuestion("Доступны обновления редактора, произвести их загрузку?",
                                            "Автоматическое обновление"))
        return;
    show();
    // The download itself waits for ReapWorker, which starts it once the running worker has ended.
    m_bDownloadAfterCheck = true;
}

void TQteUpdatesWindow::ShowStatus(const std::string& text)
{
    Status->showMessage(QString::fromStdString(text));
}

void TQteUpdatesWindow::ShowPackageInfo(int32_t build, int32_t fileCount, const std::string& description)
{
    lbPackageVersion->setText(QString("Билд: %1, файлов в пакете %2").arg(build).arg(fileCount));
    mePackageDesc->setPlainText(FromWindows1251(description));
}

void TQteUpdatesWindow::ClearFileList()
{
    vlStats->clear();
}

void TQteUpdatesWindow::ForgetPackage()
{
    ClearFileList();
    lbPackageVersion->setText(QString::fromUtf8(PACKAGE_VERSION_CAPTION));
    mePackageDesc->clear();
}

void TQteUpdatesWindow::CompareLocalFile(const QTE_UpdatePackageEntry& entry)
{
    int32_t size = 0;
    char* bytes = QTE_FS_LoadFile(entry.name.c_str(), &size);
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(bytes, bytes ? size : 0), QCryptographicHash::Md5);
    QTE_FS_FreeFile(bytes);
    const bool needsUpdate =
        size != entry.unpackedSize || memcmp(digest.constData(), entry.md5.data(), 16) != 0;
    if (needsUpdate)
        m_bUpdatesAvailable = true;
    // Each row goes above the previous ones.
    auto* item =
        new QTreeWidgetItem({QString::fromStdString(entry.name),
                             QString::fromUtf8(needsUpdate ? NEEDS_UPDATE : "Не требуется обновление")});
    // Because each new row goes in at row 0, the package's last entry ends up at the top of the
    // list.
    vlStats->insertTopLevelItem(0, item);
}

void TQteUpdatesWindow::ShowProgress(int64_t total, int64_t done, int64_t speed)
{
    pbUpdateStatus->setRange(0, static_cast<int>(total));
    pbUpdateStatus->setValue(static_cast<int>(done));
    lbSpeedAndProgress->setText(QString::fromStdString(QTE_FormatTransferProgress(done, total, speed)));
}

// Sets the status of the first row whose file name matches ignoring case; a name with no row
// changes nothing.
void TQteUpdatesWindow::MarkRow(const std::string& name, const char* status)
{
    const QString key = QString::fromStdString(name);
    for (int row = 0; row < vlStats->topLevelItemCount(); ++row)
    {
        QTreeWidgetItem* item = vlStats->topLevelItem(row);
        if (item->text(0).compare(key, Qt::CaseInsensitive) == 0)
        {
            item->setText(1, QString::fromUtf8(status));
            return;
        }
    }
}

void TQteUpdatesWindow::TakeTable(const QTE_UpdatePackageHeader& header,
                                  const std::vector<QTE_UpdatePackageEntry>& table)
{
    // Kept for the next download, which hands m_Table to its worker.
    m_Header = header;
    m_Table = table;
}

void TQteUpdatesWindow::DropTable()
{
    // Until TakeTable supplies a new table, a download runs with an empty one.
    m_Table.reset();
}
