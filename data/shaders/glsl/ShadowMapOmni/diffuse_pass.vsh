#version 120
// One light's contribution, added to the view. Positions are world positions.

uniform vec3 uLightPos;

varying vec3 vFromLight;

void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    vFromLight = gl_Vertex.xyz - uLightPos;
}
