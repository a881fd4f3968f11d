/*
 * Sets the GL line-smoothing state for grid lines from the editor options, and emits the three
 * coloured axis lines as vertex pairs.
 */
#include "views/GridDrawing.h"

#include "core/EditorOptions.h"
#include "engine/GLEntryPoints.h"

void QTE_SetGridLineSmoothing(const QTE_GridOptions& options)
{
    if (options.m_bSmoothGrid)
    {
        const GLenum hints[] = {GL_DONT_CARE, GL_FASTEST, GL_NICEST};
        const int mode = options.m_iGridSmoothMode;
        // Maps mode 0, 1, 2 to GL_DONT_CARE, GL_FASTEST, GL_NICEST; any other mode falls back to
        // GL_DONT_CARE.
        glHint(GL_LINE_SMOOTH_HINT, mode >= 0 && mode <= 2 ? hints[mode] : GL_DONT_CARE);
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    else
    {
        // Only line smoothing is turned off; the blend state is left as it was.
        glDisable(GL_LINE_SMOOTH);
    }
}

void QTE_DrawAxisLines(float length)
{
    glColor3f(1, 0, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(length, 0, 0);
    glColor3f(0, 1, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(0, length, 0);
    glColor3f(0, 0, 1);
    glVertex3f(0, 0, 0);
    glVertex3f(0, 0, length);
}
