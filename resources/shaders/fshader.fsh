#ifdef GL_ES
precision mediump float;
#endif

uniform sampler2D textureDataSampler2DUniform;
varying vec2 fragmenShaderCoordinatesVec2Varying;

void main()
{
    gl_FragColor = texture2D(textureDataSampler2DUniform, fragmenShaderCoordinatesVec2Varying);
}
