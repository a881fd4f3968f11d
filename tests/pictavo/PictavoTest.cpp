#include "BuildPaths.h"
#include "engine/GLEntryPoints.h"
#include "pictavo/PictavoApi.h"
#include "plugins/plugin_api/XrawBlock.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextureReadback.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The test's side of the host callbacks: files from a temporary folder, messages collected.
const TempDir* g_files = nullptr;
std::vector<std::string> g_messages;
int g_buffersOut = 0;

void Print(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    g_messages.emplace_back(text);
}

void Fatal(const char* format, ...)
{
    ADD_FAILURE() << "the image library asked for a fatal error: " << format;
}

char* LoadFile(const char* name, int32_t* size)
{
    if (!g_files->exists(name))
        return nullptr;
    const std::string bytes = g_files->read(name);
    char* buffer = new char[bytes.size() + 1];
    memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = '\0';
    *size = int32_t(bytes.size());
    ++g_buffersOut;
    return buffer;
}

void FreeFile(void* buffer)
{
    delete[] static_cast<char*>(buffer);
    --g_buffersOut;
}

bool FileExists(const char* name)
{
    return g_files->exists(name);
}

const PictavoHost TEST_HOST = {Print, Fatal, LoadFile, FreeFile, FileExists};

const int32_t NEAREST_REPEAT[4] = {GL_REPEAT, GL_REPEAT, GL_NEAREST, GL_NEAREST};

std::vector<uint8_t> XrawBlock(uint16_t width, uint16_t height, uint8_t bits,
                               const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> block = {
        'X', 'R', 'A', 'W', uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8), bits};
    block.insert(block.end(), pixels.begin(), pixels.end());
    return block;
}

GLint TextureParameter(const PictavoImage* image, GLenum name)
{
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, image->texture);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

GLint LevelWidth(const PictavoImage* image, int level)
{
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, image->texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    return width;
}

bool Logged(const std::string& part)
{
    for (const std::string& message : g_messages)
    {
        if (message.find(part) != std::string::npos)
            return true;
    }
    return false;
}

// The library as the editor loads it, bound to the test's host, with a GL context current.
class Pictavo : public testing::Test
{
protected:
    void SetUp() override
    {
        g_files = &m_files;
        g_messages.clear();
        m_library = dlopen(QTE_PROGRAM_DIR "/Pictavo.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << dlerror();
        auto initialize = reinterpret_cast<Img_InitializeFn>(dlsym(m_library, "Img_Initialize"));
        ASSERT_NE(initialize, nullptr);
        ASSERT_EQ(initialize(&TEST_HOST, &m_api, PICTAVO_INTERFACE_VERSION), 1);
        m_api->setTextureParams(NEAREST_REPEAT);
    }

    void TearDown() override
    {
        for (PictavoImage* image : m_images)
            m_api->freeImage(image);
        if (m_library)
        {
            reinterpret_cast<Img_ShutdownFn>(dlsym(m_library, "Img_Shutdown"))();
            dlclose(m_library);
        }
        EXPECT_EQ(g_buffersOut, 0);
    }

    // Loaded images are freed after the test.
    PictavoImage* Load(const char* name, const void* data, int32_t size)
    {
        PictavoImage* image = m_api->loadImage(name, data, size);
        EXPECT_NE(image, nullptr);
        m_images.push_back(image);
        return image;
    }

    // The placeholder is a 2 x 2 texture; the cases here never load a picture of that size.
    static void ExpectPlaceholder(const PictavoImage* image)
    {
        EXPECT_NE(image->texture, 0u);
        EXPECT_EQ(image->textureWidth, 2);
        EXPECT_EQ(image->textureHeight, 2);
        EXPECT_EQ(image->internalFormat, GL_RGB);
    }

    GLTestContext m_gl;
    TempDir m_files;
    void* m_library = nullptr;
    PictavoApi* m_api = nullptr;
    std::vector<PictavoImage*> m_images;
};
} // namespace

TEST_F(Pictavo, OnlyTheEntryPointsAreExported)
{
    EXPECT_NE(dlsym(m_library, "Img_Shutdown"), nullptr);
    for (const char* hidden : {"stbi_load_from_memory", "stbi_image_free", "stbi_info_from_memory"})
        EXPECT_EQ(dlsym(m_library, hidden), nullptr) << hidden;
}

TEST_F(Pictavo, XrawBlockOfTwoByOnePixelsUploadsBottomRowFirst)
{
    const std::vector<uint8_t> pixels = {10, 20, 30, 40, 50, 60};
    const std::vector<uint8_t> block = XrawBlock(2, 1, 24, pixels);
    ASSERT_EQ(block.size(), 15u);

    const PictavoImage* image = Load("", block.data(), int32_t(block.size()));
    EXPECT_NE(image->texture, 0u);
    EXPECT_EQ(image->textureWidth, 2);
    EXPECT_EQ(image->textureHeight, 1);
    EXPECT_EQ(image->pictureWidth, 2);
    EXPECT_EQ(image->pictureHeight, 1);
    EXPECT_EQ(image->internalFormat, GL_RGB);
    EXPECT_EQ(TexturePixels(image->texture), pixels);
}

TEST_F(Pictavo, XrawBlockOf32BitsIsRgba)
{
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<uint8_t> block = XrawBlock(1, 2, 32, pixels);
    const PictavoImage* image = Load("sprite frame", block.data(), int32_t(block.size()));
    EXPECT_EQ(image->textureWidth, 1);
    EXPECT_EQ(image->textureHeight, 2);
    EXPECT_EQ(image->internalFormat, GL_RGBA);
    EXPECT_EQ(TexturePixels(image->texture), pixels);
}

// The block's own header gives its extent. The size argument is accepted when it covers the block
// (font files pass 99999) or equals the pixel bytes alone (texture plug-ins pass that); anything else
// would make the library read past what the caller vouched for. A size below the 9 header bytes never
// lets the header be read.
TEST_F(Pictavo, XrawSizeArgument)
{
    struct Case
    {
        int32_t size;
        bool accepted;
    };
    const Case cases[] = {{21, true},  {12, true},  {99999, true}, {20, false},
                          {13, false}, {11, false}, {9, false},    {6, false}};
    const std::vector<uint8_t> block =
        XrawBlock(4, 1, 24, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120});
    ASSERT_EQ(block.size(), 21u);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        g_messages.clear();
        const PictavoImage* image = Load("wall", block.data(), c.size);
        if (c.accepted)
        {
            EXPECT_EQ(image->textureWidth, 4);
            EXPECT_EQ(image->textureHeight, 1);
            EXPECT_EQ(TexturePixels(image->texture), std::vector<uint8_t>(block.begin() + 9, block.end()));
            EXPECT_TRUE(g_messages.empty());
        }
        else
        {
            ExpectPlaceholder(image);
            EXPECT_TRUE(Logged("wall"));
        }
    }
}

TEST_F(Pictavo, UnusableXrawHeaderGivesPlaceholder)
{
    const std::vector<uint8_t> blocks[] = {
        XrawBlock(1, 1, 16, {1, 2}),
        XrawBlock(1, 1, 8, {1}),
        XrawBlock(0, 1, 24, {}),
        XrawBlock(1, 0, 32, {}),
    };
    for (const std::vector<uint8_t>& block : blocks)
    {
        g_messages.clear();
        ExpectPlaceholder(Load("broken", block.data(), int32_t(block.size())));
        EXPECT_TRUE(Logged("broken: XRAW block"));
    }
}

// Pictures decoded from files keep their size; their rows are turned bottom-up like XRAW rows.
TEST_F(Pictavo, PictureFilesUploadWithSizeAndFormat)
{
    struct Case
    {
        const char* what;
        PictureFormat format;
        int channels;
        GLint internalFormat;
        bool lossless;
    };
    const Case cases[] = {
        {"PNG RGBA", PictureFormat::Png, 4, GL_RGBA, true}, {"PNG RGB", PictureFormat::Png, 3, GL_RGB, true},
        {"PNG grey", PictureFormat::Png, 1, GL_RGB, true},  {"TGA RGB", PictureFormat::Tga, 3, GL_RGB, true},
        {"TGA RGBA", PictureFormat::Tga, 4, GL_RGBA, true}, {"BMP RGB", PictureFormat::Bmp, 3, GL_RGB, true},
        {"JPEG", PictureFormat::Jpeg, 3, GL_RGB, false},
    };
    const int width = 3;
    const int height = 2;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> pixels(size_t(width * height * c.channels));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(i * 13 + 7);
        const std::string file = EncodePicture(c.format, width, height, c.channels, pixels);

        const PictavoImage* image = Load("picture", file.data(), int32_t(file.size()));
        EXPECT_EQ(image->textureWidth, width);
        EXPECT_EQ(image->textureHeight, height);
        EXPECT_EQ(image->pictureWidth, width);
        EXPECT_EQ(image->pictureHeight, height);
        EXPECT_EQ(image->internalFormat, c.internalFormat);
        if (!c.lossless)
            continue;
        // The file's top row first; the texture's bottom row first. Grey turns into equal R, G, B.
        const int outChannels = c.internalFormat == GL_RGBA ? 4 : 3;
        std::vector<uint8_t> expected;
        for (int row = height - 1; row >= 0; --row)
        {
            for (int x = 0; x < width; ++x)
            {
                const uint8_t* pixel = &pixels[size_t((row * width + x) * c.channels)];
                for (int k = 0; k < outChannels; ++k)
                    expected.push_back(c.channels == 1 ? pixel[0] : pixel[k]);
            }
        }
        EXPECT_EQ(TexturePixels(image->texture), expected);
    }
}

// The texture loader thread decodes too: its pictures come out bottom-up as well.
TEST_F(Pictavo, PicturesAreTurnedBottomUpOnEveryThread)
{
    const std::vector<uint8_t> pixels = {255, 0, 0, 0, 0, 255}; // top red, bottom blue
    const std::string file = EncodePicture(PictureFormat::Png, 1, 2, 3, pixels);
    std::vector<uint8_t> read;
    std::thread loader(
        [&]
        {
            GLTestContext context;
            PictavoImage* image = m_api->loadImage("picture", file.data(), int32_t(file.size()));
            read = TexturePixels(image->texture);
            m_api->freeImage(image);
        });
    loader.join();
    EXPECT_EQ(read, (std::vector<uint8_t>{0, 0, 255, 255, 0, 0}));
}

TEST_F(Pictavo, NamedFileIsReadThroughHostCallbacks)
{
    m_files.write("textures/logo.png",
                  EncodePicture(PictureFormat::Png, 5, 3, 4, std::vector<uint8_t>(60, 200)));
    const PictavoImage* image = Load("textures/logo.png", nullptr, 0);
    EXPECT_EQ(image->textureWidth, 5);
    EXPECT_EQ(image->textureHeight, 3);
    EXPECT_EQ(image->internalFormat, GL_RGBA);
    EXPECT_TRUE(g_messages.empty());

    ExpectPlaceholder(Load("textures/missing.png", nullptr, 0));
    EXPECT_TRUE(Logged("textures/missing.png not found"));

    m_files.write("textures/empty.png", "");
    ExpectPlaceholder(Load("textures/empty.png", nullptr, 0));
    EXPECT_TRUE(Logged("textures/empty.png not found"));
}

TEST_F(Pictavo, DamagedPictureGivesPlaceholder)
{
    std::string png = EncodePicture(PictureFormat::Png, 4, 4, 3, std::vector<uint8_t>(48, 9));
    const std::string blocks[] = {"not a picture at all", png.substr(0, png.size() / 2), "XRAW"};
    for (const std::string& block : blocks)
    {
        g_messages.clear();
        ExpectPlaceholder(Load("bad.png", block.data(), int32_t(block.size())));
        EXPECT_TRUE(Logged("bad.png"));
    }
    g_messages.clear();
    ExpectPlaceholder(Load("nothing", png.data(), 0));
    ExpectPlaceholder(Load("nothing", png.data(), -5));
    EXPECT_TRUE(Logged("nothing: empty block"));
}

TEST_F(Pictavo, HeaderClaimingMorePixelsThanTheFileCanHoldGivesPlaceholder)
{
    // A 4 x 4 picture whose header says 8192 x 8192: its few bytes cannot hold that many pixels.
    std::string tga = EncodePicture(PictureFormat::Tga, 4, 4, 3, std::vector<uint8_t>(48, 9));
    const char side[2] = {0x00, 0x20};
    tga.replace(12, 2, side, 2);
    tga.replace(14, 2, side, 2);
    g_messages.clear();
    ExpectPlaceholder(Load("claims.tga", tga.data(), int32_t(tga.size())));
    EXPECT_TRUE(Logged("8192x8192 pixels in " + std::to_string(tga.size()) + " bytes"));
}

// A DHT segment of one AC table listing 255 codes of 8 bits and the rest of 9 (at most 510 codes), its
// code values following.
std::string HuffmanSegment(int codes)
{
    std::string counts(16, '\0');
    counts[7] = char(std::min(codes, 255));
    counts[8] = char(codes - std::min(codes, 255));
    const int segment = 2 + 1 + 16 + codes;
    return std::string{char(0xFF), char(0xC4), char(segment >> 8), char(segment & 0xFF), 0x10} + counts +
           std::string(size_t(codes), 'v');
}

// An application segment carrying the bytes.
std::string ApplicationSegment(const std::string& payload)
{
    const size_t segment = 2 + payload.size();
    return std::string{char(0xFF), char(0xE5), char(segment >> 8), char(segment & 0xFF)} + payload;
}

// A JPEG table listing more than 256 codes would be written past the decoder's arrays: refused
// wherever the decoder would read it. The same segment in an application segment's payload is no
// table, and the picture loads.
TEST_F(Pictavo, JpegHuffmanTableOfMoreThan256CodesGivesPlaceholder)
{
    const std::string jpeg = EncodePicture(PictureFormat::Jpeg, 4, 4, 3, std::vector<uint8_t>(48, 90));
    ASSERT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    ASSERT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");
    const std::string tooMany = HuffmanSegment(257);
    const std::string fill(5, char(0xFF));
    // Found by fuzzing: fill bytes before the start marker and the table; a segment length of 0x4141,
    // a DC table whose counts the end of the file cuts after 65 and 255 (the decoder reads zeros on).
    const std::string cut = std::string(12, char(0xFF)) + "\xD8" + fill +
                            std::string{char(0xC4), 0x41, 0x41, 0x00, 0x41, char(0xFF)};
    const std::string refused[] = {
        jpeg.substr(0, 2) + tooMany + jpeg.substr(2),
        jpeg.substr(0, 2) + fill + tooMany + jpeg.substr(2),
        // After the coded data, before the end marker: read between scans.
        jpeg.substr(0, jpeg.size() - 2) + tooMany + jpeg.substr(jpeg.size() - 2),
        cut,
    };
    for (const std::string& file : refused)
    {
        g_messages.clear();
        ExpectPlaceholder(Load("tables.jpg", file.data(), int32_t(file.size())));
        EXPECT_TRUE(Logged("tables.jpg: damaged picture (a JPEG Huffman table of more than 256 codes)"));
    }

    const std::string fits = jpeg.substr(0, 2) + HuffmanSegment(256) + jpeg.substr(2);
    for (const std::string& file : {fits, jpeg.substr(0, 2) + ApplicationSegment(tooMany) + jpeg.substr(2)})
    {
        g_messages.clear();
        const PictavoImage* image = Load("tables.jpg", file.data(), int32_t(file.size()));
        EXPECT_EQ(image->pictureWidth, 4);
        EXPECT_TRUE(g_messages.empty()) << g_messages.front();
    }
}

TEST_F(Pictavo, PictureTooLargeForTheContextGivesPlaceholder)
{
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    ASSERT_LT(maxSide, 65535);
    // Only the header is examined before refusing, so the pixel bytes need not be there.
    const std::vector<uint8_t> block = XrawBlock(uint16_t(maxSide + 1), 1, 24, {});
    ExpectPlaceholder(Load("huge", block.data(), (maxSide + 1) * 3));
    EXPECT_TRUE(Logged("exceeds the texture limit"));
}

// The parameters last set apply to every later texture; a filter that samples mipmaps gets them.
TEST_F(Pictavo, TextureParametersApplyToLaterLoads)
{
    struct Case
    {
        int32_t params[4];
        bool mipmaps;
    };
    const Case cases[] = {
        {{GL_REPEAT, GL_REPEAT, GL_NEAREST, GL_NEAREST}, false},
        {{GL_REPEAT, GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR}, true},
        {{GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST}, true},
        {{GL_CLAMP_TO_EDGE, GL_REPEAT, GL_LINEAR, GL_LINEAR}, false},
    };
    const std::vector<uint8_t> block = XrawBlock(4, 4, 24, std::vector<uint8_t>(48, 128));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.params[2]);
        m_api->setTextureParams(c.params);
        const PictavoImage* image = Load("", block.data(), int32_t(block.size()));
        EXPECT_EQ(TextureParameter(image, GL_TEXTURE_WRAP_S), c.params[0]);
        EXPECT_EQ(TextureParameter(image, GL_TEXTURE_WRAP_T), c.params[1]);
        EXPECT_EQ(TextureParameter(image, GL_TEXTURE_MIN_FILTER), c.params[2]);
        EXPECT_EQ(TextureParameter(image, GL_TEXTURE_MAG_FILTER), c.params[3]);
        EXPECT_EQ(LevelWidth(image, 1), c.mipmaps ? 2 : 0);
        EXPECT_EQ(LevelWidth(image, 2), c.mipmaps ? 1 : 0);
    }
}

TEST_F(Pictavo, LoadKeepsCallersTextureBindingAndAlignment)
{
    GLuint own = 0;
    glGenTextures(1, &own);
    glBindTexture(GL_TEXTURE_2D, own);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    const std::vector<uint8_t> block = XrawBlock(3, 1, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    Load("", block.data(), int32_t(block.size()));
    GLint binding = 0;
    GLint alignment = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(GLuint(binding), own);
    EXPECT_EQ(alignment, 8);
    glDeleteTextures(1, &own);
}

TEST_F(Pictavo, FreeImageDeletesItsTexture)
{
    const std::vector<uint8_t> block = XrawBlock(1, 1, 24, {1, 2, 3});
    PictavoImage* image = m_api->loadImage("", block.data(), int32_t(block.size()));
    const GLuint texture = image->texture;
    ASSERT_TRUE(glIsTexture(texture));
    m_api->freeImage(image);
    EXPECT_FALSE(glIsTexture(texture));
    m_api->freeImage(nullptr);
}
