/*
 * Maps screen pixels one to one onto world units: with top 100, screen y 30 lands at world y 70.
 */
#include "tests/support/TopViewport.h"

TopViewport::TopViewport(int width, int height, float left, float top)
    : m_iWidth(width), m_iHeight(height), m_fLeft(left), m_fTop(top)
{
    frustum.Bind(this, nullptr);
    frustum.Update();
}

void TopViewport::ScreenToWorld(Vector& point) const
{
    // Screen y runs down, world y up.
    point.x = m_fLeft + point.x;
    point.y = m_fTop - point.y;
}
