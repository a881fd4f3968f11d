/*
 * Helpers for tests that run the program's built plug-ins. InstallBuilt copies plugins/<name>.so
 * from QTE_PROGRAM_DIR into the test's program folder through CopyIntoPlugins. LoadBuilt then
 * loads that copy and finds a serializer by its identity through Adapter. Brushes and FindEntity
 * walk a document's object and entity lists. The Expect helpers compare two documents: brushes are
 * paired by their list position, with bounds checked to a given tolerance and texture fields to
 * 1e-4.
 */
#include "tests/plugin_host/BuiltPluginFixture.h"
#include "BuildPaths.h"

#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/MapFace.h"
#include "plugin_host/PluginLoader.h"
#include "plugin_host/SerializePlugin.h"

#include <cstring>
#include <string>

void BuiltPluginFixture::InstallBuilt(const char* name) const
{
    const std::string file = std::string(name) + ".so";
    CopyIntoPlugins(std::string(QTE_PROGRAM_DIR) + "/plugins/" + file, file);
}

QTE_Serializer* BuiltPluginFixture::LoadBuilt(const char* name, uint32_t uid)
{
    InstallBuilt(name);
    // The relative path matches where InstallBuilt put the copy. The load result is not checked; a
    // failed load shows up as a null serializer below.
    QTE_LoadPlugin(("plugins/" + std::string(name) + ".so").c_str());
    QTE_Serializer* serializer = Adapter(uid);
    // EXPECT rather than ASSERT, because gtest's ASSERT only works in void functions. Callers must
    // check for null themselves.
    EXPECT_NE(serializer, nullptr) << name << " has no serializer " << uid;
    return serializer;
}

std::vector<QTE_BrushObject*> BuiltPluginFixture::Brushes(const QTE_Document& document)
{
    std::vector<QTE_BrushObject*> brushes;
    // Only objects classified as SO_BRUSH are cast, and list order is kept.
    for (QTE_SelectableObject* object : document.m_Objects)
        if (object->Classify() == SO_BRUSH)
            brushes.push_back(static_cast<QTE_BrushObject*>(object));
    return brushes;
}

QTE_Entity* BuiltPluginFixture::FindEntity(const QTE_Document& document, const char* className)
{
    // Exact, case-sensitive match; the first hit wins.
    for (QTE_Entity* entity : document.m_Entities)
        if (strcmp(entity->m_szClassName, className) == 0)
            return entity;
    return nullptr;
}

void BuiltPluginFixture::ExpectSameBounds(const QTE_BrushObject* a, const QTE_BrushObject* b, float tolerance)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(a->m_Bounds.mins[axis], b->m_Bounds.mins[axis], tolerance) << "axis " << axis;
        EXPECT_NEAR(a->m_Bounds.maxs[axis], b->m_Bounds.maxs[axis], tolerance) << "axis " << axis;
    }
}

void BuiltPluginFixture::ExpectNear(const Vector& a, const Vector& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

void BuiltPluginFixture::ExpectSameBrushes(const QTE_Document& before, const QTE_Document& after,
                                           float boundsTolerance)
{
    const std::vector<QTE_BrushObject*> a = Brushes(before);
    const std::vector<QTE_BrushObject*> z = Brushes(after);
    // This ASSERT returns only from this helper, so brushes are never indexed past the shorter
    // list.
    ASSERT_EQ(z.size(), a.size());
    for (size_t b = 0; b < a.size(); ++b)
    {
        SCOPED_TRACE("brush " + std::to_string(b));
        ExpectSameBounds(a[b], z[b], boundsTolerance);
        // The face counts must match before the second brush's faces are indexed using the first
        // brush's count.
        ASSERT_EQ(z[b]->m_Faces.count, a[b]->m_Faces.count);
        for (uint32_t f = 0; f < a[b]->m_Faces.count; ++f)
        {
            SCOPED_TRACE("face " + std::to_string(f));
            const qte_face_texinfo_s& first = a[b]->m_Faces[f]->m_TexInfo;
            const qte_face_texinfo_s& second = z[b]->m_Faces[f]->m_TexInfo;
            EXPECT_STREQ(second.name, first.name);
            // Texture fields use a fixed 1e-4 tolerance, separate from boundsTolerance.
            ExpectNear(second.uAxis, first.uAxis, 1e-4f);
            ExpectNear(second.vAxis, first.vAxis, 1e-4f);
            EXPECT_NEAR(second.uShift, first.uShift, 1e-4f);
            EXPECT_NEAR(second.vShift, first.vShift, 1e-4f);
            EXPECT_NEAR(second.uScale, first.uScale, 1e-4f);
            EXPECT_NEAR(second.vScale, first.vScale, 1e-4f);
            EXPECT_NEAR(second.rotation, first.rotation, 1e-4f);
        }
    }
}
