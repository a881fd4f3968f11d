#version 120
// The surface lit by its lightmap, shaded by the bump map's normal against the deluxe map's light
// direction, with a little specular towards the eye. A flat bump map gives the lightmap's light.

uniform sampler2D Texture0; // surface
uniform sampler2D Texture1; // bump map, normals in tangent space
uniform sampler2D Texture2; // lightmap
uniform sampler2D Texture3; // deluxe map, light directions in world space

varying vec2 surfaceCoord;
varying vec2 lightmapCoord;
varying vec3 faceTangent;
varying vec3 faceBinormal;
varying vec3 faceNormal;
varying vec3 toEye;

void main()
{
    vec4 surface = texture2D(Texture0, surfaceCoord);
    vec3 bump = texture2D(Texture1, surfaceCoord).xyz * 2.0 - 1.0;
    vec3 light = texture2D(Texture2, lightmapCoord).rgb;
    vec3 lightDirection = texture2D(Texture3, lightmapCoord).xyz * 2.0 - 1.0;

    vec3 flatNormal = normalize(faceNormal);
    vec3 normal = normalize(bump.x * faceTangent + bump.y * faceBinormal + bump.z * flatNormal);
    vec3 toLight = length(lightDirection) > 0.001 ? normalize(lightDirection) : flatNormal;

    // The lightmap already holds the flat face's shading: scale it by how much the bump turns the
    // surface towards or away from the light.
    float flatShade = max(dot(flatNormal, toLight), 0.25);
    float shade = max(dot(normal, toLight), 0.0) / flatShade;
    vec3 halfway = normalize(toLight + normalize(toEye));
    float specular = pow(max(dot(normal, halfway), 0.0), 32.0) * 0.25;

    gl_FragColor = vec4(surface.rgb * light * shade + light * specular, surface.a) * gl_Color;
}
