#include "engine/SpriteLoader.h"

#include "core/ConsoleOutput.h"
#include "core/FileSystem.h"
#include "core/PictavoBinding.h"
#include "engine/GLEntryPoints.h"
#include "engine/SpriteFile.h"

#include <GL/gl.h>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
// The image records of sprite frames live as long as the process: only their texture names are used,
// and freeing a record would delete its texture. The list itself is never destroyed, so the records
// stay reachable to the very end.
std::mutex g_SpriteFrameImagesLock;
std::vector<PictavoImage*>* const g_SpriteFrameImages = new std::vector<PictavoImage*>;

void KeepFrameImage(PictavoImage* image)
{
    std::lock_guard lock(g_SpriteFrameImagesLock);
    g_SpriteFrameImages->push_back(image);
}

// The file's frame count less the header's adjustment. Callers index the name array by it, so an
// adjustment that would leave it outside the frames there is refused and the count kept within them.
int32_t VisibleFrameCount(const SpriteHeader& header, const char* name)
{
    const int64_t count = int64_t(header.frameCount) - int64_t(header.frameCountAdjust);
    if (count >= 0 && count <= header.frameCount)
        return int32_t(count);
    const int32_t kept = count < 0 ? 0 : header.frameCount;
    QTE_Printf("R_LoadSprite(): в спрайте %s число кадров %lld вне пределов 0..%d, принято %d\n", name,
               static_cast<long long>(count), header.frameCount, kept);
    return kept;
}

struct FileBuffer
{
    void operator()(char* buffer) const { QTE_FS_FreeFile(buffer); }
};
} // namespace

spz_sprite_s* R_LoadSprite(const char* name)
{
    int32_t size = 0;
    std::unique_ptr<char, FileBuffer> file(QTE_FS_LoadFile(name, &size));
    if (!file || size <= 0)
    {
        QTE_Printf("R_LoadSprite(): файл %s не найден!", name);
        return nullptr;
    }
    SpriteFileReader reader(reinterpret_cast<const uint8_t*>(file.get()), size_t(size), name);
    const std::optional<SpriteHeader> header = reader.readHeader();
    if (!header)
        return nullptr;

    auto* sprite = new spz_sprite_s{};
    sprite->textures = new uint32_t[size_t(header->frameCount)]();
    glGenTextures(header->frameCount, sprite->textures);
    sprite->headerValue = header->headerValue;
    sprite->frameCount = VisibleFrameCount(*header, name);

    int32_t framesRead = 0;
    while (reader.hasMore())
    {
        if (framesRead == header->frameCount)
        {
            QTE_Printf("В спрайте %s обнаружены избыточные данные, игнорирую...\n", name);
            break;
        }
        SpriteFrame frame;
        const SpriteFileReader::FrameResult result = reader.readFrame(framesRead, frame);
        if (result == SpriteFileReader::FrameResult::Truncated)
            break;
        if (result == SpriteFileReader::FrameResult::Read)
        {
            sprite->width = frame.width;
            sprite->height = frame.height;
            PictavoImage* image = R_WrapRawImage(frame.pixels.data(), int32_t(frame.pixels.size()),
                                                 frame.bitsPerPixel, frame.width, frame.height);
            sprite->textures[framesRead] = image->texture;
            KeepFrameImage(image);
        }
        ++framesRead;
    }
    if (framesRead < header->frameCount)
        QTE_Printf("Спрайт %s незавершен!\n", name);
    return sprite;
}

void R_FreeSprite(spz_sprite_s* sprite)
{
    if (!sprite)
        return;
    delete[] sprite->textures;
    delete sprite;
}
