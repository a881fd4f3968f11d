/*
 * Draws one quad from the origin to width by height, untinted, with texture coordinates flipped so
 * t=1 lands at y=0.
 */
#include "ui/TexturePreviewQuad.h"

#include <GL/gl.h>

void QTE_DrawTexturePreviewQuad(float width, float height)
{
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(width, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(width, height);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, height);
    glEnd();
}
