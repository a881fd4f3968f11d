// The sky box drawn around the eye in a real GL context, seen through a perspective camera standing at
// the eye: each side in its direction, behind everything drawn after it.

#include "engine/GLEntryPoints.h"

#include "tests/plugins/Pavrel/PavrelDrawingFixture.h"
#include "tests/support/PictureFiles.h"

#include <algorithm>

namespace
{
constexpr Rgba SKY_BACKGROUND = {0, 0, 0, 255};
const Vector EYE(100, -200, 50);

struct SideColour
{
    const char* side;
    Rgba colour;
};
const SideColour SIDES[6] = {
    {"ft", {255, 0, 0, 255}},   {"bk", {0, 255, 0, 255}},   {"lf", {0, 0, 255, 255}},
    {"rt", {255, 255, 0, 255}}, {"up", {0, 255, 255, 255}}, {"dn", {255, 0, 255, 255}},
};

std::string Tga(int width, int height, const std::vector<Rgba>& pixels)
{
    std::vector<uint8_t> bytes;
    for (const Rgba& p : pixels)
        bytes.insert(bytes.end(), {p.r, p.g, p.b});
    return EncodePicture(PictureFormat::Tga, width, height, 3, bytes);
}

class SkyBoxTest : public PavrelDrawingTest
{
protected:
    SkyBoxTest()
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // 90 degrees across, far enough for the box's corners.
        glFrustum(-1, 1, -1, 1, 1, 5000);
        glMatrixMode(GL_MODELVIEW);
    }

    // Writes the sky's six sides into the mod folder, each of one colour, and selects the game.
    void WriteSky(const std::string& folder, const std::string& name)
    {
        for (const SideColour& side : SIDES)
            game.write("mod/" + folder + "/" + name + side.side + ".tga",
                       Tga(4, 4, std::vector<Rgba>(16, side.colour)));
    }

    // The host's camera and the view at the eye, looking along the forward axis with the up axis
    // pointing up the screen.
    void LookAt(const Vector& forward, const Vector& up)
    {
        const Vector right = forward.Cross(up);
        host.camera = re_camera_s{EYE, forward, up, right};
        const float view[16] = {right.x, up.x, -forward.x, 0, right.y, up.y, -forward.y, 0,
                                right.z, up.z, -forward.z, 0, 0,       0,    0,          1};
        glLoadMatrixf(view);
        glTranslatef(-EYE.x, -EYE.y, -EYE.z);
        BeginFrame(0.0f);
    }

    void DrawSky()
    {
        Clear(SKY_BACKGROUND);
        engine->RE_DrawSky();
    }
};

struct Direction
{
    const char* side;
    Vector forward;
    Vector up;
};
const Direction DIRECTIONS[6] = {
    {"ft", Vector(0, 1, 0), Vector(0, 0, 1)}, {"bk", Vector(0, -1, 0), Vector(0, 0, 1)},
    {"lf", Vector(1, 0, 0), Vector(0, 0, 1)}, {"rt", Vector(-1, 0, 0), Vector(0, 0, 1)},
    {"up", Vector(0, 0, 1), Vector(0, 1, 0)}, {"dn", Vector(0, 0, -1), Vector(0, 1, 0)},
};

Rgba ColourOf(const char* side)
{
    return std::find_if(std::begin(SIDES), std::end(SIDES),
                        [&](const SideColour& s) { return std::string(s.side) == side; })
        ->colour;
}
} // namespace

TEST_F(SkyBoxTest, EachSideShowsItsColourInItsDirection)
{
    WriteSky("gfx/env", "desert");
    SelectGame();
    engine->RE_SetSky(0);
    for (const Direction& d : DIRECTIONS)
    {
        SCOPED_TRACE(d.side);
        LookAt(d.forward, d.up);
        DrawSky();
        // The whole view lies inside the one side.
        EXPECT_EQ(gl.pixel(32, 32), ColourOf(d.side));
        EXPECT_EQ(gl.pixel(4, 4), ColourOf(d.side));
        EXPECT_EQ(gl.pixel(60, 60), ColourOf(d.side));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    }
}

// The bottom shows its picture as the wrapping coordinates give it: the picture's left column towards
// -y, its right towards +y.
TEST_F(SkyBoxTest, TheBottomShowsTheWholePicture)
{
    WriteSky("gfx/env", "desert");
    const Rgba red = {255, 0, 0, 255};
    const Rgba green = {0, 255, 0, 255};
    game.write("mod/gfx/env/desertdn.tga", Tga(2, 1, {red, green}));
    SelectGame();
    LookAt(Vector(0, 0, -1), Vector(0, 1, 0));
    DrawSky();
    EXPECT_EQ(gl.pixel(32, 56), green);
    EXPECT_EQ(gl.pixel(32, 8), red);
}

TEST_F(SkyBoxTest, FacesDrawnAfterTheSkyStayInFront)
{
    WriteSky("textures/skybox", "city");
    SelectGame();
    LookAt(Vector(0, 1, 0), Vector(0, 0, 1));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    DrawSky();
    // A white face beyond the sky's side, 1500 units ahead of the eye.
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glVertex3f(EYE.x - 100, EYE.y + 1500, EYE.z - 100);
    glVertex3f(EYE.x + 100, EYE.y + 1500, EYE.z - 100);
    glVertex3f(EYE.x + 100, EYE.y + 1500, EYE.z + 100);
    glVertex3f(EYE.x - 100, EYE.y + 1500, EYE.z + 100);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    EXPECT_EQ(gl.pixel(32, 32), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(gl.pixel(4, 4), ColourOf("ft"));
}

// A new game selects its first sky, whose sides load at the first draw.
TEST_F(SkyBoxTest, TheFirstDrawLoadsTheSelectedSky)
{
    WriteSky("gfx/env", "desert");
    SelectGame();
    EXPECT_TRUE(host.images.empty());
    LookAt(Vector(0, 0, 1), Vector(0, 1, 0));
    DrawSky();
    EXPECT_EQ(gl.pixel(32, 32), ColourOf("up"));
    EXPECT_EQ(host.images.size(), 6u);
    DrawSky();
    EXPECT_EQ(host.images.size(), 6u);
}

TEST_F(SkyBoxTest, NoSkyWithoutACameraOrASelection)
{
    WriteSky("gfx/env", "desert");
    SelectGame();
    LookAt(Vector(0, 1, 0), Vector(0, 0, 1));
    const struct
    {
        const char* name;
        bool camera;
        int32_t sky;
    } cases[] = {{"no camera", false, 0}, {"no sky", true, -1}, {"past the list", true, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!c.camera)
            host.camera.reset();
        engine->RE_SetSky(c.sky);
        DrawSky();
        for (const Rgba& pixel : gl.pixels())
            ASSERT_EQ(pixel, SKY_BACKGROUND);
        LookAt(Vector(0, 1, 0), Vector(0, 0, 1));
    }
}

// A sky whose side files are missing shows the image library's placeholder picture there.
TEST_F(SkyBoxTest, AMissingSideShowsThePlaceholderPicture)
{
    game.write("mod/gfx/env/desertft.tga", Tga(4, 4, std::vector<Rgba>(16, ColourOf("ft"))));
    SelectGame();
    LookAt(Vector(0, 0, 1), Vector(0, 1, 0));
    DrawSky();
    const std::vector<Rgba> pixels = gl.pixels();
    EXPECT_NE(std::find(pixels.begin(), pixels.end(), Rgba{255, 0, 255, 255}), pixels.end());
}
