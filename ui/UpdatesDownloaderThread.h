#pragma once

#include "document/GuiThreadHandOver.h"
#include "ui/UpdatePackage.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class TQteUpdatesWindow;

// One check of the update package, or one run of downloads, on a thread of its own. It works on copies of
// the URL, the proxy and the package table taken when it is made, and changes the window only through
// calls handed to the GUI thread. Destroying it stops the transfer under way and joins the thread.
class QTE_UpdatesDownloaderThread
{
public:
    enum Mode
    {
        MODE_CHECK = 0,
        MODE_DOWNLOAD = 1
    };

    QTE_UpdatesDownloaderThread(TQteUpdatesWindow& window, std::string url, std::string proxy,
                                std::vector<QTE_UpdatePackageEntry> table);
    ~QTE_UpdatesDownloaderThread();
    QTE_UpdatesDownloaderThread(const QTE_UpdatesDownloaderThread&) = delete;
    QTE_UpdatesDownloaderThread& operator=(const QTE_UpdatesDownloaderThread&) = delete;

    void SetMode(Mode mode) { m_Mode = mode; }
    void QueueFile(const std::string& name) { m_Queue.push_back(name); }
    // Starts the thread; the settings above are fixed from here on.
    void Start();

private:
    void Execute();
    void CheckPackage();
    void CompareEntries(const std::vector<QTE_UpdatePackageEntry>& table);
    // False, with the failure said, when the file did not arrive whole.
    bool DownloadFile(const std::string& name);
    // False, with the failure in the status bar, when the file is not whole or cannot be written.
    bool SaveDownload(const QTE_UpdatePackageEntry& entry, const std::vector<char>& packed);
    void Status(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A failure: the status text and a console line.
    void Failure(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Say(bool failure, const char* format, va_list args);
    void ShowProgress(int64_t total, int64_t done, int64_t speed);
    // The status of the entry's row.
    void MarkRowLoading(const std::string& name);
    void MarkRowLoaded(const std::string& name);

    TQteUpdatesWindow& m_Window;
    const std::string m_Url;
    const std::string m_Proxy;
    const std::vector<QTE_UpdatePackageEntry> m_Table;
    Mode m_Mode = MODE_CHECK;
    std::vector<std::string> m_Queue;

    std::atomic<bool> m_bStop{false};
    QTE_GuiThreadHandOver m_HandOver;
    std::thread m_Thread;
};
