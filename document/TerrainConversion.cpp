#include "document/TerrainConversion.h"

#include "core/ConsoleOutput.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/MapFace.h"
#include "document/ReplaceAction.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
void AddPrismFace(QTE_BrushObject* brush, QTE_DocTexture* texture, std::initializer_list<Vector> points,
                  bool inOrder)
{
    const std::vector<Vector> vertices(points);
    auto* face = new QTE_MapFace(static_cast<int>(vertices.size()), texture, brush);
    face->SetVertices(vertices.data(), inOrder);
    face->UpdateTexCoords();
    brush->AddFace(face);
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
    std::vector<std::unique_ptr<QTE_BrushObject>> prisms;
    const int n = grid.resolution;
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < n; ++j)
        {
            const int a = i * (n + 1) + j;
            const int b = a + 1;
            const int d = (i + 1) * (n + 1) + j;
            const int c = d + 1;
            const std::vector<Vector>& v = grid.vertices;
            prisms.push_back(Prism(v[a], v[b], v[c], z0, texture));
            prisms.push_back(Prism(v[c], v[d], v[a], z0, texture));
        }
    }
    return prisms;
}

bool QTE_ConvertTerrainToBrushes(QTE_TerrainFace* face)
{
    QTE_TerrainBrush* terrain = face->m_pOwner;
    QTE_Document* document = terrain ? terrain->m_pDocument : nullptr;
    QTE_TerrainGrid grid;
    if (!document || !document->m_pCurrentTexture || !QTE_ReadTerrainGrid(*face, grid))
        return false;
    const float z0 = QTE_TerrainBaseHeight(grid, terrain->m_Bounds.mins.z);
    std::vector<std::unique_ptr<QTE_BrushObject>> prisms =
        QTE_BuildTerrainPrisms(grid, z0, document->m_pCurrentTexture);

    auto action = std::make_unique<QTE_ReplaceAction>("Преобразование ландшафта");
    action->RecordRemoval(terrain);
    // Deletes the face too.
    document->RemoveObject(terrain);
    // Only the list: the marks stay as they are.
    document->m_Selection.clear();
    std::vector<QTE_BrushObject*> added;
    for (size_t k = 0; k + 1 < prisms.size(); k += 2)
    {
        QTE_BrushObject* first = prisms[k].release();
        QTE_BrushObject* second = prisms[k + 1].release();
        document->AddObject(first);
        document->AddObject(second);
        document->m_Selection.push_back(second);
        document->m_Selection.push_back(first);
        added.push_back(first);
        added.push_back(second);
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
