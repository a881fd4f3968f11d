#pragma once

#include "document/SelectableObject.h"

#include <vector>

// A level object with a given box that records what was asked of it.
class BoxObject : public QTE_SelectableObject
{
public:
    int m_iKind = SO_BRUSH;
    int m_iDrawn = 0;
    // The render slots called, by name, in call order.
    std::vector<const char*> m_Calls;
    std::vector<Vector> m_OldCentres;

    BoxObject(const Vector& mins, const Vector& maxs) { m_Bounds = {3, mins, maxs}; }
    // A cube of the given half edge around centre.
    static BoxObject Cube(const Vector& centre, float half)
    {
        return BoxObject(centre - Vector(half, half, half), centre + Vector(half, half, half));
    }

    int Classify() override { return m_iKind; }
    int Role() override { return RO_LEVEL_OBJECT; }
    void DrawTextured() override { Record("textured"); }
    void DrawShape() override { Record("shape"); }
    void BBoxChanged(const Vector& oldCentre) override { m_OldCentres.push_back(oldCentre); }

private:
    void Record(const char* call)
    {
        ++m_iDrawn;
        m_Calls.push_back(call);
    }
};
