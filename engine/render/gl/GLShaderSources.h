#pragma once

// The renderer's shaders, written once in the common subset of GLSL 3.30 and GLSL ES 3.00. The
// renderer puts the version line (and, for ES, the precision defaults) in front at run time.
namespace Engine::GLShaderSources {

inline constexpr const char* kDesktopHeader = "#version 330 core\n";
inline constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// Meshes, instanced: each instance brings its model matrix, the matrix for its normals (the
// inverse transpose, up to scale) and its colour. One directional light plus ambient.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec3 i_normal0;
layout(location = 7) in vec3 i_normal1;
layout(location = 8) in vec3 i_normal2;
layout(location = 9) in vec4 i_color;
uniform mat4 u_viewProjection;
out vec3 v_normal;
out vec4 v_color;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
    v_color = i_color;
    gl_Position = u_viewProjection * (model * vec4(a_position, 1.0));
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 v_normal;
in vec4 v_color;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n; // flat meshes seen from behind
    float diffuse = max(dot(n, u_toLight), 0.0);
    fragColor = vec4(v_color.rgb * (u_ambient + u_lightColor * diffuse), v_color.a);
}
)";

// Particles: unlit quads turned to face the camera, sized in world units.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_positionSize;
layout(location = 2) in vec4 i_color;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
out vec4 v_color;
void main() {
    vec3 p = i_positionSize.xyz + (u_cameraRight * a_corner.x + u_cameraUp * a_corner.y) * i_positionSize.w;
    v_color = i_color;
    gl_Position = u_viewProjection * vec4(p, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec4 v_color;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = v_color;
}
)";

// Everything 2D in one program, so a frame's UI is one draw call: each quad says what it is.
//   a_shape.x (kind): 0 flat colour (gradients), 1 glyph, 2 rounded rectangle (radius 0: plain),
//                     3 ellipse filling the rectangle, 4 capsule (a line segment with round ends);
//   a_local: the fragment's offset from the shape's centre in framebuffer pixels, along the
//            shape's own axes (for glyphs: the atlas coordinate);
//   a_shape.yzw: half width, half height, corner radius in pixels (glyphs: y = pixels per atlas
//                pixel; capsules: y = half length, z = radius);
//   a_fill: method (0 horizontal, 1 vertical, 4 radial), amount (1: whole), origin, clockwise.
// Edges are anti-aliased from the distance in pixels, without derivatives.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_shape;
layout(location = 4) in vec4 a_fill;
uniform vec2 u_framebufferSize;
out vec2 v_local;
out vec4 v_color;
flat out vec4 v_shape;
flat out vec4 v_fill;
void main() {
    v_local = a_local;
    v_color = a_color;
    v_shape = a_shape;
    v_fill = a_fill;
    gl_Position = vec4(a_position / u_framebufferSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 v_local;
in vec4 v_color;
flat in vec4 v_shape;
flat in vec4 v_fill;
uniform sampler2D u_atlas;
uniform float u_atlasDistanceScale; // atlas value steps per atlas pixel
layout(location = 0) out vec4 fragColor;

const float TAU = 6.28318530718;

float FillMask(vec2 halfSize) {
    vec2 n = v_local / (2.0 * halfSize) + 0.5; // 0..1 over the rectangle
    float amount = v_fill.y;
    int method = int(v_fill.x + 0.5);
    int origin = int(v_fill.z + 0.5);
    if (method == 0) return (origin == 1 ? n.x >= 1.0 - amount : n.x <= amount) ? 1.0 : 0.0;
    if (method == 1) return (origin == 1 ? n.y >= 1.0 - amount : n.y <= amount) ? 1.0 : 0.0;
    // Radial: origins bottom, right, top, left; the angle grows clockwise or counter-clockwise.
    vec2 p = v_local / halfSize;
    float start = origin == 0 ? -0.25 * TAU : origin == 1 ? 0.0 : origin == 2 ? 0.25 * TAU : 0.5 * TAU;
    float a = atan(p.y, p.x);
    float turned = v_fill.w > 0.5 ? start - a : a - start;
    turned = mod(turned, TAU);
    return turned < amount * TAU ? 1.0 : 0.0;
}

void main() {
    int kind = int(v_shape.x + 0.5);
    vec2 halfSize = v_shape.yz;
    float coverage = 1.0;
    if (kind == 1) {
        float inside = (texture(u_atlas, v_local).r * 255.0 - 128.0) / u_atlasDistanceScale;
        coverage = clamp(inside * v_shape.y + 0.5, 0.0, 1.0);
    } else if (kind == 2) {
        float r = min(v_shape.w, min(halfSize.x, halfSize.y));
        vec2 q = abs(v_local) - halfSize + r;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        coverage = clamp(0.5 - d, 0.0, 1.0);
    } else if (kind == 3) {
        float d = (length(v_local / halfSize) - 1.0) * min(halfSize.x, halfSize.y);
        coverage = clamp(0.5 - d, 0.0, 1.0);
    } else if (kind == 4) {
        vec2 q = vec2(max(abs(v_local.x) - v_shape.y, 0.0), v_local.y);
        coverage = clamp(0.5 - (length(q) - v_shape.z), 0.0, 1.0);
    }
    if ((kind == 2 || kind == 3) && v_fill.y < 1.0) coverage *= FillMask(halfSize);
    if (coverage <= 0.0) discard;
    fragColor = vec4(v_color.rgb, v_color.a * coverage);
}
)";

} // namespace Engine::GLShaderSources
