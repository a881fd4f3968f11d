/*
 * Keeps a text file of compile exports, one line per export path, so a later compile can tell
 * whether the file at that path is still the one it wrote. Both entry points first read the whole
 * file with ReadRecords. QTE_CompileWroteExport compares the stored size and SHA-256 with the file
 * as it is now. QTE_RememberCompileExport replaces that path's record and rewrites the file
 * through QTE_AppFileWriter, oldest lines first.
 */
#include "ui/CompileExportRecord.h"

#include "core/AppFileWriter.h"
#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace
{
constexpr const char* RECORD_FILE = "compile_exports.txt";
// The newest exports kept: one per map compiled, which a designer keeps far fewer of.
constexpr size_t MOST_RECORDS = 256;

// One line of the file: "<size> <SHA-256 in hex> <export path> <map path>", paths percent-encoded.
struct ExportRecord
{
    QByteArray exportPath;
    QByteArray mapPath;
    qint64 size = -1;
    QByteArray hash;
};

QByteArray Resolved(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    // Paths are made absolute, then canonical where the filesystem allows; if that fails, the
    // lexically normalised absolute path is used instead, so two spellings of one missing file
    // still compare equal.
    return QByteArray::fromStdString((error ? absolute.lexically_normal() : resolved).string());
}

// The file's size and hash; a size of -1 when it cannot be read.
ExportRecord Contents(const std::string& path)
{
    ExportRecord record;
    QFile file(QString::fromStdString(path));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An unopenable or unreadable file keeps size -1, which is never stored, so it cannot match a
    // record.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return record;
    record.size = file.size();
    record.hash = hash.result().toHex();
    return record;
}

std::vector<ExportRecord> ReadRecords()
{
    std::vector<ExportRecord> records;
    QFile file(QString::fromStdString(QTE_AppFilePath(RECORD_FILE)));
    if (!file.open(QIODevice::ReadOnly))
        return records;
    for (const QByteArray& line : file.readAll().split('\n'))
    {
        const QList<QByteArray> fields = line.split(' ');
        bool sizeRead = false;
        // A line needs exactly four space-separated fields and a numeric size; paths are
        // percent-encoded, so they hold no spaces. The empty piece after the final newline is
        // skipped without a message.
        const qint64 size = fields.size() == 4 ? fields[0].toLongLong(&sizeRead) : -1;
        if (!sizeRead)
        {
            if (!line.isEmpty())
                QTE_Printf("CompileMap(): в %s пропущена повреждённая строка", RECORD_FILE);
            continue;
        }
        records.push_back({QByteArray::fromPercentEncoding(fields[2]),
                           QByteArray::fromPercentEncoding(fields[3]), size, fields[1]});
    }
    return records;
}
} // namespace

bool QTE_CompileWroteExport(const std::string& exportPath, const std::string& mapPath)
{
    const QByteArray exportFile = Resolved(exportPath);
    const QByteArray mapFile = Resolved(mapPath);
    const std::vector<ExportRecord> records = ReadRecords();
    const auto written =
        std::find_if(records.begin(), records.end(),
                     [&](const ExportRecord& record) { return record.exportPath == exportFile; });
    // A record for this export path written from a different map counts as not written by this
    // compile.
    if (written == records.end() || written->mapPath != mapFile)
        return false;
    const ExportRecord now = Contents(exportPath);
    return now.size == written->size && now.hash == written->hash;
}

void QTE_RememberCompileExport(const std::string& exportPath, const std::string& mapPath)
{
    ExportRecord written = Contents(exportPath);
    written.exportPath = Resolved(exportPath);
    written.mapPath = Resolved(mapPath);
    std::vector<ExportRecord> records = ReadRecords();
    std::erase_if(records,
                  [&](const ExportRecord& record) { return record.exportPath == written.exportPath; });
    // An export that cannot be read now loses its old record and gets no new one, so the next
    // check answers false.
    if (written.size >= 0)
        records.push_back(written);
    // The newest records sit at the end; with 257 records, the first one is dropped.
    if (records.size() > MOST_RECORDS)
        records.erase(records.begin(), records.end() - MOST_RECORDS);

    QTE_AppFileWriter writer(RECORD_FILE);
    for (const ExportRecord& record : records)
    {
        if (!writer.file())
            break;
        const QByteArray line = QByteArray::number(record.size) + " " + record.hash + " " +
                                record.exportPath.toPercentEncoding() + " " +
                                record.mapPath.toPercentEncoding() + "\n";
        fwrite(line.constData(), 1, static_cast<size_t>(line.size()), writer.file());
    }
    if (!writer.file() || !writer.Commit())
        QTE_Printf("CompileMap(): не удалось записать %s: следующая компиляция спросит о файле %s",
                   RECORD_FILE, exportPath.c_str());
}
