#version 120
// One light's contribution: the texture lit by the light's colour, fading to nothing at its radius,
// and dark where the shadow map on unit 1 holds a nearer surface in the same direction.

uniform sampler2D Texture0;
uniform samplerCube Texture1;
uniform float uLightRadius;
uniform vec3 uLightColor;

varying vec3 vFromLight;

// Keeps a surface from shadowing itself through the map's limited resolution.
const float SHADOW_BIAS = 0.01;

float UnpackDistance(vec3 bytes)
{
    return dot(bytes, vec3(1.0, 1.0 / 255.0, 1.0 / 65025.0));
}

void main()
{
    vec4 texel = texture2D(Texture0, gl_TexCoord[0].st);
    float reach = length(vFromLight) / uLightRadius;
    float nearest = UnpackDistance(textureCube(Texture1, vFromLight).rgb);
    float lit = reach <= nearest + SHADOW_BIAS ? 1.0 : 0.0;
    // The geometry carries no normals: the face's normal, towards the viewer, from the position's
    // slopes across the screen.
    vec3 normal = normalize(cross(dFdx(vFromLight), dFdy(vFromLight)));
    float facing = max(dot(normal, normalize(-vFromLight)), 0.0);
    float falloff = clamp(1.0 - reach, 0.0, 1.0);
    gl_FragColor = vec4(texel.rgb * uLightColor * (facing * falloff * lit), texel.a);
}
