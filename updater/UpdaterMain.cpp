/*
 * Runs the updater. It ends the editor, walks temp_downloads and copies each regular file to the
 * same relative path below the current folder, through a dot-named temporary that is renamed over
 * the target. It then removes temp_downloads. WaitForKey keeps the console open only when a
 * terminal is attached, and FileDescriptor closes on every return path while closeNow lets a
 * failed close count as a failed copy.
 */
#include "updater/UpdaterMain.h"

#include "core/common/PathFunctions.h"
#include "updater/EditorProcessEnd.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace
{
const char DOWNLOAD_FOLDER[] = "temp_downloads";
// 15, the length of "temp_downloads/" without its terminator; cutting it from a walked path gives
// the destination relative to the current folder.
const size_t DOWNLOAD_PREFIX_LENGTH = sizeof("temp_downloads/") - 1;

// Only a user at a terminal can press a key; started by the editor, standard input is /dev/null.
void WaitForKey()
{
    if (!isatty(STDIN_FILENO))
        return;
    termios saved;
    if (tcgetattr(STDIN_FILENO, &saved) != 0)
        return;
    termios raw = saved;
    // Without line mode and echo a single key press ends the wait, with no Enter needed and
    // nothing printed; the saved settings are put back afterwards.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    pollfd key{STDIN_FILENO, POLLIN, 0};
    while (poll(&key, 1, -1) < 0 && errno == EINTR)
    {
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now, so that a failed close counts.
    bool closeNow()
    {
        // m_fd becomes -1 before close, so the destructor never closes the number a second time,
        // whether or not close succeeded.
        const int fd = m_fd;
        m_fd = -1;
        return close(fd) == 0;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size)
    {
        const ssize_t written = write(fd, data, size);
        // An interrupted write is retried and a short write moves on by the bytes written; 0
        // counts as failure, so the loop cannot spin without progress.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Copies source into the new file fd; false with errno set.
bool CopyContents(int source, int target)
{
    std::vector<char> buffer(64 * 1024);
    for (;;)
    {
        const ssize_t got = read(source, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        // read returns 0 only at end of file, which means the whole source was copied.
        if (got == 0)
            return true;
        if (!WriteAll(target, buffer.data(), static_cast<size_t>(got)))
            return false;
    }
}
} // namespace

void MakeDirsForPath(const std::string& path)
{
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        // Each prefix before a slash is made: "a/b/c.txt" creates "a" then "a/b", and a leading
        // slash yields no empty name; mkdir errors, including an existing folder, are ignored.
        if (slash > 0)
            mkdir(path.substr(0, slash).c_str(), 0755);
    }
}

int UpdaterWalkTree(const char* pattern,
                    const std::function<void(const std::string& path, bool isFolder)>& callback)
{
    // The buffer holds the whole pattern, which is enough for its folder part.
    std::vector<char> prefix(strlen(pattern) + 1);
    qe_path_directory(pattern, prefix.data());
    const std::string folder(prefix.data());
    std::error_code error;
    // A pattern with no folder part lists the current folder.
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    if (error)
        return 1;
    // increment with an error code ends the loop on a listing error instead of throwing; entries
    // already reported stay handled.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error))
    {
        const std::filesystem::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        // A link could lead the copy outside the download folder; the downloader never makes one.
        std::error_code statusError;
        // symlink_status does not follow a link, so a link is neither a folder nor a regular file
        // here and is skipped.
        const std::filesystem::file_status status = entry.symlink_status(statusError);
        if (statusError)
            continue;
        const std::string path = folder + name;
        if (std::filesystem::is_directory(status))
        {
            callback(path, true);
            // A subfolder that cannot be listed is passed over, and the walk goes on with the next
            // entry.
            UpdaterWalkTree((path + "/*").c_str(), callback);
        }
        else if (std::filesystem::is_regular_file(status))
            callback(path, false);
    }
    return 0;
}

bool UpdaterCopyFile(const std::string& path, bool isFolder, std::string& failure)
{
    if (isFolder)
        return true;
    // "temp_downloads/bin/x" becomes "bin/x" with the temporary "bin/.x.trellum"; for
    // "temp_downloads/x" rfind gives npos, npos + 1 wraps to 0, and the temporary is ".x.trellum".
    const std::string destination = path.substr(std::min(DOWNLOAD_PREFIX_LENGTH, path.size()));
    MakeDirsForPath(destination);
    const size_t slash = destination.rfind('/');
    const std::string temporary =
        (slash == std::string::npos ? std::string() : destination.substr(0, slash + 1)) + "." +
        destination.substr(slash + 1) + ".trellum";

    // O_NOFOLLOW makes the open fail if the source is a symbolic link.
    FileDescriptor source(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat sourceInfo;
    if (source.get() < 0 || fstat(source.get(), &sourceInfo) != 0)
    {
        failure = strerror(errno);
        return false;
    }
    // A replaced file keeps its mode bits (an executable stays executable); a new one takes the download's.
    struct stat destinationInfo;
    const mode_t mode = (lstat(destination.c_str(), &destinationInfo) == 0 && S_ISREG(destinationInfo.st_mode)
                             ? destinationInfo.st_mode
                             : sourceInfo.st_mode) &
                        07777;
    // A stale temporary from an earlier failed run is removed first, since O_EXCL would refuse to
    // create over it.
    unlink(temporary.c_str());
    FileDescriptor target(
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    // The steps stop at the first failure, leaving errno from that call; fsync comes before the
    // rename so the content is on disk before the name is replaced.
    const bool copied = target.get() >= 0 && CopyContents(source.get(), target.get()) &&
                        fchmod(target.get(), mode) == 0 && fsync(target.get()) == 0 && target.closeNow() &&
                        rename(temporary.c_str(), destination.c_str()) == 0;
    if (!copied)
    {
        failure = strerror(errno);
        unlink(temporary.c_str());
    }
    return copied;
}

int UpdaterMain(int argc, char** argv)
{
    // Any other count prints the arguments received and exits with 1 without touching any file.
    if (argc != 3)
    {
        for (int i = 0; i < argc; ++i)
            printf("%s\n", argv[i]);
        fflush(stdout);
        WaitForKey();
        return 1;
    }
    printf("Generic purpose updater stub, v 1.0\n");
    printf("Waiting for app proccess to shutdown\n");
    fflush(stdout);
    EndEditorProcess(argv[1], argv[2]);

    bool allCopied = true;
    const std::string pattern = std::string(DOWNLOAD_FOLDER) + "/*";
    UpdaterWalkTree(pattern.c_str(),
                    [&allCopied](const std::string& path, bool isFolder)
                    {
                        // Folders need no copy, since MakeDirsForPath creates the folders along
                        // each file's path.
                        if (isFolder)
                            return;
                        std::string failure;
                        if (UpdaterCopyFile(path, isFolder, failure))
                            printf("Updating file: %s\n", path.c_str() + DOWNLOAD_PREFIX_LENGTH);
                        else
                        {
                            printf("Failed to update file: %s (%s)\n", path.c_str() + DOWNLOAD_PREFIX_LENGTH,
                                   failure.c_str());
                            allCopied = false;
                        }
                    });
    // The folder goes even after a failed copy, or the editor would start the updater at every start.
    std::error_code error;
    std::filesystem::remove_all(DOWNLOAD_FOLDER, error);
    if (error)
        printf("Failed to remove %s (%s)\n", DOWNLOAD_FOLDER, error.message().c_str());
    printf("Cleaning up...\n");
    printf("Updating done, press any key to exit...\n");
    fflush(stdout);
    WaitForKey();
    // The exit code is 1 if any file failed, even though the folder has been removed.
    return allCopied ? 0 : 1;
}
