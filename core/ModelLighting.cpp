/*
 * Sets and clears fixed-function GL state on the current context. Disable undoes only three
 * switches, so the normalise flag, the cull face and light 0's colours stay set for later drawing.
 */
#include "core/ModelLighting.h"

#include "engine/GLEntryPoints.h"

void QTE_EnableModelLighting(const Vector& position)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_NORMALIZE);
    glCullFace(GL_BACK);
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    const GLfloat place[4] = {position.x, position.y, position.z, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, place);
}

void QTE_DisableModelLighting()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_COLOR_MATERIAL);
}
