/*
 * Runs one update-package check or one batch of file downloads on a worker thread, and reaches the
 * updates window only through calls that m_HandOver hands to the GUI thread. In check mode it
 * reads the package header and file table from the first bytes at the URL and gives the table to
 * the window. It then fetches the description as a byte range and has the window compare each
 * entry with the local file. In download mode it fetches each queued name's compressed range,
 * inflates it, checks its MD5 and stores it under temp_downloads for the separate updater to copy.
 * The stop flag goes into every request, which lets the destructor cut a transfer short.
 */
#include "ui/UpdatesDownloaderThread.h"

#include "core/AppFiles.h"
#include "core/BuildNumber.h"
#include "core/ConsoleOutput.h"
#include "core/PromptService.h"
#include "platform/HttpGet.h"
#include "ui/PendingUpdate.h"
#include "ui/QteUpdatesWindow.h"

#include <QCryptographicHash>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <zlib.h>

namespace
{
// Bytes appended per step while a file downloads; progress is reported after each piece, so a
// 10,000-byte chunk from the client gives ten progress calls (nine of 1024 bytes, one of 784).
constexpr size_t PIECE_SIZE = 1024;

// A status for a transfer that failed: the client's error, or the refused HTTP status, why the
// connection was refused, and the address, so that the line says which resource it was.
std::string OpenFailedText(int failure, const std::string& url)
{
    const std::string reason = platform::HttpFailureText(failure);
    // For failure 7 with a reason R the line reads "... ошибка 7 (R): url"; an empty reason leaves
    // out the parentheses.
    return "Не удалось открыть ресурс - ошибка " + std::to_string(failure) +
           (reason.empty() ? std::string() : " (" + reason + ")") + ": " + url;
}

bool SameDigest(const QByteArray& digest, const std::array<uint8_t, 16>& expected)
{
    // A digest of any length other than MD5's 16 bytes never matches, so memcmp never reads past
    // the QByteArray.
    return digest.size() == 16 && memcmp(digest.constData(), expected.data(), 16) == 0;
}
} // namespace

// The window is held by reference and must outlive this object, whose destructor joins the thread
// that uses it.
QTE_UpdatesDownloaderThread::QTE_UpdatesDownloaderThread(TQteUpdatesWindow& window, std::string url,
                                                         std::string proxy,
                                                         std::vector<QTE_UpdatePackageEntry> table)
    : m_Window(window), m_Url(std::move(url)), m_Proxy(std::move(proxy)), m_Table(std::move(table))
{
}

QTE_UpdatesDownloaderThread::~QTE_UpdatesDownloaderThread()
{
    // The flag, which every HttpRequest made here points at, is set and the hand-over is cancelled
    // before join waits, so a worker in a transfer or a hand-over is told to end first.
    m_bStop = true;
    m_HandOver.Cancel();
    if (m_Thread.joinable())
        m_Thread.join();
}

void QTE_UpdatesDownloaderThread::Start()
{
    // Call once, after SetMode and QueueFile: assigning to a std::thread that is still joinable
    // calls std::terminate, and the worker reads m_Mode and m_Queue without a lock.
    m_Thread = std::thread([this] { Execute(); });
}

void QTE_UpdatesDownloaderThread::Execute()
{
    if (m_Mode == MODE_CHECK)
    {
        CheckPackage();
        // OfferUpdate runs however CheckPackage returned, including after a failed check.
        m_HandOver.Synchronize([this] { m_Window.OfferUpdate(); });
    }
    else
    {
        // A new set replaces whatever an earlier run left, whole or not, and until every queued file has
        // arrived the folder is marked, so that no restart applies half a set or a mix of two.
        std::string failed;
        // An empty queue skips clearing and marking, so earlier downloads stay as they were and
        // only the "finished" message shows.
        if (!m_Queue.empty())
        {
            const std::string clearFailure = QTE_ClearUpdateDownloads();
            const bool cleared = clearFailure.empty();
            // If the folder could not be cleared, nothing is fetched but every queued name still
            // lands in the failed list, so the marker stays set and the message lists them all.
            if (!cleared)
                Failure("%s", clearFailure.c_str());
            QTE_MarkUpdateIncomplete(true);
            for (const std::string& name : m_Queue)
            {
                // A stop returns at once: the incomplete marker stays set, and neither the final
                // message nor WorkerFinished is handed to the window.
                if (m_bStop)
                    return;
                if (!cleared || !DownloadFile(name))
                    failed += "\n" + name;
            }
            // The marker is cleared only when every queued file was fetched, verified and renamed
            // into place.
            if (failed.empty())
                QTE_MarkUpdateIncomplete(false);
        }
        m_HandOver.Synchronize(
            [&failed]
            {
                if (failed.empty())
                    QTE_GetPromptService().ShowMessage("Обновление завершено!",
                                                       "Сообщение:", QTE_PromptService::ICON_INFORMATION);
                else
                    QTE_GetPromptService().ShowMessage(
                        ("Обновление не завершено, не загружены файлы:" + failed +
                         "\nОбновление не будет применено, пока не загрузятся все файлы.")
                            .c_str(),
                        "Сообщение:", QTE_PromptService::ICON_ERROR);
            });
    }
    // Every run that was not stopped midway ends here, telling the window the worker is done.
    m_HandOver.Synchronize([this] { m_Window.WorkerFinished(); });
}

void QTE_UpdatesDownloaderThread::Status(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Say(false, format, args);
    va_end(args);
}

void QTE_UpdatesDownloaderThread::Failure(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Say(true, format, args);
    va_end(args);
}

void QTE_UpdatesDownloaderThread::Say(bool failure, const char* format, va_list args)
{
    char text[1024];
    // vsnprintf cuts the text to 1023 characters plus the terminator, so an over-long status is
    // shortened rather than overflowing the buffer.
    vsnprintf(text, sizeof(text), format, args);
    std::string shown(text);
    m_HandOver.Synchronize(
        [this, failure, &shown]
        {
            // Only failures also go to the console; plain status text appears only in the window.
            if (failure)
                QTE_Printf("%s\n", shown.c_str());
            m_Window.ShowStatus(shown);
        });
}

void QTE_UpdatesDownloaderThread::ShowProgress(int64_t total, int64_t done, int64_t speed)
{
    // The three numbers are copied into the lambda, so the hand-over does not depend on this
    // call's locals.
    m_HandOver.Synchronize([=, this] { m_Window.ShowProgress(total, done, speed); });
}

void QTE_UpdatesDownloaderThread::MarkRowLoading(const std::string& name)
{
    m_HandOver.Synchronize([this, &name] { m_Window.MarkRow(name, "Загружается"); });
}

void QTE_UpdatesDownloaderThread::MarkRowLoaded(const std::string& name)
{
    m_HandOver.Synchronize([this, &name] { m_Window.MarkRow(name, "Загружен"); });
}

void QTE_UpdatesDownloaderThread::CheckPackage()
{
    Status("Открываю соединение...");
    m_Window.m_bUpdatesAvailable = false;
    // The rows and the description of an earlier package go, so that a refused or failed check leaves no
    // rows to download from this address.
    m_HandOver.Synchronize([this] { m_Window.ForgetPackage(); });
    Status("Открываю url...");

    // The first answer is read up to the end of the file table and no further.
    std::vector<uint8_t> start;
    // wanted starts at the header size and grows once the header is known: a header listing 3
    // files makes it QTE_UPDATE_HEADER_SIZE + 3 * QTE_UPDATE_ENTRY_SIZE.
    size_t wanted = QTE_UPDATE_HEADER_SIZE;
    bool answered = false;
    platform::HttpRequest request{m_Url, m_Proxy, -1, -1, &m_bStop};
    const int failure = platform::HttpGet(
        request,
        [&](const char* data, size_t size)
        {
            // answered records that some bytes arrived, so a client failure after data is judged
            // below by what was read, not reported as a failed open.
            answered = true;
            while (size && start.size() < wanted)
            {
                const size_t taken = std::min(size, wanted - start.size());
                start.insert(start.end(), data, data + taken);
                data += taken;
                size -= taken;
                // True only once, when the header has just become complete and before wanted has
                // grown, so the header is parsed here a single time.
                if (start.size() == QTE_UPDATE_HEADER_SIZE && wanted == QTE_UPDATE_HEADER_SIZE)
                {
                    QTE_UpdatePackageHeader header;
                    // A header that is not accepted makes the callback return false at once, so
                    // the rest of the answer is not read; the check is repeated below to get its
                    // message.
                    if (QTE_ReadUpdateHeader(start.data(), start.size(), QTE_GetBuildNumber(), header) !=
                        QTE_UpdateHeaderCheck::Accepted)
                        return false;
                    wanted += static_cast<size_t>(header.fileCount) * QTE_UPDATE_ENTRY_SIZE;
                }
            }
            // The callback asks for more only while the table is still short.
            return start.size() < wanted;
        });
    if (m_bStop)
        return;
    // Once any data came, the parsing below decides; a short answer fails the header or table read
    // and shows that message instead.
    if (failure && !answered)
    {
        Failure("%s", OpenFailedText(failure, m_Url).c_str());
        return;
    }

    QTE_UpdatePackageHeader header;
    const QTE_UpdateHeaderCheck check =
        QTE_ReadUpdateHeader(start.data(), start.size(), QTE_GetBuildNumber(), header);
    if (check != QTE_UpdateHeaderCheck::Accepted)
    {
        // A bad table also has the window drop whatever table it held.
        if (check == QTE_UpdateHeaderCheck::BadTable)
            m_HandOver.Synchronize([this] { m_Window.DropTable(); });
        Status("%s", QTE_UpdateHeaderMessage(check));
        return;
    }
    // fileCount entries are read from the bytes after the header; a null result means they did not
    // parse.
    auto table = QTE_ReadUpdateTable(start.data() + QTE_UPDATE_HEADER_SIZE,
                                     start.size() - QTE_UPDATE_HEADER_SIZE, header.fileCount);
    if (!table)
    {
        m_HandOver.Synchronize([this] { m_Window.DropTable(); });
        Status("Ошибка чтения таблицы файлов пакета!");
        return;
    }
    // The window gets the table before the description is fetched, so a failed description still
    // leaves the table with the window.
    m_HandOver.Synchronize([this, &header, &table] { m_Window.TakeTable(header, *table); });

    // The range names one byte beyond the block, as the package's server expects; that byte is not read.
    std::string description;
    const size_t length = static_cast<size_t>(header.descriptionLength);
    request.rangeBegin = header.descriptionOffset;
    request.rangeEnd = header.descriptionOffset + header.descriptionLength;
    const int descriptionFailure = platform::HttpGet(request,
                                                     [&](const char* data, size_t size)
                                                     {
                                                         // Appends are capped at length: with length 500 and
                                                         // 480 held, a 100-byte chunk adds 20 and the
                                                         // callback then returns false.
                                                         size = std::min(size, length - description.size());
                                                         description.append(data, size);
                                                         return description.size() < length;
                                                     });
    if (m_bStop)
        return;
    // A client failure and a short block both count, and either one skips the package info and the
    // file comparison.
    if (descriptionFailure || description.size() < length)
    {
        Status("Ошибка описания пакета!");
        return;
    }
    m_HandOver.Synchronize([this, &header, &description]
                           { m_Window.ShowPackageInfo(header.build, header.fileCount, description); });
    // Runs after ShowPackageInfo, so the rows are compared against the package just shown.
    CompareEntries(*table);
    Status("Все ок");
}

void QTE_UpdatesDownloaderThread::CompareEntries(const std::vector<QTE_UpdatePackageEntry>& table)
{
    // The list is cleared first, so each comparison below adds to an empty list.
    m_HandOver.Synchronize([this] { m_Window.ClearFileList(); });
    for (const QTE_UpdatePackageEntry& entry : table)
    {
        // Stops at the first hand-over that Synchronize reports as not run, leaving the remaining
        // entries uncompared.
        if (!m_HandOver.Synchronize([this, &entry] { m_Window.CompareLocalFile(entry); }))
            return;
    }
}

bool QTE_UpdatesDownloaderThread::DownloadFile(const std::string& name)
{
    const QTE_UpdatePackageEntry* found = nullptr;
    for (const QTE_UpdatePackageEntry& entry : m_Table)
    {
        // Names match without regard to case and the first match wins, so of two entries differing
        // only in case, the earlier one is fetched.
        if (strcasecmp(entry.name.c_str(), name.c_str()) == 0)
        {
            found = &entry;
            break;
        }
    }
    if (!found)
    {
        Failure("Ошибка при загрузке файла - файл %s не найден в пакете!", name.c_str());
        return false;
    }
    const QTE_UpdatePackageEntry& entry = *found;
    MarkRowLoading(entry.name);
    Status("Открываю соединение...");
    Status("Открываю url...");

    const size_t packedSize = static_cast<size_t>(entry.packedSize);
    std::vector<char> packed;
    packed.reserve(packedSize);
    bool announced = false;
    const auto started = std::chrono::steady_clock::now();
    // Downloads always go directly, whatever the check used.
    platform::HttpRequest request{m_Url, {}, entry.dataOffset, entry.dataOffset + entry.packedSize, &m_bStop};
    const int failure = platform::HttpGet(
        request,
        [&](const char* data, size_t size)
        {
            // The "URL opened" status goes out once, on the first chunk; announced also separates
            // a failure before any data from one after it.
            if (!announced)
            {
                announced = true;
                Status("URL Открыт, загружаю файл...");
            }
            while (size && packed.size() < packedSize)
            {
                // Each piece is the smallest of the chunk left, PIECE_SIZE and the bytes still
                // missing, so data beyond packedSize is never kept.
                const size_t piece = std::min({size, PIECE_SIZE, packedSize - packed.size()});
                packed.insert(packed.end(), data, data + piece);
                data += piece;
                size -= piece;
                const int64_t done = static_cast<int64_t>(packed.size());
                const int64_t milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now() - started)
                                                 .count();
                // Bytes per second from elapsed milliseconds: 51,200 bytes after 2,000 ms gives
                // 51200 / 2.0 = 25,600; within the first millisecond the speed shows 0 rather than
                // dividing by zero.
                const int64_t speed = milliseconds ? static_cast<int64_t>(done / (milliseconds * 0.001)) : 0;
                ShowProgress(entry.packedSize, done, speed);
            }
            return packed.size() < packedSize;
        });
    // A stop reports nothing here; Execute still counts the name as failed.
    if (m_bStop)
        return false;
    if (failure && !announced)
    {
        Failure("%s", OpenFailedText(failure, m_Url).c_str());
        return false;
    }
    // Data that came but stopped short, with or without a client error, is reported with both byte
    // counts, such as "(4096 из 10000 байт)".
    if (packed.size() < packedSize)
    {
        Failure("Ошибка при загрузке файла - передача прервана (%zu из %zu байт)!", packed.size(),
                packedSize);
        return false;
    }
    // The row is marked loaded only after inflation, the MD5 check and the write have all
    // succeeded.
    if (!SaveDownload(entry, packed))
        return false;
    MarkRowLoaded(entry.name);
    Status("Файл загружен");
    return true;
}

bool QTE_UpdatesDownloaderThread::SaveDownload(const QTE_UpdatePackageEntry& entry,
                                               const std::vector<char>& packed)
{
    // The buffer is exactly the declared size: uncompress fails if the data would need more, and
    // the size check rejects data that inflates to less.
    std::vector<char> unpacked(static_cast<size_t>(entry.unpackedSize));
    uLongf unpackedSize = static_cast<uLongf>(unpacked.size());
    if (uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &unpackedSize,
                   reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        unpackedSize != unpacked.size())
    {
        Failure("Ошибка при загрузке файла - данные файла %s повреждены!", entry.name.c_str());
        return false;
    }
    // The MD5 is taken over the inflated bytes, and the table's digest is compared with that.
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(unpacked.data(), static_cast<qsizetype>(unpacked.size())), QCryptographicHash::Md5);
    if (!SameDigest(digest, entry.md5))
    {
        Failure("Ошибка при загрузке файла - контрольная сумма файла %s не совпадает!", entry.name.c_str());
        return false;
    }

    // Written under a dot-name, which the updater skips, and renamed only once it is whole.
    QTE_EnsureAppDirectory("temp_downloads");
    const std::string path = "temp_downloads/" + entry.name;
    const size_t slash = path.rfind('/');
    // For "temp_downloads/data/x.bin" the part file is "temp_downloads/data/.x.bin.part", in the
    // same folder, so the rename never crosses folders.
    const std::string partial = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".part";
    bool written = QTE_CreatePathDirectories(path.c_str());
    if (written)
    {
        FILE* file = QTE_OpenAppFile(partial.c_str(), "wb");
        // fclose is checked too, since buffered bytes are written out there; a failed close spoils
        // the file even after a full fwrite.
        written = file && fwrite(unpacked.data(), 1, unpacked.size(), file) == unpacked.size();
        if (file)
            written = fclose(file) == 0 && written;
        written = written && rename(QTE_AppFilePath(partial.c_str()).c_str(),
                                    QTE_AppFilePath(path.c_str()).c_str()) == 0;
        if (!written)
            remove(QTE_AppFilePath(partial.c_str()).c_str());
    }
    if (!written)
        Failure("Ошибка при загрузке файла - не удалось записать %s!", path.c_str());
    return written;
}
