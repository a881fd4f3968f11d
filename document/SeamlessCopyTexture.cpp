#include "document/SeamlessCopyTexture.h"

#include "core/Plane.h"
#include "document/MapFace.h"

#include <cmath>

namespace
{
constexpr double RADIANS_TO_DEGREES = 57.29577951308232;
constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;

// The vector turned by the angle about the unit axis, counter-clockwise looking against the axis.
Vector RotateAbout(const Vector& v, const Vector& axis, double degrees)
{
    const double radians = degrees * DEGREES_TO_RADIANS;
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    return v * c + axis.Cross(v) * s + axis * (axis.Dot(v) * (1.0f - c));
}

// Unit length; false for a zero vector.
bool Normalized(const Vector& v, Vector& out)
{
    const float length = std::sqrt(v.Dot(v));
    if (length == 0.0f || !std::isfinite(length))
        return false;
    out = v / length;
    return true;
}

// The angle in degrees that turns the source's texture plane onto the target's plane about the
// edge direction; false when the axes or normals leave no direction to measure it by. The texture
// normal may point into or out of its face: it is measured as the one pointing out, so that the
// turn is the one that folds the source's plane onto the target's, whatever the faces' angle.
bool TurnAngle(const Vector& edge, const Vector& textureNormal, const Vector& sourceNormal,
               const Vector& targetNormal, double& degrees)
{
    Vector a;
    Vector b;
    if (!Normalized(textureNormal - edge * edge.Dot(textureNormal), a) ||
        !Normalized(targetNormal - edge * edge.Dot(targetNormal), b))
        return false;
    if (a.Dot(sourceNormal) < 0.0f)
        a = -a;
    // Signed about the edge, and never outside atan2's range, where acos of a rounded product has
    // no value.
    degrees = std::atan2(static_cast<double>(a.Cross(b).Dot(edge)), static_cast<double>(a.Dot(b))) *
              RADIANS_TO_DEGREES;
    return true;
}
} // namespace

void QTE_SeamlessCopyTexture(QTE_MapFace* source, QTE_MapFace* target)
{
    if (!source || !target)
        return;
    const qte_face_texinfo_s& from = source->m_TexInfo;
    const Vector sourceNormal = source->m_Plane.normal;
    const Vector targetNormal = target->m_Plane.normal;
    // A scale of 0 stands for the default scale: never divide by it.
    const float uScale = QTE_MapFace::ScaleOrDefault(from.uScale);
    const float vScale = QTE_MapFace::ScaleOrDefault(from.vScale);

    target->SetTexture(source->m_pTexture);
    Vector u = from.uAxis;
    Vector v = from.vAxis;
    // s = U · x / scale + shift: the texture's origin, where s and t are 0, is -offset.
    Vector offset = u * (from.uShift * uScale) + v * (from.vShift * vScale);

    Vector edge;
    Vector textureNormal;
    Vector edgePoint;
    double degrees = 0.0;
    // A face's plane is normal · x = dist; the intersection reads normal · x + dist = 0.
    if (Normalized(sourceNormal.Cross(targetNormal), edge) && Normalized(u.Cross(v), textureNormal) &&
        QTE_IntersectThreePlanes({edge, 0.0f}, {sourceNormal, -source->m_Plane.dist},
                                 {targetNormal, -target->m_Plane.dist}, edgePoint) &&
        TurnAngle(edge, textureNormal, sourceNormal, targetNormal, degrees))
    {
        u = RotateAbout(u, edge, degrees);
        v = RotateAbout(v, edge, degrees);
        // The origin turns about the edge line, which passes through edgePoint.
        const Vector origin = -offset;
        offset = -(edgePoint + RotateAbout(origin - edgePoint, edge, degrees));
    }

    qte_face_texinfo_s& to = target->m_TexInfo;
    to.uAxis = u;
    to.vAxis = v;
    to.uShift = u.Dot(offset) / uScale;
    to.vShift = v.Dot(offset) / vScale;
    target->NormalizeTextureParams();
    to.uScale = from.uScale;
    to.vScale = from.vScale;
    to.rotation = 0.0f;
    target->UpdateTexCoords();
}
