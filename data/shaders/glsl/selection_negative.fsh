#version 120
// Selected faces drawn as the negative of their texture; the colour's alpha keeps translucent
// faces translucent.

uniform sampler2D Texture0;

void main()
{
    vec4 texel = texture2D(Texture0, gl_TexCoord[0].st);
    gl_FragColor = vec4(vec3(1.0) - texel.rgb, texel.a * gl_Color.a);
}
