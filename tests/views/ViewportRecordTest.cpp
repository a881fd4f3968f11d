/*
 * Tests that a viewport's caption is the mode name plus a suffix for the render type. They also
 * check that the document's stat manager stores its four panes' views in one map-information
 * record and restores them into other panes. FourViewports hands the document each pane by index 0
 * to 3.
 */
#include "views/Viewport.h"

#include "document/Document.h"
#include "document/DocumentViews.h"
#include "document/StatManager.h"
#include "plugins/plugin_api/ExchangeRecords.h"

#include <gtest/gtest.h>

namespace
{
// The document window's four panes, as the document reaches them.
struct FourViewports : QTE_DocumentViews
{
    QTE_Viewport viewports[4];
    QTE_RecordedView* GetRecordedView(int index) override { return &viewports[index]; }
};
} // namespace

// Render types 8 and 0 add no suffix, leaving only the mode name. A new viewport starts with the
// 3D caption and the wireframe suffix.
TEST(ViewportRecord, CaptionIsModeNameAndRenderTypeSuffix)
{
    struct Case
    {
        int mode;
        int renderType;
        const char* caption;
    };
    const Case cases[] = {
        {0, 1, "3D/С Текстурированием"},
        {1, 5, "2D XY/Каркасная модель"},
        {2, 7, "2D XZ/Зоны колоизации"},
        {3, 3, "2D YZ/С Освещением"},
        {0, 8, "3D"},
        {1, 0, "2D XY"},
    };
    QTE_Viewport viewport;
    EXPECT_STREQ(viewport.m_szCaption, "3D/Каркасная модель");
    for (const Case& c : cases)
    {
        viewport.m_iRenderType = c.renderType;
        // The render type is set first because the caption is checked after SetViewMode, which
        // rebuilds it.
        viewport.SetViewMode(c.mode);
        EXPECT_STREQ(viewport.m_szCaption, c.caption);
    }
}

TEST(ViewportRecord, MapInformationRestoresFourViewports)
{
    FourViewports saved;
    QTE_Document document;
    document.m_pViews = &saved;
    QTE_StatManager stats(&document);
    // Each pane gets its own position x, z, yaw and mode i, so panes restored into the wrong slots
    // would show.
    for (int i = 0; i < 4; ++i)
    {
        QTE_Viewport& viewport = saved.viewports[i];
        viewport.m_Camera.SetPosition(Vector(-500.0f + i, -500.0f, 500.0f * i));
        viewport.m_Camera.SetAngles(Vector(45.0f, 0, 45.0f + i));
        viewport.m_iRenderType = i == 0 ? 1 : 5;
        viewport.SetViewMode(i);
    }
    ExchangeMapInfo record = *stats.StoreViews();

    FourViewports restored;
    // The document now points at fresh panes, so anything they match must have come through the
    // record.
    document.m_pViews = &restored;
    stats.RestoreViews(&record);
    for (int i = 0; i < 4; ++i)
    {
        const QTE_Viewport& a = saved.viewports[i];
        const QTE_Viewport& b = restored.viewports[i];
        EXPECT_EQ(b.m_Camera.m_vPosition.x, a.m_Camera.m_vPosition.x) << i;
        EXPECT_EQ(b.m_Camera.m_vPosition.z, a.m_Camera.m_vPosition.z) << i;
        EXPECT_EQ(b.m_Camera.m_vAngles.z, a.m_Camera.m_vAngles.z) << i;
        EXPECT_EQ(b.m_iViewMode, i);
        EXPECT_EQ(b.m_iAxisDepth, a.m_iAxisDepth) << i;
        EXPECT_EQ(b.m_iRenderType, a.m_iRenderType) << i;
        EXPECT_STREQ(b.m_szCaption, a.m_szCaption) << i;
    }
    EXPECT_STREQ(restored.viewports[2].m_szCaption, "2D XZ/Каркасная модель");
}
