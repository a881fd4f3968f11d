#include "views/Reference.h"

#include "engine/GLEntryPoints.h"

#include "core/PictavoBinding.h"

QTE_Reference::~QTE_Reference()
{
    if (image)
        QTE_FreeImage(image);
}

void QTE_Reference::Draw() const
{
    if (!enabled || !image)
        return;
    const float right = offset.x + size.x * scale;
    const float bottom = offset.y - size.y * scale;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, image->texture);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex3f(offset.x, offset.y, 0);
    glTexCoord2f(1, 1);
    glVertex3f(right, offset.y, 0);
    glTexCoord2f(1, 0);
    glVertex3f(right, bottom, 0);
    glTexCoord2f(0, 0);
    glVertex3f(offset.x, bottom, 0);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}
