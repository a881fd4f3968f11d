#pragma once

#include "core/Frustum.h"
#include "core/Matrix4.h"
#include "core/common/Vector.h"

#include <cstdint>

class QTE_Viewport;
struct qe_gl_context_descriptor_s;

// The free camera of a 3D viewport and of the model browser's preview: a position, Euler angles,
// speeds and turn rates, from which it derives its view matrix and basis and sets up GL for a frame.
// It owns the frustum the document culls with; the viewport binds it.
class QTE_Camera
{
public:
    enum
    {
        MODE_FLY = 0,
        MODE_TURN = 1
    };

    // MODE_TURN: mouse motion changes the angles; MODE_FLY: it moves the position in the view plane.
    int m_iMode = MODE_TURN;
    // Units per second; the side speed is positive to the right.
    float m_fForwardSpeed = 0.0f;
    float m_fSideSpeed = 0.0f;
    float m_fUpSpeed = 0.0f;
    // Degrees added at every BuildViewMatrix: x to the pitch, z to the yaw.
    Vector m_vTurnRates;
    // The basis in world space, derived from the view matrix.
    Vector m_vForward;
    Vector m_vRight;
    Vector m_vUp;
    // Degrees. x the pitch, 0 looking down -z, 90 level, 180 up; z the yaw, 0 looking along +y and 90
    // along +x when level.
    Vector m_vAngles;
    // World units.
    Vector m_vPosition;
    Matrix4 m_ViewMatrix = Matrix4::Identity();
    QTE_Frustum m_Frustum;

    QTE_Camera() = default;
    QTE_Camera(const QTE_Camera&) = delete;
    QTE_Camera& operator=(const QTE_Camera&) = delete;

    void SetPosition(const Vector& position);
    void SetAngles(const Vector& angles);
    void SetMode(int mode);
    float GetForwardSpeed() const { return m_fForwardSpeed; }
    float GetSideSpeed() const { return m_fSideSpeed; }
    float GetUpSpeed() const { return m_fUpSpeed; }
    void SetForwardSpeed(float speed) { m_fForwardSpeed = speed; }
    void SetSideSpeed(float speed) { m_fSideSpeed = speed; }
    void SetUpSpeed(float speed) { m_fUpSpeed = speed; }

    // Mouse motion in pixels: turns (pitch up for dy < 0, yaw right for dx > 0) or flies.
    void Move(float dx, float dy);
    // The yaw is brought back by 360 once when beyond ±360; the pitch is clamped to 0..180.
    void NormalizeAngles();
    // The view matrix and basis from the angles; moves the position by the speeds over the viewport's
    // frame time (only outside the light preview's own passes), then adds the turn rates to the angles
    // for the next call.
    void BuildViewMatrix(const QTE_Viewport& viewport);
    // A 3D frame's GL set-up in the viewport's context: GL viewport, view matrix, perspective projection,
    // the frustum's matrix, depth range and model-view. Nothing without a context or with an empty one.
    void SetupView(const QTE_Viewport& viewport);
    // The model browser's set-up in the given context: moves by a two-hundredth of the speeds per call
    // and leaves the GL viewport alone.
    void SetupViewForPanel(const qe_gl_context_descriptor_s* context);
    // The model browser's keys (Windows virtual-key codes): W, S, A, D and Space drive the speeds while
    // held.
    void HandleKey(uint8_t key, bool down);

    // The forward, right and up axes from the angles, before the next frame sets them.
    void UpdateBasis() { BuildRotation(); }

private:
    // The rotation part of the view matrix, with the basis read from it.
    Matrix4 BuildRotation();
    // Perspective projection, frustum matrix, depth range and model-view for a context of that size.
    void LoadMatrices(int width, int height);
};
