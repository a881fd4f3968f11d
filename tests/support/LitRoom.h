#pragma once

#include "core/Matrix4.h"
#include "core/common/Vector.h"

class MapDocumentFixture;
class QTE_BrushObject;
class QTE_Document;
class QTE_Entity;

// What the light preview's frame tests light: a white floor 1024 units square with its top at z 0, a
// pillar 32 units square and 96 high on its centre, and a "light" entity 96 units beside the pillar,
// 48 above the floor, with _light "255 255 255 200". The faces show a white image of the fixture's
// missing-texture record, made in the current context; the active document query answers the document
// meanwhile.
class LitRoom
{
public:
    static const Vector LIGHT_ORIGIN;
    // A floor point straight below the light, and one in the pillar's shadow.
    static const Vector UNDER_LIGHT;
    static const Vector IN_SHADOW;

    LitRoom(MapDocumentFixture& fixture, QTE_Document* document);
    ~LitRoom();
    LitRoom(const LitRoom&) = delete;
    LitRoom& operator=(const LitRoom&) = delete;

    // Another light at the point with the _light text, linked into the cull tree.
    static QTE_Entity* AddLight(QTE_Document* document, const Vector& origin, const char* lightKey);

    QTE_Document* document;
    QTE_BrushObject* pillar;
    QTE_Entity* light;

private:
    unsigned int m_uWhiteTexture = 0;
};

// The pixel (x from the left, y from the bottom) at which the matrices show the world point in a view
// of that size.
void WindowPixel(const Matrix4& clip, int width, int height, const Vector& world, int& x, int& y);
