#version 120
// Omnidirectional shadow map: drawn once for each cube face with that face's view of the light.
// Positions are world positions.

uniform vec3 uLightPosition;

varying vec3 vFromLight;

void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    vFromLight = gl_Vertex.xyz - uLightPosition;
}
