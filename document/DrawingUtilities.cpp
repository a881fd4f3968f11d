#include "engine/GLEntryPoints.h"

#include "document/DrawingUtilities.h"

#include "core/DevTextures.h"
#include "core/TextureImageAccess.h"
#include "document/DocumentViewport.h"
#include "document/FlatProjection.h"
#include "engine/PolygonOffsetScope.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace
{
struct BoxFace
{
    Vector normal;
    // Per vertex and axis: true for the maximum, false for the minimum.
    bool corners[4][3];
};

// Clockwise seen from outside.
const BoxFace BOX_FACES[6] = {
    {Vector(-1, 0, 0), {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}},
    {Vector(0, -1, 0), {{1, 0, 1}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}}},
    {Vector(0, 0, -1), {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}},
    {Vector(1, 0, 0), {{1, 1, 1}, {1, 1, 0}, {1, 0, 0}, {1, 0, 1}}},
    {Vector(0, 1, 0), {{0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}}},
    {Vector(0, 0, 1), {{1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}}},
};

// Not normalised: the faces it meets head-on come out brighter than white, and GL clamps them.
const Vector SHADING_LIGHT(1.0f, 1.0f, 0.7f);

constexpr int CIRCLE_POINTS = 128;
constexpr float CIRCLE_TURN = 6.28f;

// What the open box gathering holds: the edges of outlines given under one texturing and stippling, in
// the order they were given, with each vertex's colour.
struct Gathered
{
    bool textured = false;
    bool stippled = false;
    std::vector<Vector> vertices;
    std::vector<Vector> colours;
    // Where the edges of each outline end in the vertices.
    std::vector<size_t> ends;
    // The edges a view along one world axis draws, kept so each frame reuses the memory.
    std::vector<Vector> shownVertices;
    std::vector<Vector> shownColours;
};
Gathered* g_gathered = nullptr;

// The gathering takes the edges when one is open, drawing what it held first when that was given under
// other state.
bool Gather(const Vector* vertices, const Vector* colours, int count)
{
    if (!g_gathered)
        return false;
    const bool textured = glIsEnabled(GL_TEXTURE_2D);
    const bool stippled = glIsEnabled(GL_LINE_STIPPLE);
    Gathered& gathered = *g_gathered;
    if (!gathered.vertices.empty() && (gathered.textured != textured || gathered.stippled != stippled))
        QTE_DrawGatheredBoxes();
    gathered.textured = textured;
    gathered.stippled = stippled;
    gathered.vertices.insert(gathered.vertices.end(), vertices, vertices + count);
    gathered.colours.insert(gathered.colours.end(), colours, colours + count);
    gathered.ends.push_back(gathered.vertices.size());
    return true;
}

// The view drawn now when it looks along a world axis and the outlines' fragments replace what they
// cover (no blending, smoothing or logic operation).
std::optional<QTE_FlatProjection> FlatViewOfOutlines()
{
    for (GLenum capability : {GL_BLEND, GL_COLOR_LOGIC_OP, GL_LINE_SMOOTH})
    {
        if (glIsEnabled(capability))
            return std::nullopt;
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        if (const std::optional<QTE_FlatProjection> view = QTE_CurrentFlatProjection(axis))
            return view;
    }
    return std::nullopt;
}

// Of the edges of one outline in one colour, those a view along a world axis shows: an edge along the
// depth lands on a single point, where a line draws nothing, and of edges on one screen segment at even
// depths the nearest (the first of equals) leaves every pixel and depth as all of them do, the others
// losing to it wherever they would have drawn.
void AppendShownEdges(const Vector* vertices, const Vector* colours, size_t count,
                      const QTE_FlatProjection& view, std::vector<Vector>& shownVertices,
                      std::vector<Vector>& shownColours)
{
    // An odd vertex pairs with the next outline's first: all go down as given.
    if (count % 2 != 0)
    {
        shownVertices.insert(shownVertices.end(), vertices, vertices + count);
        shownColours.insert(shownColours.end(), colours, colours + count);
        return;
    }
    const int depth = view.depthAxis;
    const int u = (depth + 1) % 3;
    const int w = (depth + 2) % 3;
    const auto oneColour = [&]
    { return std::all_of(colours, colours + count, [&](const Vector& c) { return c == colours[0]; }); };
    const auto onScreen = [&](size_t edge, int axis, size_t end) { return vertices[edge * 2 + end][axis]; };
    const auto sameSegment = [&](size_t a, size_t b)
    {
        for (size_t end = 0; end < 2; ++end)
        {
            if (onScreen(a, u, end) != onScreen(b, u, end) || onScreen(a, w, end) != onScreen(b, w, end))
                return false;
        }
        return true;
    };
    const auto evenDepth = [&](size_t edge) { return onScreen(edge, depth, 0) == onScreen(edge, depth, 1); };
    // Whether edge a leaves nothing for edge b to draw.
    const auto hides = [&](size_t a, size_t b)
    {
        const float da = onScreen(a, depth, 0);
        const float db = onScreen(b, depth, 0);
        return da == db ? a < b : (view.depthScale > 0 ? da < db : da > db);
    };
    const size_t edges = count / 2;
    const bool single = oneColour();
    for (size_t edge = 0; edge < edges; ++edge)
    {
        const bool point =
            onScreen(edge, u, 0) == onScreen(edge, u, 1) && onScreen(edge, w, 0) == onScreen(edge, w, 1);
        bool hidden = point;
        for (size_t other = 0; single && !hidden && evenDepth(edge) && other < edges; ++other)
            hidden = other != edge && evenDepth(other) && sameSegment(other, edge) && hides(other, edge);
        if (hidden)
            continue;
        shownVertices.insert(shownVertices.end(), vertices + edge * 2, vertices + edge * 2 + 2);
        shownColours.insert(shownColours.end(), colours + edge * 2, colours + edge * 2 + 2);
    }
}

void DrawBoxFaces(const Vector& mins, const Vector& maxs, const Vector* color)
{
    // Gathered outlines given before go down first.
    QTE_DrawGatheredBoxes();
    glBegin(GL_QUADS);
    for (const BoxFace& face : BOX_FACES)
    {
        if (color)
        {
            const Vector shaded = *color * (std::clamp(SHADING_LIGHT.Dot(face.normal), 0.0f, 1.0f) + 0.5f);
            glColor3f(shaded.x, shaded.y, shaded.z);
        }
        for (const auto& corner : face.corners)
            glVertex3f(corner[0] ? maxs.x : mins.x, corner[1] ? maxs.y : mins.y, corner[2] ? maxs.z : mins.z);
    }
    glEnd();
}

void DrawVertexArray(GLenum mode, const Vector* vertices, int count)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glDrawArrays(mode, 0, count);
    glDisableClientState(GL_VERTEX_ARRAY);
}
} // namespace

std::array<Vector, 24> BuildBoxEdges(const Vector& a, const Vector& b)
{
    return {
        Vector(a.x, a.y, a.z), Vector(b.x, a.y, a.z), Vector(b.x, a.y, a.z), Vector(b.x, b.y, a.z),
        Vector(b.x, b.y, a.z), Vector(a.x, b.y, a.z), Vector(a.x, b.y, a.z), Vector(a.x, a.y, a.z),
        Vector(a.x, a.y, b.z), Vector(b.x, a.y, b.z), Vector(b.x, a.y, b.z), Vector(b.x, b.y, b.z),
        Vector(b.x, b.y, b.z), Vector(a.x, b.y, b.z), Vector(a.x, b.y, b.z), Vector(a.x, a.y, b.z),
        Vector(a.x, a.y, a.z), Vector(a.x, a.y, b.z), Vector(b.x, a.y, a.z), Vector(b.x, a.y, b.z),
        Vector(b.x, b.y, a.z), Vector(b.x, b.y, b.z), Vector(a.x, b.y, a.z), Vector(a.x, b.y, b.z),
    };
}

std::array<Vector, 4> BuildCentreCross(const Vector& centre, float arm, int axisX, int axisY)
{
    std::array<Vector, 4> ends = {centre, centre, centre, centre};
    ends[0][axisX] -= arm;
    ends[0][axisY] -= arm;
    ends[1][axisX] += arm;
    ends[1][axisY] += arm;
    ends[2][axisX] -= arm;
    ends[2][axisY] += arm;
    ends[3][axisX] += arm;
    ends[3][axisY] -= arm;
    return ends;
}

std::array<Vector, 24> BuildBoxQuads(const BBox& box)
{
    const Vector& m = box.mins;
    const Vector& M = box.maxs;
    return {
        Vector(m.x, m.y, m.z), Vector(M.x, m.y, m.z), Vector(M.x, M.y, m.z), Vector(m.x, M.y, m.z),
        Vector(m.x, M.y, M.z), Vector(M.x, M.y, M.z), Vector(M.x, m.y, M.z), Vector(m.x, m.y, M.z),
        Vector(m.x, M.y, M.z), Vector(m.x, M.y, m.z), Vector(m.x, m.y, m.z), Vector(m.x, m.y, M.z),
        Vector(M.x, m.y, M.z), Vector(M.x, m.y, m.z), Vector(M.x, M.y, m.z), Vector(M.x, M.y, M.z),
        Vector(m.x, m.y, m.z), Vector(m.x, m.y, M.z), Vector(M.x, m.y, M.z), Vector(M.x, m.y, m.z),
        Vector(M.x, M.y, m.z), Vector(M.x, M.y, M.z), Vector(m.x, M.y, M.z), Vector(m.x, M.y, m.z),
    };
}

void DrawShadedBox(const Vector& mins, const Vector& maxs, const Vector& color)
{
    DrawBoxFaces(mins, maxs, &color);
}

void DrawSolidBox(const Vector& mins, const Vector& maxs)
{
    DrawBoxFaces(mins, maxs, nullptr);
}

void DrawBoxOutline(const Vector& mins, const Vector& maxs, const Vector& color)
{
    glColor3f(color.x, color.y, color.z);
    const std::array<Vector, 24> edges = BuildBoxEdges(mins, maxs);
    std::array<Vector, 24> colours;
    colours.fill(color);
    if (Gather(edges.data(), colours.data(), static_cast<int>(edges.size())))
        return;
    // Only an outline drawn alone draws under the offset: a gathered one goes down later, as lines,
    // which a fill offset does not move.
    const QTE_PolygonOffsetScope offset;
    glPolygonOffset(-11.0f, -11.0f);
    glEnable(GL_POLYGON_OFFSET_FILL);
    DrawVertexArray(GL_LINES, edges.data(), static_cast<int>(edges.size()));
}

QTE_BoxGathering::QTE_BoxGathering() : m_bGathering(g_gathered == nullptr)
{
    if (m_bGathering)
        g_gathered = new Gathered;
}

QTE_BoxGathering::~QTE_BoxGathering()
{
    if (!m_bGathering)
        return;
    QTE_DrawGatheredBoxes();
    delete g_gathered;
    g_gathered = nullptr;
}

void QTE_DrawGatheredBoxes()
{
    if (!g_gathered || g_gathered->vertices.empty())
        return;
    Gathered& gathered = *g_gathered;
    // Drawn under the texturing and stippling the boxes were given under; those come back after.
    const bool textured = glIsEnabled(GL_TEXTURE_2D);
    const bool stippled = glIsEnabled(GL_LINE_STIPPLE);
    const auto set = [](GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); };
    set(GL_TEXTURE_2D, gathered.textured);
    set(GL_LINE_STIPPLE, gathered.stippled);
    // Each edge takes its colour as it is, as a current colour would be given: interpolating equal
    // colours can come out a step lower.
    GLint shadeModel = GL_SMOOTH;
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    glShadeModel(GL_FLAT);
    // Under stippling every edge draws its own dashes; otherwise a view along a world axis draws each
    // outline's edges that show.
    const std::optional<QTE_FlatProjection> view = gathered.stippled ? std::nullopt : FlatViewOfOutlines();
    const std::vector<Vector>* vertices = &gathered.vertices;
    const std::vector<Vector>* colours = &gathered.colours;
    if (view)
    {
        gathered.shownVertices.clear();
        gathered.shownColours.clear();
        for (size_t start = 0; const size_t end : gathered.ends)
        {
            AppendShownEdges(gathered.vertices.data() + start, gathered.colours.data() + start, end - start,
                             *view, gathered.shownVertices, gathered.shownColours);
            start = end;
        }
        vertices = &gathered.shownVertices;
        colours = &gathered.shownColours;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices->data());
    glColorPointer(3, GL_FLOAT, 0, colours->data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices->size()));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glShadeModel(static_cast<GLenum>(shadeModel));
    set(GL_TEXTURE_2D, textured);
    set(GL_LINE_STIPPLE, stippled);
    // The colour array leaves the current colour undefined: the last outline's, as drawing it alone would.
    const Vector& last = gathered.colours.back();
    glColor3f(last.x, last.y, last.z);
    gathered.vertices.clear();
    gathered.colours.clear();
    gathered.ends.clear();
}

void DrawBoxOutlineStippled(const Vector& mins, const Vector& maxs, const Vector& color)
{
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x00FF);
    DrawBoxOutline(mins, maxs, color);
    glDisable(GL_LINE_STIPPLE);
}

void DrawBoxQuads(const Vector& mins, const Vector& maxs)
{
    const std::array<Vector, 24> quads = BuildBoxQuads(BBox{3, mins, maxs});
    DrawVertexArray(GL_QUADS, quads.data(), static_cast<int>(quads.size()));
}

void DrawLine(const Vector& from, const Vector& to, const Vector& color)
{
    glColor3f(color.x, color.y, color.z);
    glBegin(GL_LINES);
    glVertex3f(from.x, from.y, from.z);
    glVertex3f(to.x, to.y, to.z);
    glEnd();
}

void DrawCircle(const Vector& centre, float radius, const Vector& color, int a, int b, int c)
{
    Vector points[CIRCLE_POINTS];
    for (int i = 0; i < CIRCLE_POINTS; ++i)
    {
        // The last point closes the circle on the first.
        const float t =
            i == CIRCLE_POINTS - 1 ? 0.0f : static_cast<float>(i) * CIRCLE_TURN / (CIRCLE_POINTS - 1);
        points[i][a] = centre[a] + radius * std::sin(t);
        points[i][b] = centre[b] + radius * std::cos(t);
        points[i][c] = centre[c];
    }
    glColor3f(color.x, color.y, color.z);
    DrawVertexArray(GL_LINE_STRIP, points, CIRCLE_POINTS);
}

void DrawBillboard(const Vector& position, const Vector& size, const QTE_DocumentViewport* viewport)
{
    if (!viewport)
        return;
    const Vector& right = viewport->GetViewVectors()[QTE_DocumentViewport::VIEW_RIGHT];
    const Vector& up = viewport->GetViewVectors()[QTE_DocumentViewport::VIEW_UP];
    const Vector across = right * (size.x * 0.5f / viewport->Zoom());
    const Vector upward = up * (size.y * 0.5f / viewport->Zoom());
    const Vector corners[4] = {position - upward + across, position + upward + across,
                               position + upward - across, position - upward - across};
    const float texCoords[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

    const PictavoImage* image = g_GenericCircleTexture ? QTE_TextureImage(g_GenericCircleTexture) : nullptr;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, image ? image->texture : 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_CULL_FACE);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i)
    {
        glTexCoord2f(texCoords[i][0], texCoords[i][1]);
        glVertex3f(corners[i].x, corners[i].y, corners[i].z);
    }
    glEnd();
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}
