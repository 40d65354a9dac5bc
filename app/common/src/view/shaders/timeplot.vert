#version 440

layout(location = 0) in vec2 position;
layout(location = 1) in uint color;

layout(location = 0) out vec4 v_color;

layout(std140, binding = 0) uniform buf {
    float timeStart;
    float timeEnd;
    float valueLow;
    float valueHigh;
};

void main()
{
    float x = (position.x - timeStart) / (timeEnd - timeStart) * 2.0 - 1.0;
    float y = (position.y - valueLow) / (valueHigh - valueLow) * 2.0 - 1.0;
    v_color = vec4(float((color >> 24) & 255u), float((color >> 16) & 255u),
                   float((color >> 8) & 255u), float(color & 255u)) / 255.0;
    gl_Position = vec4(x, y, 0.0, 1.0);
}
