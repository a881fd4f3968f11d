// The cursor ray through the viewport's unprojection over real GL matrices.
#include "views/Viewport.h"

#include "core/Matrix4.h"
#include "document/Document.h"
#include "document/DocumentWindowLink.h"
#include "engine/GLEntryPoints.h"
#include "tests/support/GLTestContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int SIZE = 64;

// A window that puts the cursor at a fixed point of every viewport's panel.
struct CursorWindow : QTE_DocumentWindowLink
{
    float x = 0.0f;
    float y = 0.0f;

    void RequestRedraw() override {}
    void RefreshHistoryList() override {}
    bool IsClosing() const override { return false; }
    void SetFileName(const char*) override {}
    bool CursorClientPosition(const QTE_DocumentViewport*, float& cursorX, float& cursorY) const override
    {
        cursorX = x;
        cursorY = y;
        return true;
    }
};

// An eye at (0, 0, 100) looking down -z with a 90 degree field of view over a square pane.
class CursorRay : public testing::Test
{
protected:
    CursorRay()
    {
        Matrix4 projection;
        QTE_PerspectiveMatrix(projection, 90.0f, 1.0f, 4.0f, 1000.0f);
        glViewport(0, 0, SIZE, SIZE);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection.m);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -100);
        document.m_pWindow = &window;
        document.m_pCurrentViewport = &viewport;
    }

    GLTestContext gl{SIZE, SIZE};
    CursorWindow window;
    QTE_Viewport viewport;
    QTE_Document document;
};

void ExpectNear(const Vector& actual, const Vector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}
} // namespace

TEST_F(CursorRay, UnProjectTurnsPanePointsIntoWorldPointsWithYDown)
{
    Vector nearCentre;
    ASSERT_TRUE(viewport.UnProject(Vector(SIZE / 2, SIZE / 2, 0.0f), nearCentre));
    ExpectNear(nearCentre, Vector(0, 0, 96));
    // The pane's top left corner on the near plane: up and to the left of the axis.
    Vector corner;
    ASSERT_TRUE(viewport.UnProject(Vector(0, 0, 0.0f), corner));
    ExpectNear(corner, Vector(-4, 4, 96));
}

TEST_F(CursorRay, CursorRayRunsFromTheEyeSideThroughThePointUnderTheCursor)
{
    window.x = SIZE / 2;
    window.y = SIZE / 2;
    document.UpdateCursorRay();
    ExpectNear(document.m_vCursorRayDirection, Vector(0, 0, -1));
    EXPECT_NEAR(document.m_vCursorRayOrigin.x, 0.0f, 1e-3f);
    EXPECT_NEAR(document.m_vCursorRayOrigin.y, 0.0f, 1e-3f);
    EXPECT_LT(document.m_vCursorRayOrigin.z, 96.0f);

    window.x = 0;
    window.y = 0;
    document.UpdateCursorRay();
    const float third = 1.0f / std::sqrt(3.0f);
    ExpectNear(document.m_vCursorRayDirection, Vector(-third, third, -third));
    // The origin lies on the line from the eye through the corner.
    const Vector fromEye = document.m_vCursorRayOrigin - Vector(0, 0, 100);
    EXPECT_NEAR(fromEye.x, fromEye.z, 1e-2f);
    EXPECT_NEAR(fromEye.y, -fromEye.z, 1e-2f);
}
