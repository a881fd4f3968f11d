// qte_texmaker: draws the editor's built-in pictures (tool textures, the missing-texture checkers, the
// terrain area marker, the circle, the loading animation and the world faces' bump map) as PNG files,
// or TGA files for names ending in ".tga".
//   qte_texmaker <folder> <name>...
// Each name is a path below the folder, as the editor asks for it (textures/dev/clip.png); a name
// the tool has no drawing for is an error.

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// Alpha defaults to 255, so a three-value brace gives an opaque colour and a fourth value such as
// {0, 0, 255, 0} makes it clear.
struct Colour
{
    uint8_t r, g, b, a = 255;
};

// A square RGBA picture, the top row first.
class Picture
{
public:
    // Each pixel starts as r, g and b zero with alpha 255 from the member default, that is opaque
    // black, until Fill or Set overwrites it.
    explicit Picture(int size) : m_size(size), m_pixels(size_t(size) * size) {}

    int Size() const { return m_size; }
    // There is no bounds check, so x and y must lie in [0, size). Pixels are stored row by row: at
    // size 64, pixel (3, 2) is element 2 * 64 + 3 = 131.
    void Set(int x, int y, Colour colour) { m_pixels[size_t(y) * m_size + x] = colour; }
    // Calls paint once for every pixel, top row first, and stores the Colour it returns.
    template <typename Paint> void Fill(Paint paint)
    {
        for (int y = 0; y < m_size; ++y)
        {
            for (int x = 0; x < m_size; ++x)
                Set(x, y, paint(x, y));
        }
    }

    // Interleaves the channels into one byte buffer, dropping alpha when it is not wanted. Returns
    // false when the stb writer reports a failure.
    bool Write(const std::string& path, bool alpha) const
    {
        std::vector<uint8_t> bytes;
        for (const Colour& c : m_pixels)
        {
            bytes.insert(bytes.end(), {c.r, c.g, c.b});
            if (alpha)
                bytes.push_back(c.a);
        }
        const int channels = alpha ? 4 : 3;
        // Only a ".tga" suffix picks TGA; every other name becomes PNG. The PNG row stride is size
        // times channels, for example 64 * 3 = 192 bytes.
        if (path.ends_with(".tga"))
            return stbi_write_tga(path.c_str(), m_size, m_size, channels, bytes.data()) != 0;
        return stbi_write_png(path.c_str(), m_size, m_size, channels, bytes.data(), m_size * channels) != 0;
    }

private:
    int m_size;
    std::vector<Colour> m_pixels;
};

// Most drawings use this size; the socket and loading frames use 32 and the bump map uses 16.
constexpr int TEXTURE_SIZE = 64;

Picture Stripes(Colour a, Colour b)
{
    Picture p(TEXTURE_SIZE);
    // Diagonal bands 8 pixels wide along x + y. At (3, 4) the sum is 7, band 0, colour a; at (5,
    // 4) the sum is 9, band 1, colour b.
    p.Fill([&](int x, int y) { return ((x + y) / 8) % 2 ? b : a; });
    return p;
}

Picture Solid(Colour colour)
{
    Picture p(TEXTURE_SIZE);
    p.Fill([&](int, int) { return colour; });
    return p;
}

Picture Checker(Colour a, Colour b, int cell)
{
    Picture p(TEXTURE_SIZE);
    // Cells of cell pixels alternate by the parity of the cell column plus the cell row. With cell
    // 8, pixel (9, 0) is in cells 1 and 0, which is odd, so it gets b.
    p.Fill([&](int x, int y) { return (x / cell + y / cell) % 2 ? b : a; });
    return p;
}

Picture Framed(Colour fill, Colour frame)
{
    Picture p(TEXTURE_SIZE);
    p.Fill(
        [&](int x, int y)
        {
            // The pixel's distance to the nearest border. For example, x = 62 gives 1, which is
            // below 4, so the pixel is frame.
            const int edge = std::min({x, y, TEXTURE_SIZE - 1 - x, TEXTURE_SIZE - 1 - y});
            // A frame and a diagonal cross: the "not drawn in the game" look.
            return edge < 4 || std::abs(x - y) < 2 || std::abs(x + y - (TEXTURE_SIZE - 1)) < 2 ? frame : fill;
        });
    return p;
}

Picture Grid(Colour fill, Colour line, int step)
{
    Picture p(TEXTURE_SIZE);
    // Lines one pixel wide on every multiple of step, row and column 0 included. With step 16 on
    // 64 pixels the lines fall at 0, 16, 32 and 48, so tiled copies keep an even spacing.
    p.Fill([&](int x, int y) { return x % step == 0 || y % step == 0 ? line : fill; });
    return p;
}

Picture Crosshair(Colour fill, Colour line)
{
    Picture p(TEXTURE_SIZE);
    const int middle = TEXTURE_SIZE / 2;
    p.Fill(
        [&](int x, int y)
        {
            // Distance of the pixel centre from the middle (32). The ring covers distances from
            // 18.5 to 21.5, and each cross bar is three pixels wide (31 to 33).
            const double distance = std::hypot(x + 0.5 - middle, y + 0.5 - middle);
            const bool ring = std::abs(distance - 20.0) < 1.5;
            return ring || std::abs(x - middle) < 2 || std::abs(y - middle) < 2 ? line : fill;
        });
    return p;
}

Picture Sky()
{
    Picture p(TEXTURE_SIZE);
    p.Fill(
        [](int, int y)
        {
            // t goes from 0 on the top row to 1 on the bottom row, so the colour runs from (40,
            // 90, 200) at the top to (170, 210, 250) at the bottom.
            const double t = double(y) / (TEXTURE_SIZE - 1);
            return Colour{uint8_t(40 + 130 * t), uint8_t(90 + 120 * t), uint8_t(200 + 50 * t)};
        });
    return p;
}

// Coverage of a disc of the radius by the pixel, smoothed over one pixel at the edge.
double DiscCoverage(int x, int y, int size, double radius)
{
    // At radius 30, a pixel centre 30 away is half covered (0.5). Centres at 29.5 or nearer are
    // fully covered, and centres at 30.5 or beyond are not covered at all.
    const double distance = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
    return std::clamp(radius + 0.5 - distance, 0.0, 1.0);
}

Picture Circle()
{
    Picture p(TEXTURE_SIZE);
    p.Fill(
        [](int x, int y) {
            // The white disc's coverage goes into alpha. The conversion truncates, so a coverage
            // of 0.5 becomes 127.
            return Colour{255, 255, 255, uint8_t(255 * DiscCoverage(x, y, TEXTURE_SIZE, 30.0))};
        });
    return p;
}

// The terrain tool's area: a faint disc with a solid rim.
Picture Zone()
{
    Picture p(TEXTURE_SIZE);
    p.Fill(
        [](int x, int y)
        {
            const double disc = DiscCoverage(x, y, TEXTURE_SIZE, 30.0);
            const double inner = DiscCoverage(x, y, TEXTURE_SIZE, 27.0);
            // Inside radius 27 the alpha is 64. In the rim between 27 and 30, disc - inner is 1,
            // so the alpha is 255. Where the edges blend, inner 0.5 and disc 1 give 32 + 127.5,
            // stored as 159.
            const double alpha = 64 * inner + 255 * (disc - inner);
            return Colour{80, 255, 80, uint8_t(alpha)};
        });
    return p;
}

// The entity graph's socket, tinted by the quad's colour: a white disc with a grey rim, clear around.
Picture EntityGraphSocket()
{
    constexpr int size = 32;
    Picture p(size);
    p.Fill(
        [](int x, int y)
        {
            const double disc = DiscCoverage(x, y, size, 13.0);
            // The middle is white (255), the rim between radii 10 and 13 drops to 255 - 95 = 160,
            // and outside the disc the alpha is 0.
            const uint8_t level = uint8_t(255 - 95 * (disc - DiscCoverage(x, y, size, 10.0)));
            return Colour{level, level, level, uint8_t(255 * disc)};
        });
    return p;
}

// Frame n (1 to 16) of a ring of 16 dots whose bright head moves one dot per frame, leaving a trail.
Picture LoadingFrame(int n)
{
    constexpr int size = 32;
    constexpr int dots = 16;
    constexpr double pi = 3.14159265358979323846;
    Picture p(size);
    p.Fill(
        [&](int x, int y)
        {
            // Pixels not on any dot stay dark grey and opaque.
            Colour colour{40, 40, 40};
            for (int d = 0; d < dots; ++d)
            {
                // Dot 0 sits straight up (cy = 16 - 11 = 5). Each next dot is 22.5 degrees further
                // clockwise on screen, because y grows downward.
                const double angle = 2.0 * pi * d / dots;
                const double cx = size / 2.0 + 11.0 * std::sin(angle);
                const double cy = size / 2.0 - 11.0 * std::cos(angle);
                // A pixel belongs to a dot when its centre is within 2 pixels of the dot's centre.
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > 2.0)
                    continue;
                // behind counts how many steps dot d trails the head, dot n - 1, with wrap-around.
                // For n = 1 and d = 15 it is 1, giving level 231. From 8 steps behind onward the
                // level stays at the floor of 70.
                const int behind = ((n - 1) - d + dots) % dots;
                const uint8_t level = uint8_t(std::max(70, 255 - behind * 24));
                colour = {level, level, level};
            }
            return colour;
        });
    return p;
}

// draw makes the picture on demand, and alpha picks 4 channels instead of 3 when it is written.
struct Recipe
{
    std::function<Picture()> draw;
    bool alpha;
};

// Maps each exact name, as given on the command line, to its recipe.
std::map<std::string, Recipe> Recipes()
{
    std::map<std::string, Recipe> recipes = {
        {"textures/EntityGraphSocket.png", {EntityGraphSocket, true}},
        {"textures/dev/aaatrigger.png",
         {[] {
              return Stripes({255, 128, 0}, {96, 48, 0});
          },
          false}},
        {"textures/dev/aadeath.png",
         {[] {
              return Stripes({128, 0, 0}, {20, 0, 0});
          },
          false}},
        {"textures/dev/aahurt.png",
         {[] {
              return Stripes({220, 40, 40}, {110, 20, 20});
          },
          false}},
        {"textures/dev/aamultiple.png",
         {[] {
              return Stripes({160, 60, 200}, {80, 30, 100});
          },
          false}},
        {"textures/dev/aasound.png",
         {[] {
              return Stripes({0, 170, 170}, {0, 85, 85});
          },
          false}},
        {"textures/dev/aaspecial.png",
         {[] {
              return Stripes({230, 90, 160}, {115, 45, 80});
          },
          false}},
        {"textures/dev/aause.png",
         {[] {
              return Stripes({170, 210, 40}, {85, 105, 20});
          },
          false}},
        {"textures/dev/black.png",
         {[] {
              return Solid({0, 0, 0});
          },
          false}},
        {"textures/dev/blue.png",
         {[] {
              return Solid({0, 0, 255});
          },
          false}},
        {"textures/dev/clip.png",
         {[] {
              return Checker({150, 60, 200}, {100, 40, 140}, 8);
          },
          false}},
        {"textures/dev/green.png",
         {[] {
              return Solid({0, 255, 0});
          },
          false}},
        {"textures/dev/hint.png",
         {[] {
              return Framed({230, 200, 40}, {120, 100, 20});
          },
          false}},
        {"textures/dev/monsterclip.png",
         {[] {
              return Checker({60, 150, 60}, {40, 100, 40}, 8);
          },
          false}},
        {"textures/dev/nodraw.png",
         {[] {
              return Framed({230, 230, 60}, {60, 60, 60});
          },
          false}},
        {"textures/dev/null.png",
         {[] {
              return Framed({128, 128, 128}, {64, 64, 64});
          },
          false}},
        {"textures/dev/origin.png",
         {[] {
              return Crosshair({255, 140, 0}, {80, 40, 0});
          },
          false}},
        {"textures/dev/red.png",
         {[] {
              return Solid({255, 0, 0});
          },
          false}},
        {"textures/dev/save.png",
         {[] {
              return Checker({40, 120, 200}, {20, 60, 100}, 16);
          },
          false}},
        {"textures/dev/skip.png",
         {[] {
              return Framed({200, 120, 200}, {100, 60, 100});
          },
          false}},
        {"textures/dev/sky.png", {[] { return Sky(); }, false}},
        {"textures/dev/white.png",
         {[] {
              return Solid({255, 255, 255});
          },
          false}},
        {"textures/dev/yellow.png",
         {[] {
              return Solid({255, 255, 0});
          },
          false}},
        {"textures/dev/_dev_1.png",
         {[] {
              return Grid({160, 160, 160}, {96, 96, 96}, 16);
          },
          false}},
        {"textures/dev/_dev_2.png",
         {[] {
              return Grid({120, 110, 100}, {70, 64, 58}, 8);
          },
          false}},
        {"textures/dev/_dev_3.png",
         {[] {
              return Grid({90, 100, 120}, {50, 56, 70}, 32);
          },
          false}},
        // The game draws the pure blue of a "{" texture as a hole.
        {"textures/dev/{blue.png",
         {[] {
              // Clear blue cells alternate with opaque grey ones. The recipe sets alpha so that
              // the clear cells keep their zero alpha in the file.
              return Checker({0, 0, 255, 0}, {150, 150, 150}, 8);
          },
          true}},
        {"textures/dev/emo_checkers.png",
         {[] {
              return Checker({255, 0, 255}, {0, 0, 0}, 8);
          },
          false}},
        // The bump map of world faces drawn with a deluxe map: flat and without gloss, so they keep the
        // lightmap's light.
        {"bump.tga",
         {[]
          {
              // Written as a TGA with alpha, because the name ends in ".tga" and the recipe sets
              // alpha.
              Picture p(16);
              p.Fill([](int, int) { return Colour{128, 128, 255, 0}; });
              return p;
          },
          true}},
        {"textures/zone.png", {[] { return Zone(); }, true}},
        {"textures/circle.png", {[] { return Circle(); }, true}},
    };
    // Adds frames 01 to 16. The %02d gives the zero padding, and each lambda captures its own n by
    // value.
    for (int n = 1; n <= 16; ++n)
    {
        char name[64];
        snprintf(name, sizeof(name), "textures/anim_loading/%02d.png", n);
        recipes[name] = {[n] { return LoadingFrame(n); }, false};
    }
    return recipes;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        fprintf(stderr, "usage: qte_texmaker <folder> <name>...\n");
        // Exit code 2 means wrong usage and 1 means an unknown name or a failed write.
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::map<std::string, Recipe> recipes = Recipes();
    for (int i = 2; i < argc; ++i)
    {
        // The lookup uses the exact string, so a name spelled any other way has no drawing.
        const auto recipe = recipes.find(argv[i]);
        if (recipe == recipes.end())
        {
            fprintf(stderr, "qte_texmaker: no drawing for %s\n", argv[i]);
            // The first unknown name stops the run; the names before it have already been written.
            return 1;
        }
        const std::filesystem::path path = folder / argv[i];
        std::error_code error;
        // Creates any missing parent folders; folders that already exist leave error clear.
        std::filesystem::create_directories(path.parent_path(), error);
        // Because of the short-circuit, the picture is drawn only once its folder exists.
        if (error || !recipe->second.draw().Write(path.string(), recipe->second.alpha))
        {
            fprintf(stderr, "qte_texmaker: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    // Returns 0 only after every name has been written.
    return 0;
}
