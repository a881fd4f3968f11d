#pragma once

#include "ui/FormPlacement.h"
#include "ui/UpdatePackage.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTE_UpdatesDownloaderThread;

// The updates window: checks the update package at the URL, lists which of its files differ from the
// program's own, downloads those into temp_downloads and hands them to the updater on restart. One worker
// runs at a time; the window owns it.
class TQteUpdatesWindow : public QTE_CentredDialog
{
public:
    static constexpr int CLIENT_WIDTH = 967;
    static constexpr int CLIENT_HEIGHT = 415;

    explicit TQteUpdatesWindow(QWidget* mainForm = nullptr);
    ~TQteUpdatesWindow() override;

    void btCheckUpdatesClick();
    void btDoUpdateClick();
    void btRestartClick();
    void btCancelClick();
    // After every check: a hidden window with updates found offers to download them.
    void OfferUpdate();

    // What the worker changes, on the GUI thread.
    void ShowStatus(const std::string& text);
    void ShowPackageInfo(int32_t build, int32_t fileCount, const std::string& description);
    void ClearFileList();
    // The file list, the build line and the description as before any check.
    void ForgetPackage();
    void CompareLocalFile(const QTE_UpdatePackageEntry& entry);
    void ShowProgress(int64_t total, int64_t done, int64_t speed);
    void MarkRow(const std::string& name, const char* status);
    void TakeTable(const QTE_UpdatePackageHeader& header, const std::vector<QTE_UpdatePackageEntry>& table);
    void DropTable();
    void WorkerFinished();

    bool WorkerRunning() const { return m_pWorker != nullptr; }

    QLineEdit* edUpdatesUrl;
    QPushButton* btCheckUpdates;
    QLabel* lbPackageVersion;
    QTreeWidget* vlStats;
    QPlainTextEdit* mePackageDesc;
    QProgressBar* pbUpdateStatus;
    QLabel* lbSpeedAndProgress;
    QPushButton* btDoUpdate;
    QPushButton* btRestart;
    QPushButton* btCancel;
    QStatusBar* Status;

    // Whether the last check found a file that needs updating.
    std::atomic<bool> m_bUpdatesAvailable{false};

private:
    void StartWorker(std::unique_ptr<QTE_UpdatesDownloaderThread> worker);
    void StopWorker();
    // No address, or one other than https, is refused with a console line and the status text; the package
    // checked before goes, as a failed check drops it, so that no row of it is offered for this address.
    bool RefuseInsecureUrl(const std::string& url);
    // Joins the worker that has finished and starts a download the user asked for meanwhile.
    void ReapWorker();

    QTE_UpdatePackageHeader m_Header{};
    std::optional<std::vector<QTE_UpdatePackageEntry>> m_Table;
    std::unique_ptr<QTE_UpdatesDownloaderThread> m_pWorker;
    bool m_bDownloadAfterCheck = false;
};

extern TQteUpdatesWindow* qteUpdatesWindow;
