#version 120
// World faces with a bump map: the surface texture and its bump map on the first texture coordinates,
// the lightmap and the deluxe map (the light's direction per lightmap texel) on the second.

uniform vec3 Tangent;
uniform vec3 Binormal;
uniform vec3 fvEyePosition;

varying vec2 surfaceCoord;
varying vec2 lightmapCoord;
varying vec3 faceTangent;
varying vec3 faceBinormal;
varying vec3 faceNormal;
varying vec3 toEye;

void main()
{
    surfaceCoord = gl_MultiTexCoord0.st;
    lightmapCoord = gl_MultiTexCoord1.st;
    faceTangent = normalize(Tangent);
    faceBinormal = normalize(Binormal);
    faceNormal = normalize(gl_Normal);
    toEye = fvEyePosition - gl_Vertex.xyz;
    gl_FrontColor = gl_Color;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
