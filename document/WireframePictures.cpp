#include "document/WireframePictures.h"

#include "engine/GLEntryPoints.h"

#include "core/ConsoleOutput.h"

#include <algorithm>
#include <cstring>

namespace
{
// The side in pixels of the squares the picture is laid down by: a square with no drawn pixel is
// passed over.
constexpr int32_t AREA_CELL = 16;

// The picture over the viewport: each fragment takes its texel and the depth the lines left there, so
// the frame's depth test decides as it would have for the nearest line. The depth comes as the three
// bytes of its 24-bit value in a colour texture: a float read from a depth texture may be one step off
// once written back, the whole number never is.
const char* const VERTEX_SOURCE = "#version 110\n"
                                  "void main() { gl_Position = gl_Vertex; }\n";
const char* const FRAGMENT_SOURCE =
    "#version 110\n"
    "uniform sampler2D colours;\n"
    "uniform sampler2D depths;\n"
    "uniform vec2 origin;\n"
    "uniform vec2 texel;\n"
    "void main()\n"
    "{\n"
    "    vec2 at = (gl_FragCoord.xy - origin) * texel;\n"
    "    vec4 colour = texture2D(colours, at);\n"
    "    if (colour.a < 0.5)\n"
    "        discard;\n"
    "    gl_FragColor = colour;\n"
    "    vec3 bytes = floor(texture2D(depths, at).rgb * 255.0 + 0.5);\n"
    "    gl_FragDepth = (bytes.r * 65536.0 + bytes.g * 256.0 + bytes.b) / 16777215.0;\n"
    "}\n";

bool EntryPointsAvailable()
{
    return glGenFramebuffers && glBindFramebuffer && glFramebufferRenderbuffer && glCheckFramebufferStatus &&
           glDeleteFramebuffers && glCreateShader && glShaderSource && glCompileShader && glGetShaderiv &&
           glDeleteShader && glCreateProgram && glAttachShader && glLinkProgram && glGetProgramiv &&
           glUseProgram && glGetUniformLocation && glUniform1i && glUniform2f && glDeleteProgram &&
           glActiveTexture && glGenRenderbuffers && glBindRenderbuffer && glRenderbufferStorage &&
           glDeleteRenderbuffers && glBindBuffer;
}

GLuint CompiledShader(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    glDeleteShader(shader);
    return 0;
}

// The active texture unit and the 2D textures bound to the two units the pictures use, as they were.
class TextureBindings
{
public:
    TextureBindings()
    {
        glGetIntegerv(GL_ACTIVE_TEXTURE, &m_iActive);
        for (GLint unit = 0; unit < 2; ++unit)
        {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_Bound[static_cast<size_t>(unit)]);
        }
    }
    void Restore() const
    {
        for (GLint unit = 0; unit < 2; ++unit)
        {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_Bound[static_cast<size_t>(unit)]));
        }
        glActiveTexture(static_cast<GLenum>(m_iActive));
    }

private:
    GLint m_iActive = GL_TEXTURE0;
    std::array<GLint, 2> m_Bound{};
};

// Pixels read into or taken from client memory, tightly packed in rows of whole pixels, while it lives:
// the pixel-store settings and buffer binding the caller had come back at its end.
class PlainPixelTransfer
{
public:
    enum Direction
    {
        PACK,
        UNPACK
    };
    explicit PlainPixelTransfer(Direction direction)
        : m_eBinding(direction == PACK ? GL_PIXEL_PACK_BUFFER : GL_PIXEL_UNPACK_BUFFER)
    {
        glGetIntegerv(direction == PACK ? GL_PIXEL_PACK_BUFFER_BINDING : GL_PIXEL_UNPACK_BUFFER_BINDING,
                      &m_iBuffer);
        glBindBuffer(m_eBinding, 0);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        const bool pack = direction == PACK;
        glPixelStorei(pack ? GL_PACK_ALIGNMENT : GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(pack ? GL_PACK_ROW_LENGTH : GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(pack ? GL_PACK_SKIP_ROWS : GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(pack ? GL_PACK_SKIP_PIXELS : GL_UNPACK_SKIP_PIXELS, 0);
    }
    ~PlainPixelTransfer()
    {
        glPopClientAttrib();
        glBindBuffer(m_eBinding, static_cast<GLuint>(m_iBuffer));
    }
    PlainPixelTransfer(const PlainPixelTransfer&) = delete;
    PlainPixelTransfer& operator=(const PlainPixelTransfer&) = delete;

private:
    GLenum m_eBinding;
    GLint m_iBuffer = 0;
};

// Any texture target enabled on any fixed-function unit, which would colour the lines.
bool AnyTextureEnabled()
{
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    bool enabled = false;
    for (GLint unit = 0; unit < units && !enabled; ++unit)
    {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        for (GLenum target :
             {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_RECTANGLE})
            enabled = enabled || glIsEnabled(target);
    }
    glActiveTexture(static_cast<GLenum>(active));
    return enabled;
}

// The program that lays the pictures down, made once for the process and never deleted: the views'
// contexts share it, and deleting a program other contexts have drawn with leaves them holding shaders
// Mesa has freed. The views' share group lives as long as the process.
struct CompositeProgram
{
    GLuint name = 0;
    GLint origin = -1;
    GLint texel = -1;
    bool failed = false;
};

const CompositeProgram* Composite()
{
    static CompositeProgram program;
    if (program.name || program.failed)
        return program.name ? &program : nullptr;
    program.failed = true;
    const GLuint vertex = CompiledShader(GL_VERTEX_SHADER, VERTEX_SOURCE);
    const GLuint fragment = CompiledShader(GL_FRAGMENT_SHADER, FRAGMENT_SOURCE);
    GLuint name = 0;
    GLint linked = GL_FALSE;
    if (vertex && fragment)
    {
        name = glCreateProgram();
        glAttachShader(name, vertex);
        glAttachShader(name, fragment);
        glLinkProgram(name);
        glGetProgramiv(name, GL_LINK_STATUS, &linked);
    }
    // Attached shaders go with the program.
    if (vertex)
        glDeleteShader(vertex);
    if (fragment)
        glDeleteShader(fragment);
    if (linked != GL_TRUE)
    {
        if (name)
            glDeleteProgram(name);
        QTE_Printf("The wireframe pictures' program could not be made; 2D views draw every line each frame");
        return nullptr;
    }
    GLint bound = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &bound);
    glUseProgram(name);
    glUniform1i(glGetUniformLocation(name, "colours"), 0);
    glUniform1i(glGetUniformLocation(name, "depths"), 1);
    glUseProgram(static_cast<GLuint>(bound));
    program.origin = glGetUniformLocation(name, "origin");
    program.texel = glGetUniformLocation(name, "texel");
    program.name = name;
    program.failed = false;
    return &program;
}

// Rectangles of the viewport's window coordinates holding every pixel with alpha (rows of pixels,
// bottom first), in runs of cells along each row of cells.
void FindAreas(std::vector<std::array<int32_t, 4>>& areas, const std::array<int32_t, 4>& viewport,
               const std::vector<uint32_t>& pixels)
{
    const auto [left, bottom, width, height] = viewport;
    areas.clear();
    const int32_t columns = (width + AREA_CELL - 1) / AREA_CELL;
    std::vector<bool> drawn(static_cast<size_t>(columns));
    for (int32_t top = 0; top < height; top += AREA_CELL)
    {
        const int32_t rows = std::min(AREA_CELL, height - top);
        std::fill(drawn.begin(), drawn.end(), false);
        for (int32_t y = top; y < top + rows; ++y)
        {
            const uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
            for (int32_t x = 0; x < width; ++x)
            {
                // RGBA bytes: alpha is the last.
                uint8_t bytes[4];
                std::memcpy(bytes, &row[x], 4);
                if (bytes[3] != 0)
                    drawn[static_cast<size_t>(x / AREA_CELL)] = true;
            }
        }
        for (int32_t column = 0; column < columns;)
        {
            if (!drawn[static_cast<size_t>(column)])
            {
                ++column;
                continue;
            }
            const int32_t first = column;
            while (column < columns && drawn[static_cast<size_t>(column)])
                ++column;
            const int32_t x = first * AREA_CELL;
            areas.push_back({left + x, bottom + top, std::min(column * AREA_CELL, width) - x, rows});
        }
    }
}
} // namespace

QTE_WireframePictures::~QTE_WireframePictures()
{
    for (Picture& picture : m_Pictures)
        Delete(picture);
    DeleteCanvas();
}

void QTE_WireframePictures::DeleteCanvas()
{
    if (m_Canvas.colour)
    {
        const GLuint names[2] = {m_Canvas.colour, m_Canvas.depth};
        glDeleteRenderbuffers(2, names);
    }
    m_Canvas = Canvas();
}

size_t QTE_WireframePictures::MemoryBytes() const
{
    // Four bytes of colour and four of depth a pixel.
    const auto pixels = [](int32_t width, int32_t height)
    { return static_cast<size_t>(width) * static_cast<size_t>(height) * 8; };
    size_t bytes = pixels(m_Canvas.width, m_Canvas.height);
    for (const Picture& picture : m_Pictures)
        bytes += pixels(picture.key.viewport[2], picture.key.viewport[3]);
    return bytes;
}

bool QTE_WireframePictures::CaptureState(Key& key)
{
    if (!glIsEnabled(GL_DEPTH_TEST))
        return false;
    glGetIntegerv(GL_DEPTH_FUNC, &key.depthFunction);
    if (key.depthFunction != GL_LESS && key.depthFunction != GL_LEQUAL)
        return false;
    GLboolean depthMask = GL_FALSE;
    GLboolean colourMask[4] = {};
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    if (!depthMask || !colourMask[0] || !colourMask[1] || !colourMask[2] || !colourMask[3])
        return false;
    for (GLenum capability :
         {GL_BLEND,        GL_COLOR_LOGIC_OP,      GL_LINE_SMOOTH,          GL_POINT_SMOOTH, GL_LINE_STIPPLE,
          GL_SCISSOR_TEST, GL_STENCIL_TEST,        GL_ALPHA_TEST,           GL_LIGHTING,     GL_FOG,
          GL_COLOR_SUM,    GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_POINT, GL_POINT_SPRITE, GL_CLIP_PLANE0,
          GL_CLIP_PLANE1,  GL_CLIP_PLANE2,         GL_CLIP_PLANE3,          GL_CLIP_PLANE4,  GL_CLIP_PLANE5})
    {
        if (glIsEnabled(capability))
            return false;
    }
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (program != 0 || AnyTextureEnabled())
        return false;
    // The pictures hold 8 bits a colour and 24 of depth, single-sampled, as the views' framebuffers.
    GLint bits[5] = {};
    glGetIntegerv(GL_RED_BITS, &bits[0]);
    glGetIntegerv(GL_GREEN_BITS, &bits[1]);
    glGetIntegerv(GL_BLUE_BITS, &bits[2]);
    glGetIntegerv(GL_DEPTH_BITS, &bits[3]);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &bits[4]);
    if (bits[0] != 8 || bits[1] != 8 || bits[2] != 8 || bits[3] != 24 || bits[4] != 0)
        return false;

    glGetFloatv(GL_MODELVIEW_MATRIX, key.matrices.data());
    glGetFloatv(GL_PROJECTION_MATRIX, key.matrices.data() + 16);
    glGetFloatv(GL_DEPTH_RANGE, key.depthRange.data());
    glGetIntegerv(GL_VIEWPORT, key.viewport.data());
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &key.clearDepth);
    glGetFloatv(GL_LINE_WIDTH, &key.lineWidth);
    glGetFloatv(GL_POINT_SIZE, &key.pointSize);
    return key.viewport[0] >= 0 && key.viewport[1] >= 0 && key.viewport[2] > 0 && key.viewport[3] > 0;
}

void QTE_WireframePictures::AttachCanvas(int32_t width, int32_t height)
{
    if (!m_Canvas.colour)
    {
        GLuint names[2] = {};
        glGenRenderbuffers(2, names);
        m_Canvas.colour = names[0];
        m_Canvas.depth = names[1];
    }
    if (width > m_Canvas.width || height > m_Canvas.height)
    {
        m_Canvas.width = std::max(width, m_Canvas.width);
        m_Canvas.height = std::max(height, m_Canvas.height);
        GLint bound = 0;
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Canvas.colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_Canvas.width, m_Canvas.height);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Canvas.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_Canvas.width, m_Canvas.height);
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(bound));
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Canvas.colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Canvas.depth);
}

bool QTE_WireframePictures::Record(Picture& picture, const Key& key,
                                   const std::function<QTE_WireCounts()>& draw)
{
    const auto [left, bottom, width, height] = key.viewport;
    GLint drawFramebuffer = 0;
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    // Framebuffer objects belong to one context: this one lives for the recording only.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    AttachCanvas(left + width, bottom + height);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    std::vector<uint32_t> colours;
    std::vector<uint32_t> depths;
    if (complete)
    {
        // Nothing drawn: no alpha, and the depth the view was cleared to.
        GLfloat clearColour[4] = {};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        picture.counts = draw();

        // The pixels go through memory into textures that were never drawn into: the rasteriser
        // waits for nothing when a frame samples those.
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
        colours.resize(count);
        depths.resize(count);
        const PlainPixelTransfer pack(PlainPixelTransfer::PACK);
        glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, colours.data());
        glReadPixels(left, bottom, width, height, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, depths.data());
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    glDeleteFramebuffers(1, &framebuffer);
    if (!complete)
        return false;

    FindAreas(picture.areas, key.viewport, colours);
    // Depth in the top 24 bits, stencil below: the depth's bytes, most significant first, as RGB.
    for (uint32_t& value : depths)
    {
        const uint32_t depth = value >> 8;
        const uint8_t bytes[4] = {static_cast<uint8_t>(depth >> 16), static_cast<uint8_t>(depth >> 8),
                                  static_cast<uint8_t>(depth), 0xFF};
        std::memcpy(&value, bytes, 4);
    }
    if (!picture.colour)
    {
        GLuint names[2] = {};
        glGenTextures(2, names);
        picture.colour = names[0];
        picture.depth = names[1];
    }
    const PlainPixelTransfer unpack(PlainPixelTransfer::UNPACK);
    const TextureBindings bindings;
    const auto define = [&, width = width, height = height](GLuint name, GLint format, GLenum layout,
                                                            GLenum type, const void* pixels)
    {
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, layout, type, pixels);
    };
    define(picture.colour, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, colours.data());
    define(picture.depth, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, depths.data());
    bindings.Restore();
    return true;
}

void QTE_WireframePictures::Put(const Picture& picture)
{
    const CompositeProgram* program = Composite();
    if (picture.areas.empty() || !program)
        return;
    // The texture bindings are put back by hand: popping texture attributes sets the bound textures'
    // parameters again, which waits for the rasteriser to finish with them.
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_STIPPLE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const TextureBindings bindings;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, picture.depth);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture.colour);
    glUseProgram(program->name);
    const auto [left, bottom, width, height] = picture.key.viewport;
    glUniform2f(program->origin, static_cast<float>(left), static_cast<float>(bottom));
    glUniform2f(program->texel, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    // Window coordinates to the unit square the viewport maps.
    const float xScale = 2.0f / static_cast<float>(width);
    const float yScale = 2.0f / static_cast<float>(height);
    const auto ndcX = [&, left = left](int32_t x) { return static_cast<float>(x - left) * xScale - 1.0f; };
    const auto ndcY = [&, bottom = bottom](int32_t y)
    { return static_cast<float>(y - bottom) * yScale - 1.0f; };
    glBegin(GL_QUADS);
    for (const auto& [x, y, w, h] : picture.areas)
    {
        glVertex2f(ndcX(x), ndcY(y));
        glVertex2f(ndcX(x + w), ndcY(y));
        glVertex2f(ndcX(x + w), ndcY(y + h));
        glVertex2f(ndcX(x), ndcY(y + h));
    }
    glEnd();
    glUseProgram(0);
    bindings.Restore();
    glPopAttrib();
}

void QTE_WireframePictures::Delete(Picture& picture)
{
    if (picture.colour)
    {
        const GLuint names[2] = {picture.colour, picture.depth};
        glDeleteTextures(2, names);
    }
    picture = Picture();
}

bool QTE_WireframePictures::Draw(const QTE_WirePictureInputs& inputs,
                                 const std::function<QTE_WireCounts()>& draw, QTE_WireCounts& counts)
{
    m_bLastReused = false;
    // Without the calls of GL 3 (the entry points not loaded yet) the lines are drawn as always.
    if (!m_bEnabled || m_bUnavailable || !EntryPointsAvailable())
        return false;
    Key key;
    key.inputs = inputs;
    if (!CaptureState(key))
        return false;
    if (!Composite())
    {
        m_bUnavailable = true;
        return false;
    }
    for (Picture& picture : m_Pictures)
    {
        // A place not drawn into yet has an empty viewport, which no captured state has.
        if (picture.key != key)
            continue;
        picture.used = ++m_uClock;
        Put(picture);
        counts = picture.counts;
        m_bLastReused = true;
        return true;
    }

    const auto recent = std::find(m_Recent.begin(), m_Recent.end(), key);
    if (recent == m_Recent.end())
    {
        if (m_Recent.size() == MAX_PICTURES)
            m_Recent.erase(m_Recent.begin());
        m_Recent.push_back(key);
        return false;
    }
    m_Recent.erase(recent);

    // A new picture in a free place, or in place of the one left unused longest.
    if (m_Pictures.size() < MAX_PICTURES)
        m_Pictures.emplace_back();
    Picture& picture = *std::min_element(m_Pictures.begin(), m_Pictures.end(),
                                         [](const Picture& a, const Picture& b) { return a.used < b.used; });
    if (!Record(picture, key, draw))
    {
        QTE_Printf("No framebuffer holds the wireframe pictures; 2D views draw every line each frame");
        for (Picture& each : m_Pictures)
            Delete(each);
        m_Pictures.clear();
        DeleteCanvas();
        m_bUnavailable = true;
        return false;
    }
    picture.key = key;
    picture.used = ++m_uClock;
    Put(picture);
    counts = picture.counts;
    return true;
}
