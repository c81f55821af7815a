#pragma once
// Shader source in this renderer's material language: GLSL in the subset that GLSL ES 3.00 and
// GLSL 3.30 share, without a version line (the renderer prepends it), plus a few declarations
// that the loader turns into plain GLSL:
//
//   shader_type spatial;          // or "sky"; spatial when absent
//   render_mode unshaded, blend_add, cull_disabled;   // see RenderMode
//   uniform vec3 tint = vec3(0.2, 0.3, 0.4);   // the default is kept here, stripped from the GLSL
//   uniform sampler2D detail : hint_normal;    // an unset sampler reads white, or black / flat
//                                              // normal with hint_black / hint_normal
//   varying vec3 world_pos;       // out in the vertex stage, in in the fragment stage
//   void vertex() { ... }         // optional; runs in every pass, the shadow pass included
//   void fragment() { ... }       // optional
//   void sky() { ... }            // sky shaders: write COLOR from EYEDIR
//
// Built-ins of `vertex()`: VERTEX, NORMAL, TANGENT (model space), UV, UV2, COLOR (vertex colour
// times instance colour), INSTANCE_CUSTOM, INSTANCE_ID, MODEL_MATRIX (node times instance),
// VIEW_MATRIX, INV_VIEW_MATRIX, PROJECTION_MATRIX, CAMERA_POSITION, VIEWPORT_SIZE, TIME and
// POSITION (clip position; used when written). Built-ins of `fragment()`: ALBEDO, ALPHA,
// METALLIC, ROUGHNESS, SPECULAR, EMISSION, AO, NORMAL (world space), ALPHA_SCISSOR_THRESHOLD,
// WORLD_POSITION, VIEW (unit vector to the camera), UV, UV2, COLOR, FRAGCOORD, SCREEN_UV,
// FRONT_FACING, CAMERA_POSITION, TIME. Writing ALPHA makes the material transparent.
// Sky built-ins: EYEDIR, COLOR, TIME, SUN_DIRECTION, SUN_COLOR (the first directional light that
// lights the sky).
//
// Files live in the resource tree as `<path>.glsl` (`world3d/shaders/building` reads
// `world3d/shaders/building.glsl`). `code` gives the text as written, markers and all, so callers
// can patch it (`replaced`) and make a new shader from the result.
//
// Shared (std::shared_ptr) by materials; loaded shaders are cached by path for the process.
// Main thread only.
#include "shader_value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class Shader;
using ShaderPtr = std::shared_ptr<Shader>;

class Shader {
public:
    enum class Kind { Spatial, Sky };
    enum class Fallback { White, Black, Normal };
    struct Uniform {
        QString type; // GLSL type name
        QString name;
        int array_size = 0; // 0: not an array
        ShaderValue default_value;
        Fallback fallback = Fallback::White;
    };
    struct RenderMode {
        bool unshaded = false;
        bool blend_add = false;
        bool cull_disabled = false;
        bool cull_front = false;
        bool depth_draw_never = false;
        bool depth_draw_always = false;
        bool depth_test_disabled = false;
        bool depth_prepass_alpha = false;
        bool shadows_disabled = false; // receives no shadow
        bool fog_disabled = false;
        bool ambient_light_disabled = false;
    };

    // `<path>.glsl` from the resource tree (cached); null when missing.
    static ShaderPtr load(const QString& path);
    // A shader from text; `name` appears in compile errors.
    static ShaderPtr from_source(const QString& code, const QString& name = "inline");

    QString code() const { return _code; }
    QString name() const { return _name; }
    // The text with the line holding `marker` replaced by `text` (every such line); the caller
    // makes a new shader of it.
    QString replaced(const QString& marker, const QString& text) const;

    Kind kind() const { return _kind; }
    const RenderMode& render_mode() const { return _mode; }
    const std::vector<Uniform>& uniforms() const { return _uniforms; }
    const Uniform* uniform(const QString& name) const;
    bool writes_alpha() const { return _writes_alpha; }
    bool uses_alpha_scissor() const { return _uses_scissor; }
    bool uses_discard() const { return _uses_discard; }
    bool writes_position() const { return _writes_position; }
    bool has_function(const QString& name) const { return _functions.contains(name); }
    // GLSL for one stage ("vertex" or "fragment"): declarations and helpers, that stage's
    // function (named vertex / fragment / sky), varyings as out or in.
    QString stage_code(const QString& stage) const;
    // Distinguishes shaders in the program cache.
    quint64 id() const { return _id; }

private:
    Shader() = default;
    void parse();

    QString _code, _name;
    QString _glsl; // comments blanked, declarations rewritten
    Kind _kind = Kind::Spatial;
    RenderMode _mode;
    std::vector<Uniform> _uniforms;
    QHash<QString, int> _uniform_index;
    QStringList _varyings;                      // "flat vec3 name" forms, qualifiers first
    QHash<QString, QPair<int, int>> _functions; // name -> span in _glsl
    bool _writes_alpha = false, _uses_scissor = false, _uses_discard = false, _writes_position = false;
    quint64 _id = 0;
};
