#include "views/Camera.h"

void QTE_Camera::SetPosition(const Vector& position)
{
    m_vPosition = position;
}

void QTE_Camera::SetAngles(const Vector& angles)
{
    m_vAngles = angles;
}
