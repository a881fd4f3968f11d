#include "document/TerrainConversion.h"

#include "core/ConsoleOutput.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/MapFace.h"
#include "document/ReplaceAction.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Below these a triangle seen from above, or a prism's height, is taken for none.
constexpr float SMALLEST_AREA = 1e-3f;
constexpr float SMALLEST_HEIGHT = 1e-3f;

// The points in order, each one equal to the one before it (or, for the last, to the first) left out.
std::vector<Vector> DistinctCorners(std::initializer_list<Vector> points)
{
    std::vector<Vector> corners;
    for (const Vector& point : points)
        if (corners.empty() || !(corners.back() == point))
            corners.push_back(point);
    while (corners.size() > 1 && corners.back() == corners.front())
        corners.pop_back();
    return corners;
}

void AddPrismFace(QTE_BrushObject* brush, QTE_DocTexture* texture, std::initializer_list<Vector> points,
                  bool inOrder)
{
    const std::vector<Vector> vertices = DistinctCorners(points);
    // A side whose edge lies on the base is a triangle; one of no area would give no plane.
    if (vertices.size() < 3)
        return;
    auto* face = new QTE_MapFace(static_cast<int>(vertices.size()), texture, brush);
    face->SetVertices(vertices.data(), inOrder);
    face->UpdateTexCoords();
    brush->AddFace(face);
}

// Twice the area of the triangle seen from above; positive when its corners turn clockwise there.
float ClockwiseArea(const Vector& p0, const Vector& p1, const Vector& p2)
{
    return (p2.x - p0.x) * (p1.y - p0.y) - (p1.x - p0.x) * (p2.y - p0.y);
}

bool HoldsVolume(const Vector& p0, const Vector& p1, const Vector& p2, float z0)
{
    return std::fabs(ClockwiseArea(p0, p1, p2)) > SMALLEST_AREA &&
           std::max({p0.z, p1.z, p2.z}) - z0 > SMALLEST_HEIGHT;
}

std::unique_ptr<QTE_BrushObject> Prism(const Vector& p0, const Vector& p1, const Vector& p2, float z0,
                                       QTE_DocTexture* texture)
{
    const Vector q0(p0.x, p0.y, z0);
    const Vector q1(p1.x, p1.y, z0);
    const Vector q2(p2.x, p2.y, z0);
    auto brush = std::make_unique<QTE_BrushObject>();

    const Vector top[3] = {p0, p1, p2};
    auto* topFace = new QTE_MapFace(3, texture, brush.get());
    topFace->SetVertices(top, true);
    topFace->m_TexInfo.uAxis = Vector(1.0f, 0.0f, 0.0f);
    topFace->m_TexInfo.vAxis = Vector(0.0f, -1.0f, 0.0f);
    topFace->m_TexInfo.uScale = 1.0f;
    topFace->m_TexInfo.vScale = 1.0f;
    topFace->UpdateTexCoords();
    brush->AddFace(topFace);
    AddPrismFace(brush.get(), texture, {q0, q1, q2}, false);
    AddPrismFace(brush.get(), texture, {p0, p1, q1, q0}, false);
    AddPrismFace(brush.get(), texture, {p0, p2, q2, q0}, true);
    AddPrismFace(brush.get(), texture, {p1, p2, q2, q1}, false);

    brush->CalcBounds();
    // Clipping, picking and saving read the planes: they follow the vertices.
    brush->CalcPlanes();
    // The base and the sides take the projection of their own planes: a compiler refuses a face
    // without texture axes.
    for (QTE_MapFace* face : brush->m_Faces)
        if (face != topFace)
            face->ProjectTextureFromPlane();
    return brush;
}

// The prism over the triangle, its corners taken clockwise seen from above as the faces' orders
// expect; a surface whose corners run the other way gives the same solid.
std::unique_ptr<QTE_BrushObject> PrismOutward(const Vector& p0, const Vector& p1, const Vector& p2, float z0,
                                              QTE_DocTexture* texture)
{
    if (ClockwiseArea(p0, p1, p2) < 0.0f)
        return Prism(p0, p2, p1, z0, texture);
    return Prism(p0, p1, p2, z0, texture);
}

// Calls visit(p0, p1, p2, cell) for each cell's two triangles, in the prisms' order; cells are numbered
// row by row.
template <typename Visit> void ForEachTriangle(const QTE_TerrainGrid& grid, Visit visit)
{
    const int n = grid.resolution;
    const std::vector<Vector>& v = grid.vertices;
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < n; ++j)
        {
            const int a = i * (n + 1) + j;
            const int b = a + 1;
            const int d = (i + 1) * (n + 1) + j;
            const int c = d + 1;
            visit(v[a], v[b], v[c], i * n + j);
            visit(v[c], v[d], v[a], i * n + j);
        }
    }
}

// The surface's grid and the height the prisms stand on, or the reason there are none.
std::string ReadSurface(const QTE_TerrainFace& face, QTE_TerrainGrid& grid, float& z0)
{
    const QTE_TerrainBrush* terrain = face.m_pOwner;
    if (!terrain || !terrain->m_pDocument)
        return "Грань не принадлежит ландшафту карты.";
    if (!terrain->m_pDocument->m_pCurrentTexture)
        return "Не выбрана текущая текстура: брашам нечем покрыться. Выберите текстуру и повторите.";
    const QTE_TerrainFace* surface = QTE_TerrainSurface(*terrain);
    if (!surface)
        return "У ландшафта нет грани, обращённой вверх: браши не повторили бы его форму.";
    if (!QTE_ReadTerrainGrid(*surface, grid))
        return "Сетка ландшафта повреждена.";
    z0 = QTE_TerrainBaseHeight(grid, terrain->m_Bounds.mins.z);
    bool volume = false;
    ForEachTriangle(grid, [&](const Vector& p0, const Vector& p1, const Vector& p2, int)
                    { volume = volume || HoldsVolume(p0, p1, p2, z0); });
    if (!volume)
        return "Ландшафт лежит на своём основании: у брашей не было бы объёма.";
    return {};
}

// The prisms, and for each the number of the cell it stands on.
std::vector<std::unique_ptr<QTE_BrushObject>> BuildPrisms(const QTE_TerrainGrid& grid, float z0,
                                                          QTE_DocTexture* texture, std::vector<int>& cells)
{
    std::vector<std::unique_ptr<QTE_BrushObject>> prisms;
    ForEachTriangle(grid,
                    [&](const Vector& p0, const Vector& p1, const Vector& p2, int cell)
                    {
                        if (!HoldsVolume(p0, p1, p2, z0))
                            return;
                        prisms.push_back(PrismOutward(p0, p1, p2, z0, texture));
                        cells.push_back(cell);
                    });
    return prisms;
}
} // namespace

bool QTE_ReadTerrainGrid(const QTE_TerrainFace& face, QTE_TerrainGrid& grid)
{
    if (!face.HasGrid())
    {
        // The grid of one cell is its corners, row by row.
        grid.resolution = 1;
        grid.vertices = {face.m_vCorners[0], face.m_vCorners[1], face.m_vCorners[3], face.m_vCorners[2]};
        return true;
    }
    const int n = face.m_iResolution;
    if (n < TERRAIN_MIN_RESOLUTION || face.m_GridVertices.count != static_cast<uint32_t>((n + 1) * (n + 1)))
    {
        QTE_Printf("QTE_ReadTerrainGrid(): сетка ландшафта повреждена\n");
        return false;
    }
    grid.resolution = n;
    grid.vertices.assign(face.m_GridVertices.begin(), face.m_GridVertices.end());
    return true;
}

float QTE_TerrainBaseHeight(const QTE_TerrainGrid& grid, float floorZ)
{
    float z0 = floorZ;
    for (const Vector& v : grid.vertices)
        z0 = std::min(z0, v.z);
    return z0;
}

std::vector<std::unique_ptr<QTE_BrushObject>> QTE_BuildTerrainPrisms(const QTE_TerrainGrid& grid, float z0,
                                                                     QTE_DocTexture* texture)
{
    std::vector<int> cells;
    return BuildPrisms(grid, z0, texture, cells);
}

QTE_TerrainFace* QTE_TerrainSurface(const QTE_TerrainBrush& terrain)
{
    QTE_TerrainFace* surface = nullptr;
    for (QTE_TerrainFace* face : terrain.m_pFaces)
    {
        if (!face || !face->FacesUp())
            continue;
        if (!surface || (face->HasGrid() && !surface->HasGrid()) ||
            (face->HasGrid() == surface->HasGrid() && face->m_vNormal.z > surface->m_vNormal.z))
            surface = face;
    }
    return surface;
}

std::string QTE_TerrainConversionProblem(const QTE_TerrainFace& face)
{
    QTE_TerrainGrid grid;
    float z0 = 0.0f;
    return ReadSurface(face, grid, z0);
}

bool QTE_ConvertTerrainToBrushes(QTE_TerrainFace* face)
{
    QTE_TerrainGrid grid;
    float z0 = 0.0f;
    const std::string problem = ReadSurface(*face, grid, z0);
    if (!problem.empty())
    {
        QTE_Printf("QTE_ConvertTerrainToBrushes(): %s\n", problem.c_str());
        return false;
    }
    QTE_TerrainBrush* terrain = face->m_pOwner;
    QTE_Document* document = terrain->m_pDocument;
    std::vector<int> cells;
    std::vector<std::unique_ptr<QTE_BrushObject>> prisms =
        BuildPrisms(grid, z0, document->m_pCurrentTexture, cells);

    auto action = std::make_unique<QTE_ReplaceAction>("Преобразование ландшафта");
    action->RecordRemoval(terrain);
    // Deletes the face too.
    document->RemoveObject(terrain);
    // Only the list: the marks stay as they are.
    document->m_Selection.clear();
    std::vector<QTE_BrushObject*> added;
    for (std::unique_ptr<QTE_BrushObject>& prism : prisms)
    {
        added.push_back(prism.release());
        document->AddObject(added.back());
    }
    // Each cell's second prism is listed before its first.
    for (size_t k = 0; k < added.size(); ++k)
    {
        const bool pair = k + 1 < added.size() && cells[k + 1] == cells[k];
        if (pair)
            document->m_Selection.push_back(added[k + 1]);
        document->m_Selection.push_back(added[k]);
        k += pair;
    }
    document->MergeSelectionToGroup();
    // The group first, so that the brushes redone after it join it.
    if (!added.empty())
        action->RecordNewGroup(added.front()->m_pParentGroup);
    for (QTE_BrushObject* brush : added)
        action->RecordAddition(brush);
    QTE_ReplaceAction::Push(std::move(action), document);
    return true;
}
