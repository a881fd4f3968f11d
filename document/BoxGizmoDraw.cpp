#include "engine/GLEntryPoints.h"

#include "document/BoxGizmo.h"
#include "document/DrawingUtilities.h"

void QTE_BoxGizmo::Draw()
{
    if (!m_bVisible)
        return;
    glDisable(GL_TEXTURE_2D);
    DrawBoxOutline(m_vMins, m_vMaxs, Vector(1.0f, 1.0f, 1.0f));
    glEnable(GL_TEXTURE_2D);
}
