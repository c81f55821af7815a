/*
 * Draws one frame of a viewport into its render targets. `render` first collects the visible items
 * into `_list`, then uploads the frame's uniform block, draws the shadow cascades, and draws depth
 * pre-pass, opaque items, sky and transparent items before resolving and post-processing. The
 * passes share `draw_items`, which picks a program per material and pass and skips GL state that
 * is already set. `_pass_mark` ties a program to the pass matrix it last received, so it must be
 * renewed whenever that matrix changes.
 */
#include "scene_renderer.h"

#include "camera_3d.h"
#include "directional_light.h"
#include "geometry_node.h"
#include "instance_buffer.h"
#include "material_binder.h"
#include "mesh.h"
#include "pass_timer.h"
#include "point_light.h"
#include "post_process.h"
#include "render_targets.h"
#include "renderer.h"
#include "shader_program.h"
#include "shadow_cascades.h"
#include "sky_renderer.h"
#include "vertex_layout.h"

#include <QOpenGLExtraFunctions>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_set>

namespace {
// Mirrors FrameData of scene_common.glsl (std140: every member a vec4 or mat4).
struct FrameUniforms {
    // Field order and sizes are the memory layout the shader reads, so a change here needs the
    // same change in the GLSL block.
    float view[16], projection[16], view_projection[16], inv_view[16], inv_projection[16];
    float camera_position[4], viewport[4], time[4], ambient[4], env_flags[4], fog_color[4], fog_params[4],
        counts[4];
    float dir_direction[4][4], dir_color[4][4];
    float shadow_matrix[4][16];
    // One value for each of up to four cascades, packed as a single vec4; as a float array std140
    // would pad every element to 16 bytes.
    float shadow_splits[4];
    float shadow_rect[4][4];
    float shadow_texel[4];
    float shadow_params[4];
    float point_position[RenderList::MAX_POINTS][4];
    float point_color[RenderList::MAX_POINTS][4];
    float point_params[RenderList::MAX_POINTS][4];
};

// Qt stores the matrix column by column, as GL expects, so it is copied without transposing.
void put(float* dst, const QMatrix4x4& m) {
    memcpy(dst, m.constData(), 16 * sizeof(float));
}
void put(float* dst, const QVector3D& v, float w) {
    dst[0] = v.x(), dst[1] = v.y(), dst[2] = v.z(), dst[3] = w;
}
void put(float* dst, float x, float y, float z, float w) {
    dst[0] = x, dst[1] = y, dst[2] = z, dst[3] = w;
}

// Turns the material state into compile-time switches. Blend, culling and similar choices
// therefore lead to different shader text, and not to branches at run time.
QByteArray state_defines(const MaterialState& s) {
    QByteArray d;
    if (s.blend == MaterialState::Blend::Mix) d += "#define BLEND_MIX\n";
    if (s.blend == MaterialState::Blend::Add) d += "#define BLEND_ADD\n";
    if (s.alpha_scissor) d += "#define ALPHA_SCISSOR\n";
    if (s.cull == MaterialState::Cull::Disabled) d += "#define DOUBLE_SIDED\n";
    if (s.unshaded) d += "#define UNSHADED\n";
    if (!s.fog) d += "#define NO_FOG\n";
    if (!s.receive_shadows) d += "#define NO_SHADOWS\n";
    if (!s.ambient) d += "#define NO_AMBIENT\n";
    d += "#define BILLBOARD_MODE " + QByteArray::number(s.billboard) + "\n";
    return d;
}

// Marks of what a pass last set on a program; shared by every viewport, so never repeated.
quint64 next_pass_mark() {
    static quint64 counter = 0;
    return ++counter;
}

// The first directional light that lights the sky wins. Its direction is negated to point towards
// the sun, with w = 1; without such a light w and the colour are 0.
SkyRenderer::Sun sun_of(const RenderList& list) {
    for (DirectionalLight* l : list.directional)
        if (l->lights_sky())
            return {QVector4D(-l->direction(), 1.0f), QVector4D(l->color() * l->energy(), 1.0f)};
    return {QVector4D(0, 1, 0, 0), QVector4D(0, 0, 0, 0)};
}
} // namespace

SceneRenderer::~SceneRenderer() {
    release_gpu();
}

// Expects `targets` to have been sized already and the shared context to be current. Without a
// camera no items are drawn, yet the targets are still cleared, resolved and post-processed, so
// the output does not keep an old frame.
void SceneRenderer::render(Node3D* root, Camera3D* camera, const Environment& env, RenderTargets& targets,
                           const FrameSettings& settings, RenderStats& stats) {
    auto* f = Renderer::gl();
    stats = RenderStats();
    const QSize size = targets.size();
    const float aspect = float(size.width()) / float(std::max(size.height(), 1));

    ViewSetup view;
    view.size = size;
    view.lod_threshold = settings.lod_threshold;
    if (camera) {
        view.projection = camera->projection_matrix(aspect);
        view.camera_world = camera->world_transform();
        view.view = view.camera_world.inverted();
        // The camera's world matrix holds its position in column 3 and its backward axis in column
        // 2, hence the minus for the forward direction.
        view.position = view.camera_world.column(3).toVector3D();
        view.forward = -view.camera_world.column(2).toVector3D().normalized();
        view.cull_mask = camera->cull_mask();
        view.orthographic = camera->projection() == Camera3D::Projection::Orthographic;
        // In a perspective matrix element (1, 1) is 1 / tan(fov / 2): 60 degrees gives 1.732, and
        // so 0.577 here. In an orthographic one it is 2 / height, so the next line gives back the
        // height. Only the value that suits the projection has a meaning.
        view.tan_half_fov = 1.0f / std::max(view.projection(1, 1), 1e-6f);
        view.ortho_height = 2.0f / std::max(view.projection(1, 1), 1e-6f);
        _list.collect(root, view, true);
    } else {
        _list.collect(nullptr, view, false);
    }
    stats.nodes = _list.node_count;
    stats.visible.objects = _list.object_count;

    Sky* sky = env.sky.get();
    // The sky can be needed for reflections or ambient light while the background is a plain
    // colour, so this test is wider than the one for drawing it below.
    const bool sky_used =
        sky && (env.background == Environment::Background::Sky || env.reflections_from_sky ||
                env.ambient_source == Environment::AmbientSource::Sky);
    std::vector<Cascade> cascades;
    DirectionalLight* shadow = _list.shadow_light;
    // The atlas is asked for last, so a frame that has no shadow light or no casters never
    // allocates it. If it cannot be made the frame goes on without shadows.
    const bool shadows = camera && shadow && !_list.casters.empty() && settings.shadow_atlas_size > 0 &&
                         targets.ensure_shadow_atlas(settings.shadow_atlas_size);
    if (shadows) {
        CascadeInput in;
        in.camera_world = view.camera_world;
        in.camera_projection = view.projection;
        in.camera_near = camera->near();
        in.camera_far = camera->far();
        in.light_direction = shadow->direction();
        in.max_distance = shadow->shadow_max_distance();
        in.splits = shadow->shadow_splits();
        in.atlas_size = targets.shadow_atlas_size();
        in.caster_reach = _list.caster_reach;
        cascades = compute_cascades(in);
    }
    // Comes after the cascades are known, as their matrices and rectangles are part of the block.
    // Without shadows an atlas size of 1 keeps the texel size finite.
    upload_frame(view, env, settings, sky_used ? sky : nullptr, cascades, shadows ? targets.shadow_atlas_size() : 1,
                 shadow ? std::min(shadow->shadow_max_distance(), camera->far()) : 0,
                 shadow ? shadow->shadow_blur() : 1, shadow ? shadow->shadow_normal_bias() : 1);
    VertexLayout::set_defaults(false);
    _pass_mark = next_pass_mark();
    if (!cascades.empty()) {
        PassTimer::Scope timed(settings.timer, PassTimer::Shadows);
        render_shadows(targets, cascades, stats);
    }

    const SkyRenderer::Sun sun = sun_of(_list);
    if (sky_used) SkyRenderer::update_radiance(*sky, sun, targets.hdr());

    // Follows the shadow pass, which leaves its own viewport set and no target of this viewport
    // bound.
    targets.bind_scene();
    // Clearing obeys the write masks, so a mask left off by earlier drawing would keep old colour
    // or depth in the target.
    f->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    f->glDepthMask(GL_TRUE);
    if (settings.transparent_background)
        f->glClearColor(0, 0, 0, 0);
    else
        f->glClearColor(env.background_color.x(), env.background_color.y(), env.background_color.z(), 1);
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Both units get a texture even when the feature is off: the fallback depth compares as
    // unshadowed, and the black cube contributes no light.
    f->glActiveTexture(GL_TEXTURE0);
    f->glBindTexture(GL_TEXTURE_2D, shadows ? targets.shadow_texture()
                                            : Renderer::fallback_texture(Renderer::Fallback::ShadowDepth));
    f->glActiveTexture(GL_TEXTURE1);
    f->glBindTexture(GL_TEXTURE_CUBE_MAP, sky_used && sky->radiance_map()
                                              ? sky->radiance_map()
                                              : Renderer::fallback_texture(Renderer::Fallback::BlackCube));
    if (camera) {
        const QMatrix4x4 view_projection = view.projection * view.view;
        // Programs last used for a shadow cascade still hold the light's matrix; a new mark makes
        // them take the camera's.
        _pass_mark = next_pass_mark();
        if (!_list.prepass.empty()) {
            PassTimer::Scope timed(settings.timer, PassTimer::DepthPrepass);
            // Only depth is laid down here. The opaque pass then tests with less-or-equal, so the
            // nearest surface still passes against its own depth while hidden ones are rejected
            // before shading.
            f->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            draw_items(_list.prepass, ProgramCache::Pass::Depth, view_projection, stats.visible);
            f->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            _pass_mark = next_pass_mark();
        }
        // Held in an optional so that `reset` can end this timing before the transparent one
        // starts.
        std::optional<PassTimer::Scope> opaque(std::in_place, settings.timer, PassTimer::Opaque); // with the sky
        draw_items(_list.opaque, ProgramCache::Pass::Color, view_projection, stats.visible);
        if (sky && env.background == Environment::Background::Sky && !settings.transparent_background) {
            // Without the translation the sky turns with the camera but never comes nearer when it
            // moves.
            QMatrix4x4 rotation_only = view.view;
            rotation_only.setColumn(3, QVector4D(0, 0, 0, 1));
            QMatrix4x4 sky_projection;
            // Rebuilds the field of view in degrees: 2 x atan(0.577) is 60. An orthographic camera
            // has none, so a fixed 60 stands in for it.
            sky_projection.perspective(
                view.orthographic ? 60.0f : 2.0f * std::atan(view.tan_half_fov) * 180.0f / float(M_PI),
                aspect, 0.1f, 10.0f);
            SkyRenderer::draw_background(*sky, sky_projection * rotation_only, sun);
            ++stats.visible.draw_calls;
            ++stats.visible.triangles;
            _pass_mark = next_pass_mark();
        }
        opaque.reset();
        PassTimer::Scope timed(settings.timer, PassTimer::Transparent);
        // Drawn after the sky, so that transparent surfaces blend over it and are not covered by
        // it.
        draw_items(_list.transparent, ProgramCache::Pass::Color, view_projection, stats.visible);
    }
    // The context is shared by all viewports, so state that the last item may have changed is put
    // back before other code draws.
    f->glDisable(GL_BLEND);
    f->glDepthMask(GL_TRUE);
    f->glBindVertexArray(0);
    {
        PassTimer::Scope timed(settings.timer, PassTimer::Resolve);
        // Must precede post-processing: with multisampling, the scene texture has no picture until
        // this copy.
        targets.resolve();
    }
    PostProcess::run(targets, env, settings.timer);
    // Read at the end, when the targets and buffers this frame needed exist. The figure covers all
    // viewports.
    stats.video_memory_mb = double(GpuResource::video_memory_bytes()) / (1024.0 * 1024.0);
}

// Fills the whole block anew for each frame and leaves it bound to uniform binding point 0. `sky`
// is null when the frame does not use one, which turns the sky flags off.
void SceneRenderer::upload_frame(const ViewSetup& view, const Environment& env, const FrameSettings& settings,
                                 Sky* sky, const std::vector<Cascade>& cascades, int atlas_size,
                                 float max_distance, float blur, float bias) {
    auto* f = Renderer::gl();
    auto u = std::make_unique<FrameUniforms>();
    // Slots past the light and cascade counts stay zero.
    memset(u.get(), 0, sizeof(FrameUniforms));
    put(u->view, view.view);
    put(u->projection, view.projection);
    put(u->view_projection, view.projection * view.view);
    // The view matrix was made by inverting the camera's world matrix, so that matrix is the
    // inverse needed here.
    put(u->inv_view, view.camera_world);
    put(u->inv_projection, view.projection.inverted());
    put(u->camera_position, view.position, 1);
    put(u->viewport, float(view.size.width()), float(view.size.height()),
        1.0f / float(std::max(view.size.width(), 1)), 1.0f / float(std::max(view.size.height(), 1)));
    put(u->time, float(settings.time), 0, 0, 0);
    put(u->ambient, env.ambient_color * env.ambient_energy, env.ambient_energy);
    const bool radiance = sky && sky->radiance_map() != 0;
    // The last value is the highest mip level of the sky's radiance: 5 levels give 4. Before a map
    // exists it is estimated from the size, so 256 gives log2(256) = 8.
    put(u->env_flags, env.reflections_from_sky && sky ? 1.0f : 0.0f,
        env.ambient_source == Environment::AmbientSource::Sky && sky ? 1.0f : 0.0f, env.sky_energy,
        radiance ? float(sky->radiance_levels() - 1)
                 : float(std::log2(std::max(sky ? sky->radiance_size() : 1, 1))));
    put(u->fog_color, env.fog.color, env.fog.density);
    put(u->fog_params, env.fog.enabled ? 1.0f : 0.0f, env.fog.sky_affect, env.fog.sun_scatter, 0);
    put(u->counts, float(_list.directional.size()), float(_list.points.size()), float(cascades.size()), 0);
    // The block has room for four directional lights and `MAX_POINTS` point lights; both loops
    // rely on the list keeping within that.
    for (size_t i = 0; i < _list.directional.size(); ++i) {
        const DirectionalLight* l = _list.directional[i];
        put(u->dir_direction[i], l->direction(), l->specular());
        // The w of the colour marks the one light that has shadows, and only if cascades were
        // really made.
        put(u->dir_color[i], l->color() * l->energy(),
            l == _list.shadow_light && !cascades.empty() ? 1.0f : 0.0f);
    }
    // Filter taps stay a texel inside their cascade's rectangle, never reading its neighbour's.
    const float texel = 1.0f / float(std::max(atlas_size, 1));
    for (size_t c = 0; c < cascades.size(); ++c) {
        put(u->shadow_matrix[c], cascades[c].atlas_matrix);
        u->shadow_splits[c] = cascades[c].split_far;
        const QVector4D& r = cascades[c].atlas_rect;
        // Turns x, y, width, height into low and high limits moved in by one texel. In a 2048
        // atlas the rectangle (0.5, 0, 0.5, 0.5) gets an x range of about 0.50049 to 0.99951.
        put(u->shadow_rect[c], r.x() + texel, r.y() + texel, r.x() + r.z() - texel, r.y() + r.w() - texel);
        u->shadow_texel[c] = cascades[c].texel_world;
    }
    // The blur goes from texels to atlas coordinates. The last two values are 85% of the shadow
    // range and the range itself, so 85 and 100 for a range of 100.
    put(u->shadow_params, blur * texel, bias, max_distance * 0.85f, max_distance);
    for (size_t i = 0; i < _list.points.size(); ++i) {
        const PointLight* l = _list.points[i];
        put(u->point_position[i], l->world_position(), l->range());
        put(u->point_color[i], l->color() * l->energy(), l->attenuation());
        put(u->point_params[i], l->specular(), 0, 0, 0);
    }
    if (!_ubo) f->glGenBuffers(1, &_ubo);
    f->glBindBuffer(GL_UNIFORM_BUFFER, _ubo);
    // Giving the buffer new storage on each upload lets the driver keep the old contents for draws
    // still in flight, where overwriting in place could make it wait.
    f->glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameUniforms), u.get(), GL_STREAM_DRAW);
    f->glBindBufferBase(GL_UNIFORM_BUFFER, 0, _ubo);
    set_gpu_bytes(sizeof(FrameUniforms));
}

// Draws every cascade into its own rectangle of the one atlas. Assumes `ensure_shadow_atlas`
// succeeded in this frame.
void SceneRenderer::render_shadows(RenderTargets& targets, const std::vector<Cascade>& cascades,
                                   RenderStats& stats) {
    auto* f = Renderer::gl();
    f->glBindFramebuffer(GL_FRAMEBUFFER, targets.shadow_framebuffer());
    f->glViewport(0, 0, targets.shadow_atlas_size(), targets.shadow_atlas_size());
    f->glDepthMask(GL_TRUE);
    // One clear serves all cascades; clearing inside the loop would wipe those already drawn, as a
    // clear is not limited by the viewport.
    f->glClear(GL_DEPTH_BUFFER_BIT);
    f->glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes, so that surfaces
    // do not shadow themselves.
    f->glPolygonOffset(1.5f, 3.0f);
    std::vector<int> in_cascade;
    // Counts a node once however often it is drawn: two surfaces in three cascades can be six
    // draws but one object.
    std::unordered_set<const GeometryNode*> drawn;
    for (const Cascade& c : cascades) {
        const QRect& r = c.viewport;
        f->glViewport(r.x(), r.y(), r.width(), r.height());
        const Frustum frustum(c.view_projection);
        in_cascade.clear();
        // Casters are culled again for each cascade, since each covers a different part of the
        // scene.
        for (int index : _list.casters)
            if (frustum.intersects(_list.items[size_t(index)].node->cull_bounds()))
                in_cascade.push_back(index);
        for (int index : in_cascade)
            drawn.insert(_list.items[size_t(index)].node);
        // The same programs serve every cascade with a different matrix, so each cascade needs a
        // mark of its own.
        _pass_mark = next_pass_mark();
        draw_items(in_cascade, ProgramCache::Pass::Shadow, c.view_projection, stats.shadow);
    }
    stats.shadow.objects = int(drawn.size());
    f->glDisable(GL_POLYGON_OFFSET_FILL);
    f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Remembers the program of each material and pass, so the defines are put together only when a
// material is new or its version has changed. Returns null for a material without a shader, and
// `draw_items` skips such items.
ShaderProgram* SceneRenderer::program_for(const DrawItem& item, ProgramCache::Pass pass) {
    const Material& m = *item.material;
    // Leaves four pass values per material: uid 5 with pass value 2 gives 22, and uid 6 starts at
    // 24. A fifth pass would collide with the next material.
    const quint64 key = m.uid() * 4 + quint64(pass);
    auto it = _programs.find(key);
    if (it != _programs.end() && it->version == m.version()) return it->program;
    const ShaderPtr shader = m.shader();
    if (!shader) return nullptr;
    // Entries of freed materials stay behind; start over now and then.
    if (_programs.size() > 4096) _programs.clear();
    ShaderProgram* program = ProgramCache::scene(*shader, m.defines() + state_defines(item.state), pass);
    // The result is stored even when it is unusable, so a broken shader is not looked up again for
    // each item until its material changes.
    _programs.insert(key, {m.version(), program});
    return program;
}

// Draws the listed items in the order given and changes GL state only where an item differs from
// the one before. The caller sets framebuffer, viewport, colour mask and `_pass_mark`. Blending,
// culling and depth testing are left as the last item had them.
void SceneRenderer::draw_items(const std::vector<int>& indices, ProgramCache::Pass pass,
                               const QMatrix4x4& pass_vp, RenderStats::Pass& stats) {
    if (indices.empty()) return;
    auto* f = Renderer::gl();
    ShaderProgram* current = nullptr;
    const Material* current_material = nullptr;
    // No wanted value is -1, so the first item sets every state, whatever earlier code left
    // behind.
    int blend = -1, cull = -1, depth_write = -1, depth_test = -1;
    unsigned vao = 0;
    const bool color = pass == ProgramCache::Pass::Color;
    for (int index : indices) {
        DrawItem& item = _list.items[size_t(index)];
        ShaderProgram* program = program_for(item, pass);
        if (!program || !program->valid()) continue;
        if (program != current) {
            f->glUseProgram(program->handle());
            current = program;
            // Uniforms belong to a program, so the same material has to be applied again after a
            // switch.
            current_material = nullptr;
        }
        // The mark lives on the program, which other viewports may also use. Marks never repeat,
        // so a matrix sent by another viewport is never taken for this pass's own.
        if (program->frame_mark != _pass_mark) {
            f->glUniformMatrix4fv(program->common.pass_view_projection, 1, GL_FALSE, pass_vp.constData());
            program->frame_mark = _pass_mark;
        }
        if (item.material != current_material) {
            MaterialBinder::apply(program, *item.material);
            current_material = item.material;
        }
        const MaterialState& s = item.state;
        // Depth and shadow passes treat every item as opaque.
        const int want_blend = color ? int(s.blend) : 0;
        if (want_blend != blend) {
            blend = want_blend;
            if (s.blend == MaterialState::Blend::Opaque || !color) {
                f->glDisable(GL_BLEND);
            } else {
                // The factor of one on the source means that colours must come out of the shader
                // multiplied by alpha. Half-transparent red, (0.5, 0, 0, 0.5), over opaque blue
                // gives (0.5, 0, 0.5, 1).
                f->glEnable(GL_BLEND);
                if (s.blend == MaterialState::Blend::Add)
                    f->glBlendFunc(GL_ONE, GL_ONE);
                else
                    f->glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        // Shadow casters are drawn from both sides, whatever the material says, so thin or open
        // meshes cast shadows too.
        const int want_cull =
            pass == ProgramCache::Pass::Shadow ? int(MaterialState::Cull::Disabled) : int(s.cull);
        if (want_cull != cull) {
            cull = want_cull;
            if (s.cull == MaterialState::Cull::Disabled || pass == ProgramCache::Pass::Shadow) {
                f->glDisable(GL_CULL_FACE);
            } else {
                f->glEnable(GL_CULL_FACE);
                f->glCullFace(s.cull == MaterialState::Cull::Front ? GL_FRONT : GL_BACK);
            }
        }
        // The depth and shadow passes exist to write depth, so a material that turns writing or
        // testing off is overruled there.
        const int want_write = color ? int(s.depth_write) : 1;
        if (want_write != depth_write) f->glDepthMask((depth_write = want_write) ? GL_TRUE : GL_FALSE);
        const int want_test = color ? int(s.depth_test) : 1;
        if (want_test != depth_test) {
            depth_test = want_test;
            if (want_test) {
                f->glEnable(GL_DEPTH_TEST);
                f->glDepthFunc(GL_LEQUAL);
            } else {
                f->glDisable(GL_DEPTH_TEST);
            }
        }
        const ShaderProgram::Common& loc = program->common;
        f->glUniformMatrix4fv(loc.model, 1, GL_FALSE, item.transform.constData());
        // Only the colour pass evaluates lights, so the other passes skip these uniforms.
        if (color) {
            f->glUniform1i(loc.point_count, item.point_count);
            if (item.point_count > 0) f->glUniform1iv(loc.point_index, item.point_count, item.points.data());
            f->glUniform1i(loc.dir_mask, item.dir_mask);
        }
        const Mesh::GpuSurface& gpu = item.mesh->gpu_surface(item.surface);
        // A mesh may have fewer levels than the item asks for: level 3 of a surface with two
        // levels becomes 1, the coarsest.
        const int lod = std::min(item.lod, int(gpu.first.size()) - 1);
        const int first = gpu.first[size_t(lod)], count = gpu.count[size_t(lod)];
        if (count <= 0) continue;
        if (gpu.vao != vao) f->glBindVertexArray(vao = gpu.vao);
        // Indices are 4 bytes each, so a level starting at index 300 begins at byte 1200.
        const void* offset = reinterpret_cast<const void*>(uintptr_t(first) * 4);
        if (item.instances) {
            InstanceBuffer& ib = *item.instances;
            // The mesh's vertex array can serve several instance buffers, so the attributes are
            // pointed at this item's buffer for every draw.
            f->glBindBuffer(GL_ARRAY_BUFFER, ib.gpu_buffer());
            const GLsizei stride = GLsizei(ib.stride() * sizeof(float));
            for (int row = 0; row < 3; ++row) {
                const GLuint l = GLuint(VertexLayout::INSTANCE_ROW0 + row);
                f->glEnableVertexAttribArray(l);
                f->glVertexAttribPointer(l, 4, GL_FLOAT, GL_FALSE, stride,
                                         reinterpret_cast<const void*>(uintptr_t(row) * 16));
                // A divisor of 1 advances the attribute once per copy, not once per vertex.
                f->glVertexAttribDivisor(l, 1);
            }
            // The three matrix rows take 3 x 16 = 48 bytes. Custom data starts at 64 when colours
            // come in between, else at 48, in the order the instance buffer packs them.
            int extra = 48;
            if (ib.has_colors()) {
                f->glEnableVertexAttribArray(VertexLayout::INSTANCE_COLOR);
                f->glVertexAttribPointer(VertexLayout::INSTANCE_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                                         reinterpret_cast<const void*>(uintptr_t(extra)));
                f->glVertexAttribDivisor(VertexLayout::INSTANCE_COLOR, 1);
                extra += 16;
            }
            if (ib.has_custom()) {
                f->glEnableVertexAttribArray(VertexLayout::INSTANCE_CUSTOM);
                f->glVertexAttribPointer(VertexLayout::INSTANCE_CUSTOM, 4, GL_FLOAT, GL_FALSE, stride,
                                         reinterpret_cast<const void*>(uintptr_t(extra)));
                f->glVertexAttribDivisor(VertexLayout::INSTANCE_CUSTOM, 1);
            }
            f->glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset, item.instance_count);
            // The enabled attributes are stored in the mesh's vertex array; left on, a plain draw
            // of the same mesh would read its transform from this instance buffer. The loop needs
            // the instance locations to be consecutive.
            for (int l = VertexLayout::INSTANCE_ROW0; l <= VertexLayout::INSTANCE_CUSTOM; ++l)
                f->glDisableVertexAttribArray(GLuint(l));
            // 36 indices and 10 copies count as 120 triangles.
            stats.triangles += count / 3 * item.instance_count;
        } else {
            f->glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset);
            stats.triangles += count / 3;
        }
        ++stats.draw_calls;
    }
    // Unbinding keeps later buffer calls from altering the last mesh's vertex array, and depth
    // writing must be on again for the next depth clear to work.
    f->glBindVertexArray(0);
    f->glDepthMask(GL_TRUE);
}

// The programs belong to `ProgramCache`, so only the pointers are dropped here. They must not
// outlive that cache's contents, which `Renderer::release_gpu` clears just before it releases the
// resources.
void SceneRenderer::release_gpu() {
    if (_ubo && Renderer::make_current()) Renderer::gl()->glDeleteBuffers(1, &_ubo);
    _ubo = 0;
    _programs.clear();
    set_gpu_bytes(0);
}
