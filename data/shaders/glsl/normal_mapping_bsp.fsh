#version 120
// The surface lit by its lightmap, shaded by the bump map's normal against the deluxe map's light
// direction. The lightmap already holds the flat face's light, so a flat bump map (128, 128, 255)
// gives exactly the surface times the lightmap.

uniform sampler2D Texture0; // surface
uniform sampler2D Texture1; // bump map: tangent-space normals, rgb * 2 - 1
uniform sampler2D Texture2; // lightmap
uniform sampler2D Texture3; // deluxe map: world-space light directions, rgb * 2 - 1

varying vec2 surfaceCoord;
varying vec2 lightmapCoord;
varying vec3 faceTangent;
varying vec3 faceBinormal;
varying vec3 faceNormal;

void main()
{
    vec4 surface = texture2D(Texture0, surfaceCoord);
    vec3 bump = texture2D(Texture1, surfaceCoord).xyz * 2.0 - 1.0;
    vec3 light = texture2D(Texture2, lightmapCoord).rgb;
    vec3 lightDirection = texture2D(Texture3, lightmapCoord).xyz * 2.0 - 1.0;

    vec3 flatNormal = normalize(faceNormal);
    // A normal map always points out of the surface; anything else (no bump picture bound reads
    // black) leaves the face flat.
    vec3 normal = bump.z > 0.0 ? normalize(bump.x * faceTangent + bump.y * faceBinormal + bump.z * flatNormal)
                               : flatNormal;
    vec3 toLight = length(lightDirection) > 0.001 ? normalize(lightDirection) : flatNormal;

    // How much the bump turns the surface towards or away from the light, against the flat face.
    float flatShade = max(dot(flatNormal, toLight), 0.25);
    float shade = max(dot(normal, toLight), 0.0) / flatShade;

    gl_FragColor = vec4(surface.rgb * light * shade, surface.a) * gl_Color;
}
