/*
 * Applies one VMF side key to a face by comparing the key case-insensitively and parsing its value
 * with the C-locale scanner into the plane points or the texture fields. Only a short "plane" read
 * counts as a failure.
 */
#include "plugins/Kelbor/VmfSide.h"

#include "core/common/CLocaleNumbers.h"
#include "plugins/plugin_api/ExchangeRecords.h"

#include <strings.h>

bool VmfApplySideKey(ExchangeFace& face, const char* key, const char* value)
{
    ExchangeTextureBlock& texture = face.texture;
    Vector* p = face.planePoints;
    // The plane result is the only one returned: true only when all nine coordinates of the three
    // points were read.
    if (strcasecmp(key, "plane") == 0)
        return QTE_ScanC(value, "(%f %f %f) (%f %f %f) (%f %f %f)", &p[0].x, &p[0].y, &p[0].z, &p[1].x,
                         &p[1].y, &p[1].z, &p[2].x, &p[2].y, &p[2].z) == 9;
    if (strcasecmp(key, "material") == 0)
        QTE_ScanC(value, "%255s", texture.texture);
    else if (strcasecmp(key, "uaxis") == 0)
        QTE_ScanC(value, "[ %f %f %f %f] %f", &texture.uAxis[0], &texture.uAxis[1], &texture.uAxis[2],
                  &texture.uShift, &texture.uScale);
    else if (strcasecmp(key, "vaxis") == 0)
        QTE_ScanC(value, "[ %f %f %f %f] %f", &texture.vAxis[0], &texture.vAxis[1], &texture.vAxis[2],
                  &texture.vShift, &texture.vScale);
    else if (strcasecmp(key, "rotation") == 0)
        QTE_ScanC(value, "%f", &texture.rotation);
    else if (strcasecmp(key, "lightmapscale") == 0)
        QTE_ScanC(value, "%d", &texture.lightmapScale);
    // Texture keys and unknown keys all reach this line, so they succeed however much their scan
    // matched.
    return true;
}
