#include "plugins/Morvi/QuakeMapReader.h"

#include "engine/Tokenizer.h"
#include "plugins/Morvi/QuakeTexture.h"
#include "plugins/mapframe/MapImportArrays.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/mapframe/MapTextReader.h"

#include <strings.h>

namespace
{
// The Quake dialect: faces carry an offset, a rotation and two scales from which the axes are derived;
// Quake 3 patches are read over; keys and values are taken as they stand.
class QuakeMapReader : public MapTextReader
{
public:
    using MapTextReader::MapTextReader;

private:
    // ( x y z ) ( x y z ) ( x y z ) texture xoffset yoffset rotation xscale yscale
    bool ReadFace(ExchangeFace* face) override
    {
        ExchangeTextureBlock& texture = face->texture;
        float offset[2] = {};
        if (!ReadPlanePoints(face))
            return false;
        QuakePlaneFromPoints(face->planePoints[0], face->planePoints[1], face->planePoints[2], &face->normal,
                             &face->distance);
        float scale[2] = {};
        if (!ReadName(texture.texture) || !ReadNumber(&offset[0]) || !ReadNumber(&offset[1]) ||
            !ReadNumber(&texture.rotation) || !ReadNumber(&scale[0]) || !ReadNumber(&scale[1]))
            return false;
        float u[4];
        float v[4];
        QuakeTextureVecs(face->normal, offset, texture.rotation, scale, u, v);
        texture.uScale = scale[0];
        texture.vScale = scale[1];
        for (int i = 0; i < 3; ++i)
        {
            texture.uAxis[i] = u[i];
            texture.vAxis[i] = v[i];
        }
        texture.uShift = u[3];
        texture.vShift = v[3];
        return true;
    }

    void ReportSyntaxError(char expected, char received) override
    {
        PluginPrintf("LoadMap(): строка %d ожидалось %c, получено %c!\n", m_tokenizer.CurrentLine(), expected,
                     received);
    }

    // A brush whose body is "patchDef2": the patch's block is read over, braces counted, and then the
    // brush's own "}". The end of the file inside it fails the parse like any other end inside an entity.
    bool ReadOtherBrushBody(bool* read) override
    {
        const char* token = NextToken();
        if (!token || strcasecmp(token, "patchDef2") != 0)
        {
            if (token)
                StepBack();
            return false;
        }
        PluginPrintf("Skipping patchdef");
        *read = false;
        int depth = 0;
        do
        {
            token = NextToken();
            if (!token)
                return true;
            if (IsMark(token, '{'))
                ++depth;
            else if (IsMark(token, '}'))
                --depth;
        } while (depth != 0);
        *read = NextToken() != nullptr;
        return true;
    }
};

bool Walk(Tokenizer& tokenizer, MapImportArrays& arrays, MapImportCuts& cuts, int)
{
    QuakeMapReader reader(tokenizer, arrays, cuts);
    while (reader.ParseEntity())
    {
    }
    return !reader.Failed();
}
} // namespace

bool QuakeMapLoad(const char* path, MapImportArrays& arrays)
{
    return MapTextLoad(path, arrays, Walk);
}
