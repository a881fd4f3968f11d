// qte_creditsart: draws the about window's credits scene: a background and a foreground picture that
// tile horizontally (PNG) and the walking figure as an editor sprite of eight frames.
//   qte_creditsart <folder>
// Writes credits/background.png, credits/foreground.png and credits/walker.spz below the folder.

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "core/SafeFileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{
constexpr double PI = 3.14159265358979323846;

struct Colour
{
    uint8_t r, g, b, a = 255;
};

Colour Mix(Colour a, Colour b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto channel = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

// An RGBA picture, the top row first.
class Picture
{
public:
    Picture(int width, int height) : m_width(width), m_height(height), m_pixels(size_t(width) * height) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Colour Get(int x, int y) const { return m_pixels[size_t(y) * m_width + x]; }
    void Set(int x, int y, Colour colour)
    {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            m_pixels[size_t(y) * m_width + x] = colour;
    }
    // A filled disc, for the figure's limbs.
    void Disc(double cx, double cy, double radius, Colour colour)
    {
        for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y)
        {
            for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x)
            {
                if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= radius * radius)
                    Set(x, y, colour);
            }
        }
    }
    // A thick line between two points.
    void Stroke(double x0, double y0, double x1, double y1, double radius, Colour colour)
    {
        const int steps = int(std::hypot(x1 - x0, y1 - y0) * 2) + 1;
        for (int i = 0; i <= steps; ++i)
            Disc(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, radius, colour);
    }

    bool WritePng(const std::filesystem::path& path) const
    {
        std::vector<uint8_t> bytes;
        for (const Colour& c : m_pixels)
            bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
        return stbi_write_png(path.c_str(), m_width, m_height, 4, bytes.data(), m_width * 4) != 0;
    }

private:
    int m_width;
    int m_height;
    std::vector<Colour> m_pixels;
};

// A height over x that repeats every `width` pixels: sums of sines with whole periods.
double Ridge(int x, int width, const std::vector<std::pair<int, double>>& waves)
{
    double h = 0;
    for (const auto& [periods, amplitude] : waves)
        h += amplitude * std::sin(2 * PI * periods * x / width + periods);
    return h;
}

// A dusk sky over far mountains, opaque.
Picture Background()
{
    Picture p(512, 256);
    const Colour top{18, 20, 52}, horizon{196, 110, 72}, mountain{46, 38, 70}, peak{90, 72, 110};
    for (int x = 0; x < p.Width(); ++x)
    {
        const double ridge = 150 + Ridge(x, p.Width(), {{2, 22.0}, {5, 9.0}, {11, 4.0}});
        for (int y = 0; y < p.Height(); ++y)
        {
            Colour c = Mix(top, horizon, double(y) / p.Height());
            if (y > ridge)
                c = Mix(peak, mountain, (y - ridge) / 40.0);
            p.Set(x, y, c);
        }
    }
    // Stars at fixed places, within the upper sky.
    for (int i = 0; i < 40; ++i)
        p.Set((i * 197) % p.Width(), (i * 61) % 90, {230, 230, 255});
    return p;
}

// Near hills with grass; transparent above them, so the background shows through.
Picture Foreground()
{
    Picture p(256, 128);
    const Colour grass{40, 120, 50}, soil{60, 48, 30};
    for (int x = 0; x < p.Width(); ++x)
    {
        const double ridge = 40 + Ridge(x, p.Width(), {{1, 14.0}, {3, 6.0}, {8, 2.0}});
        for (int y = 0; y < p.Height(); ++y)
        {
            if (y < ridge)
                p.Set(x, y, {0, 0, 0, 0});
            else
                p.Set(x, y, Mix(grass, soil, (y - ridge) / 60.0));
        }
    }
    return p;
}

// One frame of the walking figure, 64 x 64, facing right, at `phase` of its stride (0..1).
Picture WalkerFrame(double phase)
{
    Picture p(64, 64);
    const Colour body{236, 210, 150}, cloak{150, 40, 40}, dark{30, 24, 20};
    const double swing = std::sin(2 * PI * phase);
    const double bob = std::abs(std::cos(2 * PI * phase)) * 2;
    const double hipX = 32, hipY = 38 - bob;
    // Legs: the far one darker, then the near one.
    p.Stroke(hipX, hipY, hipX - swing * 9, 60, 2.5, dark);
    p.Stroke(hipX, hipY, hipX + swing * 9, 60, 2.5, Mix(dark, body, 0.3));
    // Body, cloak, arms and head.
    p.Stroke(hipX, hipY, hipX + 2, hipY - 18, 5, cloak);
    p.Stroke(hipX + 2, hipY - 15, hipX + 2 + swing * 8, hipY - 4, 2, body);
    p.Disc(hipX + 3, hipY - 24, 6, body);
    p.Disc(hipX + 6, hipY - 25, 1.2, dark);
    return p;
}

void AppendI32(std::string& out, int32_t value)
{
    char bytes[4];
    memcpy(bytes, &value, sizeof(bytes));
    out.append(bytes, sizeof(bytes));
}

// The editor's sprite file: "SPZ0", frame count, header value, count adjustment, then per frame its
// length, width, height, unpacked and packed sizes, bits per pixel and the zlib-packed B, G, R, A
// pixels, the bottom row first.
bool WriteSprite(const std::filesystem::path& path, const std::vector<Picture>& frames)
{
    std::string out = "SPZ0";
    AppendI32(out, int32_t(frames.size()));
    AppendI32(out, 0);
    AppendI32(out, 0);
    for (const Picture& frame : frames)
    {
        std::vector<uint8_t> pixels;
        for (int y = frame.Height() - 1; y >= 0; --y)
        {
            for (int x = 0; x < frame.Width(); ++x)
            {
                const Colour c = frame.Get(x, y);
                pixels.insert(pixels.end(), {c.b, c.g, c.r, c.a});
            }
        }
        uLongf packedSize = compressBound(uLong(pixels.size()));
        std::string packed(packedSize, '\0');
        if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, pixels.data(),
                      uLong(pixels.size()), Z_BEST_COMPRESSION) != Z_OK)
            return false;
        packed.resize(packedSize);
        for (int32_t field : {int32_t(24 + packed.size()), int32_t(frame.Width()), int32_t(frame.Height()),
                              int32_t(pixels.size()), int32_t(packed.size()), 32})
            AppendI32(out, field);
        out += packed;
    }
    QTE_SafeFileWriter writer(path.string());
    return writer.file() && fwrite(out.data(), 1, out.size(), writer.file()) == out.size() && writer.Commit();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: qte_creditsart <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "credits";
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    std::vector<Picture> frames;
    for (int i = 0; i < 8; ++i)
        frames.push_back(WalkerFrame(i / 8.0));
    const bool written = Background().WritePng(folder / "background.png") &&
                         Foreground().WritePng(folder / "foreground.png") &&
                         WriteSprite(folder / "walker.spz", frames);
    if (!written)
    {
        fprintf(stderr, "qte_creditsart: cannot write below %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
