#version 440

layout(location = 0) in vec4 v_color;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    float xStart;
    float xEnd;
    float valueLow;
    float valueHigh;
    float mode;
};

void main()
{
    vec4 c = v_color;
    if (mode > 0.5) {
        float d = length(gl_PointCoord - vec2(0.5));
        if (d > 0.5)
            discard;
        c.a *= 1.0 - 2.0 * d;
    }
    fragColor = c;
}
