#version 120
// The surface lit by its lightmap, shaded by the bump map's normal against the deluxe map's light
// direction, with a highlight towards the eye where the bump map's alpha asks for gloss. The lightmap
// already holds the flat face's light, so a flat bump map without gloss (128, 128, 255, 0) gives exactly
// the surface times the lightmap.

uniform sampler2D Texture0; // surface
uniform sampler2D Texture1; // bump map: tangent-space normals, rgb * 2 - 1; alpha the gloss
uniform sampler2D Texture2; // lightmap
uniform sampler2D Texture3; // deluxe map: world-space light directions, rgb * 2 - 1

varying vec2 surfaceCoord;
varying vec2 lightmapCoord;
varying vec3 faceTangent;
varying vec3 faceBinormal;
varying vec3 faceNormal;
varying vec3 toEye;

void main()
{
    vec4 surface = texture2D(Texture0, surfaceCoord);
    vec4 bumpTexel = texture2D(Texture1, surfaceCoord);
    vec3 bump = bumpTexel.xyz * 2.0 - 1.0;
    vec3 light = texture2D(Texture2, lightmapCoord).rgb;
    vec3 lightDirection = texture2D(Texture3, lightmapCoord).xyz * 2.0 - 1.0;

    vec3 flatNormal = normalize(faceNormal);
    // A normal map always points out of the surface; anything else (no bump picture bound reads
    // black) leaves the face flat and dull.
    bool bumped = bump.z > 0.0;
    vec3 normal = bumped ? normalize(bump.x * faceTangent + bump.y * faceBinormal + bump.z * flatNormal)
                         : flatNormal;
    float gloss = bumped ? bumpTexel.a : 0.0;
    vec3 toLight = length(lightDirection) > 0.001 ? normalize(lightDirection) : flatNormal;

    // How much the bump turns the surface towards or away from the light, against the flat face.
    float flatShade = max(dot(flatNormal, toLight), 0.25);
    float shade = max(dot(normal, toLight), 0.0) / flatShade;
    vec3 halfway = normalize(toLight + normalize(toEye));
    float specular = pow(max(dot(normal, halfway), 0.0), 32.0) * gloss;

    gl_FragColor = vec4(surface.rgb * light * shade + light * specular, surface.a) * gl_Color;
}
