#pragma once

#include "engine/GLEntryPoints.h"

// The polygon offset of the current context as a drawing pass found it, put back when the pass ends: an
// offset a pass sets or switches on would otherwise move the filled polygons of every later draw in the
// context, frames later. Header only, so that the render plug-ins share it.
class QTE_PolygonOffsetScope
{
public:
    QTE_PolygonOffsetScope() : m_bFill(glIsEnabled(GL_POLYGON_OFFSET_FILL))
    {
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &m_fFactor);
        glGetFloatv(GL_POLYGON_OFFSET_UNITS, &m_fUnits);
    }
    ~QTE_PolygonOffsetScope()
    {
        glPolygonOffset(m_fFactor, m_fUnits);
        if (m_bFill)
            glEnable(GL_POLYGON_OFFSET_FILL);
        else
            glDisable(GL_POLYGON_OFFSET_FILL);
    }
    QTE_PolygonOffsetScope(const QTE_PolygonOffsetScope&) = delete;
    QTE_PolygonOffsetScope& operator=(const QTE_PolygonOffsetScope&) = delete;

private:
    GLboolean m_bFill = GL_FALSE;
    GLfloat m_fFactor = 0.0f;
    GLfloat m_fUnits = 0.0f;
};
