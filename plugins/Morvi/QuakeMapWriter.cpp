#include "plugins/Morvi/QuakeMapWriter.h"

#include "core/common/CLocaleNumbers.h"
#include "plugins/Morvi/QuakeTexture.h"
#include "plugins/mapframe/MapEntityWriter.h"

namespace
{
// The rotation comes from the V axis (the stored rotation is not used), measured in the plane of the
// face's base axes so that walls read back as they were written. Single precision, so that the axes of
// the base table give whole right angles.
void QuakeMapWriteFace(std::string& out, const ExchangeFace& face)
{
    const Vector* p = MapFaceLinePoints(face, "QuakeMapWriteFace");
    if (!p)
        return;
    const ExchangeTextureBlock& t = face.texture;
    Vector normal;
    float distance = 0;
    QuakePlaneFromPoints(p[0], p[1], p[2], &normal, &distance);
    float rotation = QuakeRotationFromAxis(normal, t.vAxis);
    // ( x y z ) ( x y z ) ( x y z ) name  xoffset yoffset rotation xscale yscale
    MapAppendFacePoints(out, p);
    MapAppendField(out, t.texture);
    out += "  ";
    QTE_AppendFixedListC(out, {t.uShift, t.vShift, rotation, t.uScale, t.vScale});
    out += '\n';
}

// A brush of the world, with its "// Brush" comment numbered from 1.
void QuakeMapWriteBrush(std::string& out, const MapExportCopies& copies, const ExchangeBrush& brush,
                        int* counter)
{
    MapWriteWorldBrush(out, copies, brush, counter, QuakeMapWriteFace);
}

// The worldspawn's own pairs, none added, and the brushes of no entity.
void QuakeMapWriteWorldspawn(std::string& out, const MapExportCopies& copies, int32_t worldspawn)
{
    out += "{\n";
    if (worldspawn >= 0)
    {
        const ExchangeEntity& entity = copies.entities[static_cast<size_t>(worldspawn)];
        for (int32_t p = 0; entity.pairs && p < entity.pairCount; ++p)
            MapAppendPair(out, entity.pairs[p]);
    }
    else
    {
        out += "\"classname\" \"worldspawn\"\n";
    }
    int counter = 0;
    for (const ExchangeBrush& brush : copies.brushes)
        if (brush.entity == -1)
            QuakeMapWriteBrush(out, copies, brush, &counter);
    out += "}\n";
}
} // namespace

std::string QuakeMapWriteFile(const MapExportCopies& copies, void*)
{
    std::string out;
    int32_t worldspawn = MapFindWorldspawn(copies);
    QuakeMapWriteWorldspawn(out, copies, worldspawn);
    MapWriteEntities(out, copies, worldspawn, QuakeMapWriteFace);
    return out;
}
