#include "plugins/Morvi/QuakeMapWriter.h"

#include "core/common/CLocaleNumbers.h"
#include "plugins/Morvi/QuakeTexture.h"
#include "plugins/mapframe/MapEntityWriter.h"
#include "plugins/mapframe/MapTextOutput.h"

namespace
{
// The rotation comes from the V axis (the stored rotation is not used), measured in the plane of the
// face's base axes so that walls read back as they were written. Single precision, so that the axes of
// the base table give whole right angles.
void QuakeMapWriteFace(std::string& out, const ExchangeFace& face)
{
    MapFacePoints p;
    if (!MapFaceLinePoints(face, "QuakeMapWriteFace", &p))
        return;
    const ExchangeTextureBlock& t = face.texture;
    Vector normal;
    float distance = 0;
    QuakePlaneFromPoints(p.points[0].ToVector(), p.points[1].ToVector(), p.points[2].ToVector(), &normal,
                         &distance);
    float rotation = QuakeRotationFromAxis(normal, t.vAxis);
    // ( x y z ) ( x y z ) ( x y z ) name  xoffset yoffset rotation xscale yscale
    MapAppendFacePoints(out, p);
    MapAppendTextureName(out, t.texture);
    out += "  ";
    QTE_AppendFixedListC(out, {t.uShift, t.vShift, rotation, t.uScale, t.vScale});
    out += '\n';
}

// A brush of the world, with its "// Brush" comment numbered from 1.
void QuakeMapWriteBrush(MapTextOutput& out, const MapExportBlocks& records, const ExchangeBrush& brush,
                        int* counter)
{
    MapWriteWorldBrush(out, records, brush, counter, QuakeMapWriteFace);
}

// The worldspawn's own pairs, none added, and the brushes of no entity.
void QuakeMapWriteWorldspawn(MapTextOutput& out, const MapExportBlocks& records, int32_t worldspawn)
{
    out.Text() += "{\n";
    if (worldspawn >= 0)
    {
        const ExchangeEntity& entity = records.entities[static_cast<size_t>(worldspawn)];
        for (int32_t p = 0; entity.pairs && p < entity.pairCount; ++p)
            MapWritePair(out, entity.pairs[p]);
    }
    else
    {
        out.Text() += "\"classname\" \"worldspawn\"\n";
    }
    int counter = 0;
    for (const ExchangeBrush& brush : records.brushes)
        if (brush.entity == -1)
            QuakeMapWriteBrush(out, records, brush, &counter);
    out.Text() += "}\n";
}
} // namespace

void QuakeMapWriteFile(MapTextOutput& out, const MapExportBlocks& records, void*)
{
    int32_t worldspawn = MapFindWorldspawn(records);
    QuakeMapWriteWorldspawn(out, records, worldspawn);
    MapWriteEntities(out, records, worldspawn, QuakeMapWriteFace);
}
