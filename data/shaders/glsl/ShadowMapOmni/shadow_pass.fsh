#version 120
// Writes the distance to the light as a fraction of the light's radius, spread over the red, green
// and blue bytes of the colour cube map. Alpha stays 1 so that the alpha test keeps every written
// texel.

uniform sampler2D Texture0;
uniform float uLightRadius;

varying vec3 vFromLight;

vec3 PackDistance(float reach)
{
    vec3 bytes = fract(reach * vec3(1.0, 255.0, 65025.0));
    return bytes - bytes.yzz * vec3(1.0 / 255.0, 1.0 / 255.0, 0.0);
}

void main()
{
    // Holes of masked textures let the light through.
    if (texture2D(Texture0, gl_TexCoord[0].st).a <= 0.25)
        discard;
    float reach = clamp(length(vFromLight) / uLightRadius, 0.0, 0.999);
    gl_FragColor = vec4(PackDistance(reach), 1.0);
}
