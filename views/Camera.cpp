/*
 * Holds a free camera's position, angles, speeds and turn rates, and turns them into GL state for
 * a frame. BuildRotation derives the view rotation and the forward, right and up axes from the
 * angles. BuildViewMatrix and SetupViewForPanel take that rotation first, then move the position
 * along the fresh axes and form the view matrix. LoadMatrices then loads projection and model-view
 * and fills the frustum's matrix from the same view matrix. SetupView serves a viewport and
 * SetupViewForPanel the model browser, and both return before any GL call when the context has no
 * drawable size.
 */
#include "engine/GLEntryPoints.h"

#include "views/Camera.h"

#include "core/EditorOptions.h"
#include "document/ViewServices.h"
#include "engine/GLContext.h"
#include "views/Viewport.h"

#include <algorithm>

namespace
{
constexpr float NEAR_PLANE = 0.5f;
// The model browser's speeds are per call of its set-up, not per second.
constexpr float PANEL_SPEED_DIVISOR = 200.0f;
constexpr float KEY_SPEED = 400.0f;
constexpr uint8_t KEY_SPACE = 0x20;

// The context's size truncated to whole pixels; false without a context or for an empty one, whose
// aspect would divide by zero and which shows nothing anyway.
bool DrawableSize(const qe_gl_context_descriptor_s* context, int& width, int& height)
{
    if (!context)
        return false;
    // Truncation, not rounding: a context 0.6 pixels wide gives a width of 0 and so false.
    width = static_cast<int>(context->size.x);
    height = static_cast<int>(context->size.y);
    return width > 0 && height > 0;
}
} // namespace

void QTE_Camera::SetPosition(const Vector& position)
{
    m_vPosition = position;
}

void QTE_Camera::SetAngles(const Vector& angles)
{
    m_vAngles = angles;
}

void QTE_Camera::SetMode(int mode)
{
    m_iMode = mode;
}

void QTE_Camera::Move(float dx, float dy)
{
    if (m_iMode == MODE_TURN)
    {
        // dx = 5 and dy = -3 raise the pitch by 3 and turn the yaw by 5; NormalizeAngles then
        // holds the pitch within 0..180.
        m_vAngles.x -= dy;
        m_vAngles.z += dx;
        NormalizeAngles();
        return;
    }
    // Fly mode moves along the basis of the last BuildRotation. Because dy is negated, a negative
    // dy moves along +up.
    m_vPosition += m_vRight * dx + m_vUp * -dy;
}

void QTE_Camera::NormalizeAngles()
{
    // Only one step is taken: a yaw of 370 becomes 10, but 730 becomes 370, and -400 becomes -40.
    if (m_vAngles.z > 360.0f)
        m_vAngles.z -= 360.0f;
    else if (m_vAngles.z < -360.0f)
        m_vAngles.z += 360.0f;
    m_vAngles.x = std::clamp(m_vAngles.x, 0.0f, 180.0f);
}

Matrix4 QTE_Camera::BuildRotation()
{
    const Matrix4 rotation = QTE_RotationMatrix4(-m_vAngles.x, Vector(1, 0, 0)) *
                             QTE_RotationMatrix4(m_vAngles.z, Vector(0, 0, 1));
    // The rows of the rotation are the camera's axes in world space; the eye looks down its -z.
    m_vForward = -Vector(rotation[2], rotation[6], rotation[10]);
    m_vRight = Vector(rotation[0], rotation[4], rotation[8]);
    m_vUp = Vector(rotation[1], rotation[5], rotation[9]);
    return rotation;
}

void QTE_Camera::BuildViewMatrix(const QTE_Viewport& viewport)
{
    const Matrix4 rotation = BuildRotation();
    // The light preview draws the same view several times per frame; the camera stands still meanwhile.
    if (QTE_GetViewServices()->LightPreviewPass() == QTE_ViewServices::LIGHT_PASS_OUTSIDE)
    {
        // The position moves along the axes just derived from the angles: 400 units per second
        // over a 0.02 s frame moves 8 units.
        const float t = viewport.m_fFrameTime;
        m_vPosition +=
            m_vForward * (m_fForwardSpeed * t) + m_vRight * (m_fSideSpeed * t) + m_vUp * (m_fUpSpeed * t);
    }
    // The turn rates change the angles after the rotation was built, so they only show from the
    // next call on.
    m_vAngles.x += m_vTurnRates.x;
    m_vAngles.z += m_vTurnRates.z;
    m_ViewMatrix = rotation * QTE_TranslationMatrix4(-m_vPosition);
}

void QTE_Camera::LoadMatrices(int width, int height)
{
    // Callers pass only positive sizes, checked by DrawableSize, so the division is defined.
    // 800×600 gives 1.333, and a field-of-view option of 90 is passed as 67.5.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    Matrix4 projection;
    QTE_PerspectiveMatrix(projection, EditorOptions.m_flFov / aspect, aspect, NEAR_PLANE,
                          EditorOptions.m_flZMax);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.m);
    // The frustum gets the same projection-times-view product that GL draws with, so culling
    // agrees with the picture.
    m_Frustum.m_ClipMatrix = projection * m_ViewMatrix;
    glDepthRange(NEAR_PLANE, EditorOptions.m_flZMax);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m_ViewMatrix.m);
}

void QTE_Camera::SetupView(const QTE_Viewport& viewport)
{
    const qe_gl_context_descriptor_s* context = viewport.m_pGLContext;
    int width, height;
    if (!DrawableSize(context, width, height))
        return;
    glViewport(static_cast<int>(context->position.x), static_cast<int>(context->position.y), width, height);
    BuildViewMatrix(viewport);
    LoadMatrices(width, height);
}

void QTE_Camera::SetupViewForPanel(const qe_gl_context_descriptor_s* context)
{
    int width, height;
    if (!DrawableSize(context, width, height))
        return;
    const Matrix4 rotation = BuildRotation();
    // No frame time is used here: a KEY_SPEED of 400 moves 2 units per call. Turn rates are not
    // applied on this path.
    m_vPosition +=
        (m_vForward * m_fForwardSpeed + m_vRight * m_fSideSpeed + m_vUp * m_fUpSpeed) / PANEL_SPEED_DIVISOR;
    m_ViewMatrix = rotation * QTE_TranslationMatrix4(-m_vPosition);
    LoadMatrices(width, height);
}

void QTE_Camera::HandleKey(uint8_t key, bool down)
{
    // Each key sets its axis on press and zeroes it on release. W and S write the same speed, so
    // releasing W while S is held stops forward motion. Only Space drives the up speed.
    const float speed = down ? KEY_SPEED : 0.0f;
    switch (key)
    {
    case 'W':
        m_fForwardSpeed = speed;
        break;
    case 'S':
        m_fForwardSpeed = -speed;
        break;
    case 'D':
        m_fSideSpeed = speed;
        break;
    case 'A':
        m_fSideSpeed = -speed;
        break;
    case KEY_SPACE:
        m_fUpSpeed = speed;
        break;
    default:
        break;
    }
}
