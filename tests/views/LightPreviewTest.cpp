/*
 * Tests the editor's shadow-mapped light preview: its start-up and console variables, how it
 * switches off when GL entry points or GLSL are missing, its render-target texture sets and
 * cube-face matrices, light collection, frame drawing and shutdown. Most tests start the preview
 * through a scope helper, build a lit room in a new document, draw frames through a top-down
 * viewport into a test GL context, and then read back preview state, pixels and GL bindings. The
 * preview keeps its state in one global read through QTE_LSR_GetState, so tests inspect it after
 * frames and sometimes clear it by hand between cases. A recording services object captures the
 * order of light passes a frame goes through.
 */
#include "views/LightPreview.h"

#include "engine/GLEntryPoints.h"

#include "core/Console.h"
#include "core/ConsolePane.h"
#include "core/EditorOptions.h"
#include "core/common/Vector2D.h"
#include "document/BrushObject.h"
#include "document/CullTree.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/ViewServices.h"
#include "engine/GLContext.h"
#include "engine/GLSLProgram.h"
#include "engine/ShaderFactory.h"
#include "engine/ShaderHost.h"
#include "engine/ShaderProgram.h"
#include "tests/support/ContextViewportFrame.h"
#include "tests/support/LightPreviewScope.h"
#include "tests/support/LitRoom.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/ShaderTestScope.h"
#include "tests/support/ValueScope.h"
#include "views/FBOBuffers.h"
#include "views/LSRBuffer.h"
#include "views/Viewport.h"
#include "views/ViewportViewServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// The views' services installed for the object's lifetime, recording each pass state the objects and
// the camera read, once per run of the same state.
struct PassRecordingServices : QTE_ViewportViewServices
{
    // Installed on construction and removed on destruction, so these services last exactly as long
    // as the object; the destructor installs nullptr and does not restore any services set before
    // it.
    PassRecordingServices() { QTE_SetViewServices(this); }
    ~PassRecordingServices() override { QTE_SetViewServices(nullptr); }
    int LightPreviewPass() const override
    {
        // Takes the real pass from the base, then records only changes, so a run of reads in one
        // pass appears once: reads 2, 2, 1, 1, 0 record 2, 1, 0.
        const int pass = QTE_ViewportViewServices::LightPreviewPass();
        if (passes.empty() || passes.back() != pass)
            passes.push_back(pass);
        return pass;
    }

    // Mutable because the const override appends to it; tests clear it before the frame they
    // inspect.
    mutable std::vector<int> passes;
};

// The lit room in a document with the preview started and the views' services installed.
struct LitScene
{
    // Members initialize in declaration order, and the order matters: the document comes from the
    // fixture, and the room needs both, so fixture and document must be declared above room.
    MapDocumentFixture fixture;
    std::unique_ptr<QTE_Document> document = fixture.NewDocument();
    LightPreviewScope scope;
    PassRecordingServices services;
    LitRoom room;

    // beforeInit runs inside the scope before the preview starts, which is how tests register
    // console variables with non-default values; size is handed to the scope, 64 unless given.
    explicit LitScene(const std::function<void()>& beforeInit = {}, int size = 64)
        : scope(beforeInit, size), room(fixture, document.get())
    {
    }
};

// A 3D viewport looking straight down on the room, drawing into the test context. Its camera is inside
// the room light's box (its reach), which the light draws in the preview's scene passes and the views'
// culling hides from inside.
struct TopDownViewport : QTE_Viewport
{
    // RENDER_LIGHTED is the default because it is the render type the preview draws for; other
    // types are passed to check that the preview leaves its collections alone.
    explicit TopDownViewport(GLTestContext& gl, int renderType = RENDER_LIGHTED)
    {
        m_pGLContext = gl.descriptor();
        m_iRenderType = renderType;
        // The camera sits 240 units above the origin.
        m_Camera.SetPosition(Vector(0, 0, 240));
        m_Camera.SetAngles(Vector(0, 0, 0));
    }
    // Frees the framebuffers the preview made for this viewport, one per pool set.
    ~TopDownViewport() { DeleteFBOs(); }
};

// Projects a world point through the camera's clip matrix to a window pixel, then reads that pixel
// from the context; tests use it to sample the colour under the room light.
Rgba PixelAt(const GLTestContext& gl, const QTE_Viewport& viewport, const Vector& world)
{
    int x = 0, y = 0;
    WindowPixel(viewport.m_Camera.m_Frustum.m_ClipMatrix, gl.width(), gl.height(), world, x, y);
    return gl.pixel(x, y);
}

// Collects the console variables whose names begin with r_; the filter drops any completion that
// does not start with that prefix. A preview that failed to start must leave this list empty.
std::vector<std::string> VariableNames()
{
    std::vector<std::string> names;
    for (const ConCompletion& completion : ConFindCompletions("r_"))
        if (completion.name.starts_with("r_"))
            names.push_back(completion.name);
    return names;
}

// Texture coordinates matching SQUARE vertex by vertex.
const Vector2D PREVIEW_SQUARE_COORDS[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// A unit square of four vertices; added as geometry it becomes six vertices in the scene buffer,
// two triangles, as the render-type loop below expects.
const Vector SQUARE[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

// Queries the level-0 width of one image of a texture, the face argument naming a cube face or the
// 2D target; the texture is bound only for the query and the target is left unbound.
int TextureWidth(GLenum target, GLuint texture, GLenum face)
{
    glBindTexture(target, texture);
    GLint width = 0;
    glGetTexLevelParameteriv(face, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(target, 0);
    return width;
}
} // namespace

TEST(LightPreview, StartsWithItsTwoGLSLProgramsAndSixVariables)
{
    LightPreviewScope scope;
    // Start-up succeeded with the default GL context.
    EXPECT_TRUE(QTE_LSR_IsAvailable());
    EXPECT_THAT(FragmentNames(ListedPrograms()),
                ElementsAre("ShadowMapOmni/diffuse_pass", "ShadowMapOmni/shadow_pass"));
    // Each program loads its vertex and fragment shaders under the same name.
    for (CShaderProgram* program : ListedPrograms())
        EXPECT_STREQ(program->m_szVertexName, program->m_szFragmentName);
    // A clean start prints nothing to the console.
    EXPECT_THAT(scope.shaders.lines, IsEmpty());

    struct Variable
    {
        cvar_s* var;
        const char* name;
        const char* description;
        const char* value;
    };
    // Each entry pairs a state pointer with the name, description and default value its variable
    // must be registered with.
    const QTE_LSRState& state = QTE_LSR_GetState();
    const Variable variables[] = {
        {state.shadowMapSizeVar, "r_shadow_map_size", "Определяет разрешение шадоумап", "512"},
        {state.testVar, "r_test", " ", "1"},
        {state.polyOffsetFactorVar, "r_shadow_poly_offset_factor",
         "Использовать совместно с r_shadow_poly_offset_value для предотвращения z-fighting у шадоумап", "1"},
        {state.polyOffsetValueVar, "r_shadow_poly_offset_value",
         "Использовать совместно с r_shadow_poly_offset_factor для предотвращения z-fighting у шадоумап",
         "11"},
        {state.poolSizeVar, "r_shadow_map_lights_pool_size", "Определяет размер пула текстур для шадоумап",
         "8"},
        {state.updateVar, "r_shadow_map_update", "Включаетотключает обновление шадоумап", "1"},
    };
    for (const Variable& v : variables)
    {
        ASSERT_NE(v.var, nullptr) << v.name;
        EXPECT_STREQ(v.var->name, v.name);
        EXPECT_STREQ(v.var->description, v.description) << v.name;
        EXPECT_STREQ(v.var->svalue, v.value) << v.name;
    }
    // The default r_shadow_map_size of 512 is used as is.
    EXPECT_EQ(state.shadowMapSize, 512);
    // The pool size sets the light slots, one render-target set each.
    EXPECT_EQ(state.lights.capacity, 8u);
    EXPECT_EQ(state.lights.count, 0u);
    // Each pool set takes the shadow map size.
    ASSERT_EQ(state.pool.count, 8u);
    EXPECT_EQ(state.pool[0]->m_iSize, 512);
    // Geometry goes to the scene buffer until a shadow pass switches it.
    EXPECT_EQ(state.currentBuffer, state.sceneBuffer);
    EXPECT_EQ(state.sceneBuffer->m_Vertices.capacity, QTE_LSRBuffer::INITIAL_CAPACITY);
    EXPECT_EQ(QTE_LSR_Pass, QTE_ViewServices::LIGHT_PASS_OUTSIDE);
    EXPECT_TRUE(state.collectingLights);
    // A non-negative location means each uniform was found in the linked programs, since GL
    // returns -1 for a name it cannot find.
    for (int32_t location : {state.shadowLightPosition, state.shadowLightRadius, state.diffuseLightPos,
                             state.diffuseLightRadius, state.diffuseLightColor})
        EXPECT_GE(location, 0);
    // Start-up leaves no program bound.
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

// Each case nulls one entry point, or fakes an old GLSL version, only while the preview starts,
// then restores it, so the test shows the check happens at start-up and the rest of the frame
// still has working GL.
TEST(LightPreview, MissingCapabilitiesSwitchItOffWithoutVariablesAndEveryCallDoesNothing)
{
    struct Case
    {
        const char* what;
        std::function<void()> hide;
        std::vector<std::string> lines;
    };
    // Each case hides one capability until the preview has started.
    const Case cases[] = {
        {"glGenFramebuffers", [] { glGenFramebuffers = nullptr; }, {"glGenFramebuffersне поддерживается :("}},
        {"glGenBuffers", [] { glGenBuffers = nullptr; }, {"glGenBuffersне поддерживается :("}},
        {"glBufferData", [] { glBufferData = nullptr; }, {"glBufferDataне поддерживается :("}},
        {"glMapBuffer", [] { glMapBuffer = nullptr; }, {"glMapBufferне поддерживается :("}},
        {"glUnmapBuffer", [] { glUnmapBuffer = nullptr; }, {"glUnmapBufferне поддерживается :("}},
        {"no GLSL", [] { ShaderHost_OverrideGLStrings("1.5", DriverExtensions().c_str()); }, {}},
    };
    for (const Case& c : cases)
    {
        MapDocumentFixture fixture;
        std::unique_ptr<QTE_Document> document = fixture.NewDocument();
        // Saved before the scope because the case's hide callback overwrites one of these
        // pointers; restoring all five covers every case.
        const auto genFramebuffers = glGenFramebuffers;
        const auto genBuffers = glGenBuffers;
        const auto bufferData = glBufferData;
        const auto mapBuffer = glMapBuffer;
        const auto unmapBuffer = glUnmapBuffer;
        {
            LightPreviewScope scope(c.hide);
            glGenFramebuffers = genFramebuffers;
            glGenBuffers = genBuffers;
            glBufferData = bufferData;
            glMapBuffer = mapBuffer;
            glUnmapBuffer = unmapBuffer;

            // The preview reports itself unavailable after any one capability is missing.
            EXPECT_FALSE(QTE_LSR_IsAvailable()) << c.what;
            // Each missing entry point prints its own line; the GLSL case prints nothing.
            EXPECT_EQ(scope.shaders.lines, c.lines) << c.what;
            EXPECT_THAT(VariableNames(), IsEmpty()) << c.what;

            // Nothing is collected, made or drawn; the room draws what its objects draw themselves.
            PassRecordingServices services;
            LitRoom room(fixture, document.get());
            TopDownViewport viewport(scope.shaders.gl);
            // A full frame with a light in view must still create no pool, scene buffer or
            // framebuffers.
            DrawViewportFrame(document.get(), viewport);
            const QTE_LSRState& state = QTE_LSR_GetState();
            EXPECT_EQ(state.lights.count, 0u) << c.what;
            EXPECT_EQ(state.pool.count, 0u) << c.what;
            EXPECT_EQ(state.sceneBuffer, nullptr) << c.what;
            EXPECT_EQ(viewport.m_Framebuffers.count, 0u) << c.what;
            // The pixel under the light stays black: no lit pass drew there.
            EXPECT_EQ(PixelAt(scope.shaders.gl, viewport, LitRoom::UNDER_LIGHT), (Rgba{0, 0, 0, 255}))
                << c.what;
            // The pass never leaves the outside state.
            EXPECT_EQ(QTE_LSR_Pass, QTE_ViewServices::LIGHT_PASS_OUTSIDE) << c.what;
        }
    }
}

TEST(LightPreview, ShadowMapSizeIsCappedAndSizeAndPoolChangesAskForARestart)
{
    // Registering 2048 before start-up shows the cap: the preview starts with 1024.
    LightPreviewScope scope([] { ConRegisterVar("r_shadow_map_size", "", "2048"); });
    const QTE_LSRState& state = QTE_LSR_GetState();
    EXPECT_EQ(state.shadowMapSize, 1024);
    ASSERT_GT(state.pool.count, 0u);
    // The six cube-face enums are consecutive in GL, from POSITIVE_X to NEGATIVE_Z, so this loop
    // visits every face of both textures of the first set.
    for (GLenum face = GL_TEXTURE_CUBE_MAP_POSITIVE_X; face <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z; ++face)
    {
        EXPECT_EQ(TextureWidth(GL_TEXTURE_CUBE_MAP, state.pool[0]->m_uFirstTexture, face), 1024);
        EXPECT_EQ(TextureWidth(GL_TEXTURE_CUBE_MAP, state.pool[0]->m_uSecondTexture, face), 1024);
    }

    struct Case
    {
        const char* line;
        std::vector<std::string> printed;
    };
    // The line printed when a setting needs the editor restarted.
    const char* const RESTART = "Для вступления настроек в силу требуется перезапуск редактора";
    const Case cases[] = {
        {"r_shadow_map_size 256", {RESTART}},
        {"r_shadow_map_lights_pool_size 16", {RESTART}},
        {"r_shadow_map_update 0", {}},
        {"r_shadow_poly_offset_value 4", {}},
    };
    // Lines are cleared before each command so each case sees only its own output: changing the
    // size or the pool prints the restart line, while the update switch and the polygon offset
    // print nothing.
    for (const Case& c : cases)
    {
        scope.shaders.lines.clear();
        ConExecuteLine(c.line);
        EXPECT_EQ(scope.shaders.lines, c.printed) << c.line;
    }
    // Read once at start-up.
    EXPECT_EQ(state.shadowMapSize, 1024);
    // The pool also keeps its start-up size of 8 despite the command setting 16.
    EXPECT_EQ(state.pool.count, 8u);
}

TEST(LightPreview, RenderTargetKindsMakeTheirTextures)
{
    ShaderTestScope scope;
    struct Case
    {
        int kind;
        GLenum target;
        GLint firstFormat;
        // Also the expected texture name: a set of this kind keeps its second name at 0.
        GLint secondFormat; // 0: no second texture
    };
    const Case cases[] = {
        {QTE_FBOBuffers::KIND_COLOR_2D, GL_TEXTURE_2D, GL_RGBA8, 0},
        {QTE_FBOBuffers::KIND_DEPTH_2D, GL_TEXTURE_2D, GL_DEPTH_COMPONENT32, 0},
        {QTE_FBOBuffers::KIND_DEPTH_CUBE, GL_TEXTURE_CUBE_MAP, GL_DEPTH_COMPONENT32, 0},
        {QTE_FBOBuffers::KIND_COLOR_DEPTH_CUBE, GL_TEXTURE_CUBE_MAP, GL_RGBA8, GL_DEPTH_COMPONENT32},
    };
    for (const Case& c : cases)
    {
        GLuint first = 0, second = 0;
        {
            // Built in an inner scope so its destructor has run before the glIsTexture checks
            // below.
            QTE_FBOBuffers set(c.kind, 32);
            first = set.m_uFirstTexture;
            second = set.m_uSecondTexture;
            EXPECT_EQ(set.m_iSize, 32);
            // Cube maps are queried on a single face, NEGATIVE_Z; 2D textures on their only image.
            const GLenum image = c.target == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP_NEGATIVE_Z;
            const GLenum binding =
                c.target == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_CUBE_MAP;
            for (auto [texture, format] :
                 {std::pair{first, c.firstFormat}, std::pair{second, c.secondFormat}})
            {
                // A zero format marks a kind without a second texture, whose name must stay 0.
                if (!format)
                {
                    EXPECT_EQ(texture, 0u) << c.kind;
                    continue;
                }
                ASSERT_EQ(glIsTexture(texture), GL_TRUE) << c.kind;
                glBindTexture(c.target, texture);
                GLint internal = 0, width = 0, wrap = 0;
                glGetTexLevelParameteriv(image, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
                glGetTexLevelParameteriv(image, 0, GL_TEXTURE_WIDTH, &width);
                glGetTexParameteriv(c.target, GL_TEXTURE_WRAP_S, &wrap);
                EXPECT_EQ(internal, format) << c.kind;
                EXPECT_EQ(width, 32) << c.kind;
                // Only the 2D colour kind repeats; every other kind clamps to the edge.
                EXPECT_EQ(wrap, c.kind == QTE_FBOBuffers::KIND_COLOR_2D ? GL_REPEAT : GL_CLAMP_TO_EDGE)
                    << c.kind;
                glBindTexture(c.target, 0);
            }
            // Making the set leaves nothing bound on its target.
            GLint bound = -1;
            glGetIntegerv(binding, &bound);
            EXPECT_EQ(bound, 0) << c.kind;
        }
        // Destroying the set deleted its textures.
        EXPECT_EQ(glIsTexture(first), GL_FALSE) << c.kind;
        if (second)
        {
            EXPECT_EQ(glIsTexture(second), GL_FALSE) << c.kind;
        }
    }
    // A colour and depth cube set of 512 makes a complete framebuffer.
    QTE_FBOBuffers set(QTE_FBOBuffers::KIND_COLOR_DEPTH_CUBE, 512);
    // The set is attached to a fresh framebuffer one face at a time, and completeness is checked
    // after each attachment.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    for (int face = 0; face < 6; ++face)
    {
        set.AttachCubeFace(face);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE))
            << face;
    }
    glDeleteFramebuffers(1, &framebuffer);
}

namespace
{
// Console lines of the dying child on its standard error, where the death test reads them.
struct StandardErrorPane : QTE_ConsolePane
{
    // The death test matches its regex against the child's standard error, so each console line is
    // written there.
    void AppendLine(const char* line) override { fprintf(stderr, "%s\n", line); }
};

// Points both console panes at standard error and makes a 16-wide set of the given kind; the
// constructor is expected to end the process, so the set is never destroyed. The pane is static so
// it outlives this call while the panes still point at it.
void MakeSetOfKind(int kind)
{
    static StandardErrorPane pane;
    QTE_SetMainConsolePane(&pane);
    QTE_SetConsoleWindowPane(&pane);
    QTE_FBOBuffers set(kind, 16);
}

// What the parent sees of QTE_FatalError's exit code 666.
constexpr int FATAL_STATUS = 154;
} // namespace

TEST(LightPreviewDeathTest, UnsupportedRenderTargetKindsEndTheProcess)
{
    ShaderTestScope scope;
    // Both the unimplemented kind and 9, a kind in no case of the constructor, end the process;
    // the parentheses in the second regex are escaped to match literally.
    EXPECT_EXIT(MakeSetOfKind(QTE_FBOBuffers::KIND_UNIMPLEMENTED), testing::ExitedWithCode(FATAL_STATUS),
                "Feature unimlemented");
    EXPECT_EXIT(MakeSetOfKind(9), testing::ExitedWithCode(FATAL_STATUS),
                "QTE_FBOBuffers\\(\\): неизвестный формат");
}

TEST(LightPreview, EachCubeFaceMatrixLooksAlongItsAxisAsGLSamplesTheFace)
{
    ShaderTestScope scope;
    // Per face: the direction of the face's axis, and the world directions in which the face's s and t
    // coordinates grow when GL samples a cube map.
    struct Case
    {
        int face;
        Vector axis, s, t;
    };
    // The table follows GL's cube map face order, 0 to 5 being +x, -x, +y, -y, +z, -z.
    const Case cases[] = {
        {0, {1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {1, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {2, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {3, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {4, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  {5, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
    };
    const Vector light(30, -20, 55);
    for (const Case& c : cases)
    {
        // Projection mode is selected before the call to show that LoadCubeFaceMatrix sets the
        // modelview matrix and leaves that mode current.
        glMatrixMode(GL_PROJECTION);
        LoadCubeFaceMatrix(c.face, light);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW) << c.face;
        Matrix4 m;
        // GL returns the matrix column-major, so m[12], m[13] and m[14] are the translation.
        glGetFloatv(GL_MODELVIEW_MATRIX, m.m);
        // 10 along the axis, 3 towards growing s and 2 towards growing t: in the eye's frame 10 ahead
        // (down -z), 3 right and 2 up, which the projection puts at that s and t.
        const Vector point = light + c.axis * 10 + c.s * 3 + c.t * 2;
        // Multiplies the point by the column-major matrix. Face 0 worked through: point = (30,
        // -20, 55) + (10, 0, 0) + (0, 0, -3) + (0, -2, 0) = (40, -22, 52), which must land at eye
        // (3, 2, -10).
        const Vector eye(m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12],
                         m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13],
                         m[2] * point.x + m[6] * point.y + m[10] * point.z + m[14]);
        EXPECT_NEAR(eye.x, 3, 1e-4) << c.face;
        EXPECT_NEAR(eye.y, 2, 1e-4) << c.face;
        EXPECT_NEAR(eye.z, -10, 1e-4) << c.face;
    }
}

TEST(LightPreview, OnlyLightsBrighterThanOneAreCollected)
{
    MapDocumentFixture fixture;
    std::unique_ptr<QTE_Document> document = fixture.NewDocument();
    LightPreviewScope scope;
    struct Case
    {
        const char* key;
        bool collected;
    };
    // The fourth number of the colour key decides: above 1 is collected (1.01 is), while 1, below
    // 1, negative or missing is not.
    const Case cases[] = {
        {"255 255 255 200", true},  {"255 255 255 1.01", true}, {"255 255 255 1", false},
        {"255 255 255 0.5", false}, {"255 255 255 -40", false}, {"255 255 255", false},
    };
    for (const Case& c : cases)
    {
        // Each light is added to the document first; the count is taken per case because collected
        // lights build up across cases.
        QTE_Entity* light = LitRoom::AddLight(document.get(), Vector(0, 0, 0), c.key);
        const uint32_t before = QTE_LSR_GetState().lights.count;
        QTE_LSR_AddLight(light);
        EXPECT_EQ(QTE_LSR_GetState().lights.count, before + (c.collected ? 1u : 0u)) << c.key;
    }
}

TEST(LightPreview, ALightedFrameLeavesEverythingEmptyAndOtherRenderTypesLeaveTheCollectionAlone)
{
    LitScene s;
    const QTE_LSRState& state = QTE_LSR_GetState();

    // For each non-lighted type a square and the room light are collected by hand, then a render
    // is run for that viewport; the collections must be left as they were and no framebuffers
    // made.
    for (int type : {QTE_DocumentViewport::RENDER_TEXTURED, QTE_DocumentViewport::RENDER_FLAT,
                     QTE_DocumentViewport::RENDER_WIREFRAME, QTE_DocumentViewport::RENDER_EFFECTS})
    {
        TopDownViewport other(s.scope.shaders.gl, type);
        QTE_LSR_AddGeometry(nullptr, SQUARE, PREVIEW_SQUARE_COORDS, 4);
        QTE_LSR_AddLight(s.room.light);
        other.m_Camera.SetupView(other);
        s.document->m_pCurrentViewport = &other;
        QTE_LSR_Render();
        // Four square vertices became six, two triangles.
        EXPECT_EQ(state.sceneBuffer->m_Vertices.count, 6u) << type;
        EXPECT_EQ(state.lights.count, 1u) << type;
        EXPECT_EQ(other.m_Framebuffers.count, 0u) << type;
        state.sceneBuffer->Clear();
        // GetState hands out a const reference, so the test casts it away to clear the light list
        // and start the next type at zero.
        QTE_LSRState& writable = const_cast<QTE_LSRState&>(state);
        writable.lights.clear();
    }

    // The frame collects the room (two brushes of six quads) and its light, and consumes them.
    TopDownViewport viewport(s.scope.shaders.gl);
    // At half a second and speed 100 the camera moves 50 units in one set-up: 240 - 50 = 190,
    // checked below.
    viewport.m_fFrameTime = 0.5f;
    viewport.m_Camera.SetForwardSpeed(100);
    s.services.passes.clear();
    DrawViewportFrame(s.document.get(), viewport);
    // Outside while the camera is set up and the objects are collected; then the ambient entities,
    // the shadow maps, the view restored, the lit entities and the last entities; the view restored.
    EXPECT_THAT(s.services.passes, ElementsAre(2, 1, 0, 1, 0));
    EXPECT_EQ(state.sceneBuffer->m_Vertices.count, 0u);
    EXPECT_EQ(state.shadowBuffer->m_Vertices.count, 0u);
    EXPECT_EQ(state.lights.count, 0u);
    EXPECT_EQ(state.currentBuffer, state.sceneBuffer);
    EXPECT_TRUE(state.collectingLights);
    EXPECT_EQ(QTE_LSR_Pass, QTE_ViewServices::LIGHT_PASS_OUTSIDE);
    // The frame made one framebuffer for each pool set.
    EXPECT_EQ(viewport.m_Framebuffers.count, state.pool.count);
    // Moved once by its speed, in the frame's own set-up, not again while the preview drew.
    EXPECT_NEAR(viewport.m_Camera.m_vPosition.z, 190.0f, 1e-3f);
    // The frame leaves no array buffer and no program bound.
    GLint arrayBuffer = -1, program = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(arrayBuffer, 0);
    EXPECT_EQ(program, 0);
}

TEST(LightPreview, MoreLightsThanSlotsGrowTheListThePoolAndEachViewportsFramebuffers)
{
    // A pool of 2 sets of 16 keeps the textures small and lets a third light overflow the slots.
    LitScene s(
        []
        {
            ConRegisterVar("r_shadow_map_lights_pool_size", "", "2");
            ConRegisterVar("r_shadow_map_size", "", "16");
        });
    // With the room's light this makes two lights, exactly the pool's size.
    LitRoom::AddLight(s.document.get(), Vector(-200, 100, 40), "255 0 0 150");
    const QTE_LSRState& state = QTE_LSR_GetState();
    EXPECT_EQ(state.pool.count, 2u);

    TopDownViewport first(s.scope.shaders.gl);
    DrawViewportFrame(s.document.get(), first);
    EXPECT_EQ(state.pool.count, 2u);
    EXPECT_EQ(first.m_Framebuffers.count, 2u);

    // A third light doubles the list; the next frame makes the sets, and each viewport its framebuffers.
    LitRoom::AddLight(s.document.get(), Vector(200, -100, 40), "0 0 255 150");
    // The first frame with three lights doubles the list from 2 to 4, but the pool grows only in
    // the following frame.
    DrawViewportFrame(s.document.get(), first);
    EXPECT_EQ(state.lights.capacity, 4u);
    DrawViewportFrame(s.document.get(), first);
    EXPECT_EQ(state.pool.count, 4u);
    ASSERT_EQ(first.m_Framebuffers.count, 4u);
    // A new viewport gets its own framebuffers over the same shared sets.
    TopDownViewport second(s.scope.shaders.gl);
    DrawViewportFrame(s.document.get(), second);
    ASSERT_EQ(second.m_Framebuffers.count, 4u);
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(first.m_Framebuffers[i].buffers, state.pool[i]) << i;
        EXPECT_EQ(second.m_Framebuffers[i].buffers, state.pool[i]) << i;
        EXPECT_NE(first.m_Framebuffers[i].framebuffer, second.m_Framebuffers[i].framebuffer) << i;
        // Each framebuffer has the set's first texture as colour and its second as depth.
        glBindFramebuffer(GL_FRAMEBUFFER, second.m_Framebuffers[i].framebuffer);
        GLint attached = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
        EXPECT_EQ(static_cast<GLuint>(attached), state.pool[i]->m_uFirstTexture) << i;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
        EXPECT_EQ(static_cast<GLuint>(attached), state.pool[i]->m_uSecondTexture) << i;
    }
    // Rebinds the default framebuffer so the test context draws normally afterwards.
    qe_gl_bind_default_framebuffer();
}

TEST(LightPreview, PastSixtyFourSetsOnlyTheLightsNearestTheCameraGetShadowsAndTheMapSaysSoOnce)
{
    LitScene s([] { ConRegisterVar("r_shadow_map_size", "", "8"); });
    // 69 more lights, the farthest from the camera first; with the room's light they are 70.
    std::vector<Vector> origins;
    // From x = 276 down to x = 4 in steps of 4, so the farthest lights are added first and the
    // nearest last.
    for (int i = 69; i >= 1; --i)
        origins.push_back(Vector(static_cast<float>(i * 4), 0, 20));
    for (const Vector& origin : origins)
        LitRoom::AddLight(s.document.get(), origin, "255 255 255 50");
    const QTE_LSRState& state = QTE_LSR_GetState();
    // High enough to see every light.
    TopDownViewport viewport(s.scope.shaders.gl);
    viewport.m_Camera.SetPosition(Vector(0, 0, 300));

    // Several frames let the list and pool grow; the capacity ends at 128 while the pool stops at
    // 64.
    for (int frame = 0; frame < 3; ++frame)
        DrawViewportFrame(s.document.get(), viewport);
    EXPECT_EQ(state.lights.capacity, 128u);
    EXPECT_EQ(state.pool.count, 64u);
    EXPECT_EQ(viewport.m_Framebuffers.count, 64u);
    // Over three frames with 70 lights the warning is logged only once.
    int logged = 0;
    for (const std::string& line : s.scope.shaders.lines)
        logged += line == "QTE_LSR_Render(): в кадре 70 источников света, тени получат 64 ближайших к камере";
    EXPECT_EQ(logged, 1);
    // The lights are lit nearest first: the room's light, then from x = 4 on; the last is the 64th
    // nearest, the one at x = 63 * 4.
    CGLSLProgram* diffuse = static_cast<CGLSLProgram*>(state.diffuseProgram);
    // After the frame, the diffuse program's light position holds the last light drawn; the room's
    // light plus those at x = 4 to 252 are 64 lights, so the last is at 63 * 4 = 252.
    GLfloat last[3] = {};
    glGetUniformfv(diffuse->ProgramObject(), state.diffuseLightPos, last);
    EXPECT_FLOAT_EQ(last[0], 63 * 4.0f);
}

namespace
{
// The frame's image in a PNG of this process, named in failure messages.
std::string SaveFrame(const GLTestContext& gl, const char* name)
{
    // GL rows run bottom to top and QImage rows top to bottom, so each row is copied to the
    // mirrored scan line.
    const std::vector<Rgba> pixels = gl.pixels();
    QImage image(gl.width(), gl.height(), QImage::Format_RGBA8888);
    for (int y = 0; y < gl.height(); ++y)
        memcpy(image.scanLine(gl.height() - 1 - y), &pixels[static_cast<size_t>(y * gl.width())],
               static_cast<size_t>(gl.width()) * sizeof(Rgba));
    // The process id in the file name keeps concurrent test runs from overwriting each other's
    // images.
    const std::string path =
        QDir::temp().filePath(QString("qte_%1_%2.png").arg(name).arg(getpid())).toStdString();
    image.save(QString::fromStdString(path));
    return path;
}
} // namespace

TEST(LightPreview, ABufferTheDriverCannotMapIsNeitherUploadedNorDrawn)
{
    LitScene s({}, 128);
    TopDownViewport viewport(s.scope.shaders.gl);
    const auto mapBuffer = glMapBuffer;
    // Every map now fails with null, for two whole frames.
    glMapBuffer = [](GLenum, GLenum) -> void* { return nullptr; };
    DrawViewportFrame(s.document.get(), viewport);
    DrawViewportFrame(s.document.get(), viewport);
    glMapBuffer = mapBuffer;
    // Saved while the failed frames are still on screen, so failure messages can point at the
    // image.
    const std::string path = SaveFrame(s.scope.shaders.gl, "unmapped_buffer");

    // Nothing of the room is drawn: its faces are only in the buffers.
    EXPECT_EQ(PixelAt(s.scope.shaders.gl, viewport, LitRoom::UNDER_LIGHT), (Rgba{0, 0, 0, 255})) << path;
    // Counts lines from the buffer upload reporting the failed map.
    int logged = 0;
    for (const std::string& line : s.scope.shaders.lines)
        logged += line.starts_with("QTE_LSRBuffer::Upload(): glMapBuffer");
    // One line for each of the two buffers, however many uploads failed.
    EXPECT_EQ(logged, 2);
    const QTE_LSRState& state = QTE_LSR_GetState();
    // A failed map leaves the upload count at zero, so nothing from the buffer is drawn.
    EXPECT_EQ(state.sceneBuffer->m_uUploadedCount, 0u);

    // With mapping restored, the next frame uploads and lights the floor again.
    DrawViewportFrame(s.document.get(), viewport);
    EXPECT_GT(PixelAt(s.scope.shaders.gl, viewport, LitRoom::UNDER_LIGHT).r, 150) << path;
}

TEST(LightPreview, ShutdownFreesEveryBufferSetAndList)
{
    MapDocumentFixture fixture;
    std::unique_ptr<QTE_Document> document = fixture.NewDocument();
    ShaderTestScope scope;
    // Started by hand rather than through LightPreviewScope, so this test alone calls shutdown.
    InitShaders();
    QTE_LSR_Init();
    PassRecordingServices services;
    LitRoom room(fixture, document.get());
    TopDownViewport viewport(scope.gl);
    // One frame creates the pool and buffers; a light and a square are then collected so shutdown
    // also has pending contents to drop.
    DrawViewportFrame(document.get(), viewport);
    const QTE_LSRState& state = QTE_LSR_GetState();
    QTE_LSR_AddLight(room.light);
    QTE_LSR_AddGeometry(nullptr, SQUARE, PREVIEW_SQUARE_COORDS, 4);
    std::vector<GLuint> textures;
    // Texture and buffer names are recorded before shutdown, which must delete them.
    for (const QTE_FBOBuffers* set : state.pool)
        textures.insert(textures.end(), {set->m_uFirstTexture, set->m_uSecondTexture});
    const GLuint buffers[2] = {state.sceneBuffer->m_uBufferObject, state.shadowBuffer->m_uBufferObject};

    QTE_LSR_Shutdown();
    EXPECT_FALSE(QTE_LSR_IsAvailable());
    EXPECT_EQ(QTE_LSR_GetState().pool.count, 0u);
    EXPECT_EQ(QTE_LSR_GetState().lights.count, 0u);
    for (GLuint texture : textures)
        EXPECT_EQ(glIsTexture(texture), GL_FALSE) << texture;
    for (GLuint buffer : buffers)
        EXPECT_EQ(glIsBuffer(buffer), GL_FALSE) << buffer;
    // Every call does nothing afterwards.
    QTE_LSR_AddLight(room.light);
    QTE_LSR_AddGeometry(nullptr, SQUARE, PREVIEW_SQUARE_COORDS, 4);
    QTE_LSR_Render();
    // A second shutdown is also accepted.
    QTE_LSR_Shutdown();
}
