// freeglut's shapes on an X display: the library is started once, as its own programs start it.
#include "engine/GLEntryPoints.h"

#include "tests/support/GLTestContext.h"
#include "tests/support/SolidShapesCheck.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

TEST(GlutShapesX11, DrawAfterTheLibraryWasStartedOnce)
{
    GLTestContext gl{64, 64};
    ExpectSolidShapesDrawn(gl);
    EXPECT_EQ(glutGet(GLUT_INIT_STATE), 1);
    // Drawn again, the library is not started a second time (which it would refuse with an error).
    ExpectSolidShapesDrawn(gl);
    EXPECT_EQ(glutGet(GLUT_INIT_STATE), 1);
}
