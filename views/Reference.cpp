#include "views/Reference.h"

#include "engine/GLEntryPoints.h"

#include "core/ConsoleOutput.h"
#include "core/PictavoBinding.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole regular file, with one zero byte after it so that even an empty file has a block (the image
// library reads a null block as "open the file by name"); false for a folder, a short read or a file
// larger than the image library takes in one block.
bool ReadWholeFile(const char* path, std::vector<unsigned char>& bytes, int32_t& size)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    struct stat status;
    if (!file || fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > INT32_MAX)
        return false;
    size = static_cast<int32_t>(status.st_size);
    bytes.assign(static_cast<size_t>(size) + 1, 0);
    return std::fread(bytes.data(), 1, static_cast<size_t>(size), file.get()) == static_cast<size_t>(size);
}

const char* FileNameOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}
} // namespace

QTE_Reference::~QTE_Reference()
{
    if (image)
        QTE_FreeImage(image);
}

bool QTE_Reference::LoadTexture(const char* newPath)
{
    // Cutting the path would name another file.
    if (std::strlen(newPath) >= sizeof(path))
    {
        QTE_Printf("Dev Fail: QTE_Reference::LoadTexture() - путь к файлу длиннее %zu байт",
                   sizeof(path) - 1);
        return false;
    }
    if (std::strcmp(newPath, path) == 0 && (pathLoaded || !*path))
        return pathLoaded;
    std::strcpy(path, newPath);
    std::vector<unsigned char> bytes;
    int32_t fileSize = 0;
    pathLoaded = ReadWholeFile(path, bytes, fileSize);
    if (!pathLoaded)
    {
        QTE_Printf("Dev Fail: QTE_Reference::LoadTexture() - файл не найден");
        return false;
    }
    if (image)
        QTE_FreeImage(image);
    image = QTE_LoadImage(FileNameOf(path), bytes.data(), fileSize);
    size = Vector(static_cast<float>(static_cast<uint32_t>(image->pictureWidth)),
                  static_cast<float>(static_cast<uint32_t>(image->pictureHeight)), 0.0f);
    return true;
}

void QTE_Reference::Draw() const
{
    if (!enabled || !image)
        return;
    const float right = offset.x + size.x * scale;
    const float bottom = offset.y - size.y * scale;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, image->texture);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex3f(offset.x, offset.y, 0);
    glTexCoord2f(1, 1);
    glVertex3f(right, offset.y, 0);
    glTexCoord2f(1, 0);
    glVertex3f(right, bottom, 0);
    glTexCoord2f(0, 0);
    glVertex3f(offset.x, bottom, 0);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}
