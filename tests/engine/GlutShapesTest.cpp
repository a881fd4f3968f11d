// freeglut's shapes without an X display: the library is never started, and it draws all the same.
#include "engine/GLEntryPoints.h"

#include "tests/support/GLTestContext.h"
#include "tests/support/SolidShapesCheck.h"

#include <GL/freeglut.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

TEST(GlutShapes, DrawWithoutADisplayAndWithoutStartingTheLibrary)
{
    // The shapes look for a display at their first use in the process.
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    GLTestContext gl{64, 64};
    ExpectSolidShapesDrawn(gl);
    EXPECT_EQ(glutGet(GLUT_INIT_STATE), 0);
    if (display)
        setenv("DISPLAY", saved.c_str(), 1);
}
