#pragma once

#include "core/common/Vector.h"
#include "tests/plugin_host/LoaderFixture.h"

#include <cstdint>
#include <vector>

class QTE_BrushObject;
class QTE_Document;
class QTE_Entity;
class QTE_Serializer;

// The program's own plug-ins as the editor loads them: copied from the built program folder's plugins/
// into the test's program folder and loaded by the loader, with maps going through their serializers
// into and out of documents.
class BuiltPluginFixture : public LoaderFixture
{
protected:
    // Copies plugins/<name>.so of the built program into the current program folder.
    void InstallBuilt(const char* name) const;
    // Installs and loads the plug-in; the first serializer of the identity (a gtest failure when none).
    QTE_Serializer* LoadBuilt(const char* name, uint32_t uid);

    // The document's brushes in list order.
    static std::vector<QTE_BrushObject*> Brushes(const QTE_Document& document);
    // The first entity of the class, or null.
    static QTE_Entity* FindEntity(const QTE_Document& document, const char* className);
    // Equal points within the tolerance.
    static void ExpectNear(const Vector& a, const Vector& b, float tolerance);
    // Equal bounds of two brushes within the tolerance.
    static void ExpectSameBounds(const QTE_BrushObject* a, const QTE_BrushObject* b, float tolerance);
    // The same brushes in list order: bounds within the tolerance, and face by face the texture name and
    // its axes, shifts, scales and rotation within 1e-4.
    static void ExpectSameBrushes(const QTE_Document& before, const QTE_Document& after,
                                  float boundsTolerance);
};
