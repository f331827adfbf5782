/*
 * Draws a frame with OpenGL: the cameras' sun depth maps first, then their views into a
 * multisampled or smoothed target or straight into the window, then the resolve, and the interface
 * last. Within a camera the order is opaque meshes, sky, blob shadows, see-through meshes and
 * particles. GL state such as depth writes, blending and the program in use carries over from step
 * to step, so moving a step means checking what it relies on and leaves behind. A mesh, shadow or
 * sky shader that fails to build stops creation, while missing fonts, smoothing or shadow maps
 * only make the picture plainer.
 */
#include "engine/render/gl/gl_backend.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/content_library.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/font.h"
#include "engine/render/image_file.h"
#include "engine/render/gl/gl_edge_smoother.h"
#include "engine/render/gl/gl_mesh_cache.h"
#include "engine/render/gl/gl_msaa_target.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/gl/gl_shadow_map.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/gl/gl_ui_painter.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_backend.h"
#include "engine/render/window.h"
#include "engine/ui/ui_draw_list.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace velox {

namespace {

/// True when a world box lies wholly outside one side of a view (so drawing it would
/// only cost the vertices).
bool outsideView(const glm::mat4& viewProj, const MeshRenderer& r) {
    glm::vec3 lo, hi;
    r.worldBounds(lo, hi);
    // Bits 0, 1 and 2 of `i` pick the low or high x, y and z, so 0..7 gives the eight corners.
    glm::vec4 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = viewProj * glm::vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.f);
    // In clip space a point is inside while -w <= c <= w on each axis. The box is out only when
    // all corners fail the same side; comparing with w instead of dividing by it keeps the test
    // right for corners behind the camera. A box that misses the view only diagonally still counts
    // as inside.
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.f, 1.f}) {
            bool allOut = true;
            for (const glm::vec4& c : corners) allOut = allOut && side * c[axis] > c.w;
            if (allOut) return true;
        }
    return false;
}

/// A camera's shadow for this frame: whether it has one, and the sun's view of it.
struct CameraShadow {
    bool on = false;
    // Stays the identity while `on` is false; it is still uploaded then, with uShadows at 0.
    glm::mat4 viewProj{1.f};
};

class GlRenderBackend : public RenderBackend {
public:
    // The lambda holds the engine by reference, so the engine must outlive the texture cache. The
    // blob mesh is made once at size 1 and scaled to each object when drawn.
    GlRenderBackend(Engine& engine, Window& window)
        : m_engine(engine), m_window(window),
          m_textures(engine.log(), [&engine](const std::string& name) { return engine.scenes().content().resolve(name); }),
          m_ui(m_textures, m_font, m_boldFont), m_blob(procedural::disc(1.f, 24, glm::vec4(0, 0, 0, 0.45f))), m_msaa(engine.log()) {}

    // Fonts and edge smoothing are optional: their failure is logged and start-up goes on. An
    // error from the three scene programs or from the interface painter is returned and makes
    // creation fail.
    std::string init() {
        std::string error;
        if (!m_font.load(Font::kDefaultPath, error)) m_engine.log().warning("text will not show: {}", error);
        if (!m_boldFont.load(Font::kDefaultBoldPath, error)) m_engine.log().warning("bold text will show in the regular face: {}", error);
        if (std::string e = m_program.build(glsl::kMeshVertex, glsl::kMeshFragment); !e.empty()) return "mesh " + e;
        if (std::string e = m_shadowProgram.build(glsl::kShadowVertex, glsl::kShadowFragment); !e.empty()) return "shadow " + e;
        if (std::string e = m_skyProgram.build(glsl::kSkyVertex, glsl::kSkyFragment); !e.empty()) return "sky " + e;
        // The core profile refuses to draw without a vertex array bound, even when no attributes
        // are read, as for the sky.
        glGenVertexArrays(1, &m_emptyVao);
        if (std::string e = m_smoother.init(); !e.empty()) m_engine.log().warning("edges will not be smoothed: {}", e);
        return m_ui.init();
    }

    ~GlRenderBackend() override {
        if (m_emptyVao) glDeleteVertexArrays(1, &m_emptyVao);
    }

    void draw(const RenderFrame& frame) override {
        const glm::ivec2 screen = m_window.drawableSize();
        // Every camera's shadow map first: switching targets in the middle of the frame
        // would make a software renderer finish (and pay for) what it had so far.
        std::vector<CameraShadow> shadows(frame.cameras.size());
        while (m_shadowMaps.size() < shadows.size()) m_shadowMaps.push_back(std::make_unique<GlShadowMap>());
        // Maps are added as the camera count grows and kept when it falls. Map i serves whichever
        // camera stands at place i this frame.
        for (std::size_t i = 0; i < frame.cameras.size(); ++i)
            shadows[i].on = drawShadowMap(*frame.cameras[i], frame, *m_shadowMaps[i], shadows[i].viewProj);
        GLuint target = m_msaa.bind(screen, frame.quality.msaaSamples);
        // The assignment inside the condition matters: `target` becomes the smoother's
        // framebuffer, or 0 for the window. Multisampling wins when both are wanted, because a
        // nonzero target skips the smoother.
        const bool smoothing = !target && frame.quality.smoothEdges && (target = m_smoother.bind(screen)) != 0;
        glViewport(0, 0, screen.x, screen.y);
        // glClear obeys the scissor box and the depth mask, so both are reset before the whole
        // target is cleared, including parts no camera covers.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (std::size_t i = 0; i < frame.cameras.size(); ++i)
            drawCamera(*frame.cameras[i], frame, screen, target, shadows[i].on ? m_shadowMaps[i].get() : nullptr, shadows[i].viewProj);
        // The interface goes on after the samples are resolved: its glyphs and panels are
        // smooth already, and painting them once per pixel is cheaper.
        glDisable(GL_SCISSOR_TEST); // the resolve covers the whole window
        // Asked first because `target` is nonzero in both cases.
        if (smoothing) m_smoother.resolve(screen);
        else if (target) m_msaa.resolve(screen);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screen.x, screen.y);
        if (frame.ui) m_ui.paint(*frame.ui, screen);
    }

    // Reads the back buffer, so it belongs between `draw` and `present`: after a swap the contents
    // of that buffer are undefined.
    std::string capture(const std::string& path) override {
        const glm::ivec2 size = m_window.drawableSize();
        if (size.x <= 0 || size.y <= 0) return "the window has no size";
        std::vector<unsigned char> pixels(static_cast<std::size_t>(size.x * size.y * 4));
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Blending can leave alpha below full in the window; the saved picture is made opaque.
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        // OpenGL's rows start at the bottom.
        if (!writePng(path, size.x, size.y, pixels.data(), true)) return "cannot write " + path;
        return {};
    }

    void present() override {
        m_window.swapBuffers();
        // Counts presents, not draws: the first collection comes with the 120th swap.
        if (++m_frames % 120 == 0) m_meshes.collect();
    }

private:
    // `m_program` must be in use, since uniforms go to the current program. A texture of 0 turns
    // texturing off and leaves the old binding alone; another one is bound to the active unit,
    // which `drawCamera` has set to 0 to match uTex.
    void setMaterial(const glm::vec4& colour, bool lit, GLuint texture) {
        glUniform4fv(m_program.uniform("uColour"), 1, glm::value_ptr(colour));
        glUniform1i(m_program.uniform("uLit"), lit ? 1 : 0);
        glUniform1i(m_program.uniform("uTextured"), texture ? 1 : 0);
        if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    }

    void drawMesh(const GlMesh& gpu, const glm::mat4& model) {
        // The inverse transpose keeps normals at right angles to their surface under uneven scale:
        // where positions are stretched by 4 in y, a normal's y is divided by 4.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(m_program.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(m_program.uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        handOver();
    }

    /// Every few draws, hands what is queued to the GL to start on. A software renderer
    /// (llvmpipe) otherwise only begins filling pixels once the whole pass is queued; in
    /// parts, its drawing threads fill the first meshes while the next ones are prepared.
    /// To a GPU driver, a flush this rare only sends the work a little sooner.
    void handOver() {
        // The count runs on through shadow passes, cameras and frames; the eighth draw flushes and
        // starts it again.
        if (++m_drawsQueued < kDrawsPerHandOver) return;
        glFlush();
        m_drawsQueued = 0;
    }

    void drawRenderer(const MeshRenderer& r) {
        const auto& mesh = r.mesh();
        if (!mesh || mesh->indices.empty()) return;
        GLuint texture = m_textures.picture(r.texture());
        // The model's own picture is used only when the renderer names no texture. A name that
        // yields none leaves the plain colour.
        if (!texture && r.texture().empty() && r.modelPicture()) texture = m_textures.modelPicture(*r.modelPicture());
        setMaterial(r.colour(), !r.unlit(), texture);
        drawMesh(m_meshes.get(mesh), r.transform().localToWorldMatrix());
    }

    /// The sun's direction and colour (a default sun when the scene has no light).
    static void sunOf(const RenderFrame& frame, glm::vec3& dir, glm::vec3& colour) {
        // The direction is the way the light travels, here mostly downward; the sky negates it to
        // find the sun.
        dir = glm::normalize(glm::vec3(0.3f, -1.f, 0.4f));
        colour = glm::vec3(1.f);
        if (frame.light) {
            dir = frame.light->direction();
            colour = frame.light->colour() * frame.light->intensity();
        }
    }

    /// Draws the casters' depth as the sun sees them around this camera's view; returns
    /// false (and the camera draws unshadowed) when this quality level has no shadow map.
    bool drawShadowMap(const Camera& camera, const RenderFrame& frame, GlShadowMap& map, glm::mat4& shadowViewProj) {
        const int size = frame.quality.shadowMapSize;
        if (size <= 0 || m_shadowsBroken) return false;
        if (!map.ensure(size)) {
            m_engine.log().warning("shadow maps ({0}x{0}) are not available here; drawing without them", size);
            // Stays set for the life of the backend, so the warning comes once and a smaller size
            // chosen later is not tried either.
            m_shadowsBroken = true;
            return false;
        }
        glm::vec3 lightDir, lightColour;
        sunOf(frame, lightDir, lightColour);
        // The square covers what is in front of the camera, a little behind it too.
        const float radius = frame.quality.shadowDistance * 0.5f;
        // With a shadow distance of 100 the radius is 50 and the centre lies 40 ahead, so the
        // reach along the view is from 10 behind the camera to 90 in front.
        const glm::vec3 focus = camera.transform().position() + camera.transform().forward() * (radius * 0.8f);
        shadowViewProj = GlShadowMap::fit(focus, lightDir, radius, size);
        map.beginDrawing();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        // Pushes the stored depth away from the sun, further on steep slopes, so that rounding
        // does not make a surface shadow itself.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.f, 4.f);
        m_shadowProgram.use();
        glUniformMatrix4fv(m_shadowProgram.uniform("uShadowViewProj"), 1, GL_FALSE, glm::value_ptr(shadowViewProj));
        for (const MeshRenderer* r : frame.meshes) {
            // A depth map cannot hold partial cover, so see-through things cast nothing here. The
            // box is tested against the sun's view, not the camera's: an object out of the
            // camera's sight can still throw its shadow into the picture.
            if (!r->castShadows() || r->colour().a < 0.999f || outsideView(shadowViewProj, *r)) continue;
            const auto& mesh = r->mesh();
            if (!mesh || mesh->indices.empty()) continue;
            const GlMesh& gpu = m_meshes.get(mesh);
            glUniformMatrix4fv(m_shadowProgram.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(r->transform().localToWorldMatrix()));
            glBindVertexArray(gpu.vao);
            glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
            handOver();
        }
        // Left on, it would shift the depth of the camera passes too.
        glDisable(GL_POLYGON_OFFSET_FILL);
        return true;
    }

    // Needs an environment, which `drawCamera` checks first, and leaves the sky program in use, so
    // the caller must switch back.
    void drawSky(const glm::mat4& viewProj, const RenderFrame& frame) {
        const Environment& env = *frame.environment;
        glm::vec3 lightDir, lightColour;
        sunOf(frame, lightDir, lightColour);
        // Drawn after the opaque meshes at the far plane: only uncovered pixels pay for it.
        glEnable(GL_DEPTH_TEST);
        // A sky at depth 1 passes against the cleared depth of 1; with GL_LESS it would be
        // rejected.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        m_skyProgram.use();
        const glm::mat4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(m_skyProgram.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
        // Squaring approximates the screen's curve: the default horizon 0.6, 0.7, 0.85 becomes
        // 0.36, 0.49, 0.7225.
        const glm::vec3 zenith = env.skyColour() * env.skyColour(), horizon = env.fogColour() * env.fogColour(); // to linear light
        glUniform3fv(m_skyProgram.uniform("uZenith"), 1, glm::value_ptr(zenith));
        glUniform3fv(m_skyProgram.uniform("uHorizon"), 1, glm::value_ptr(horizon));
        const glm::vec3 toSun = -lightDir;
        glUniform3fv(m_skyProgram.uniform("uSunDir"), 1, glm::value_ptr(toSun));
        glUniform3fv(m_skyProgram.uniform("uSunColour"), 1, glm::value_ptr(lightColour));
        // Without a scene light the meshes still get the default sun, but the sky is told there is
        // none.
        glUniform1i(m_skyProgram.uniform("uSun"), frame.light ? 1 : 0);
        glBindVertexArray(m_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    // Draws one camera's view into its rectangle of `target`; a null `shadowMap` means no shadows.
    // It sets the depth, blend and cull state it needs instead of trusting what the last pass
    // left.
    void drawCamera(const Camera& camera, const RenderFrame& frame, glm::ivec2 screen, GLuint target, const GlShadowMap* shadowMap,
                    const glm::mat4& shadowViewProj) {
        const glm::ivec4 rect = camera.pixelRect(screen);
        const float aspect = static_cast<float>(rect.z) / static_cast<float>(rect.w);
        const glm::mat4 viewProj = camera.projectionMatrix(aspect, frame.quality.drawDistance) * camera.viewMatrix();
        const bool shadows = shadowMap != nullptr;

        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(rect.x, rect.y, rect.z, rect.w);
        glEnable(GL_SCISSOR_TEST); // clear and draw only inside this camera's rectangle
        glScissor(rect.x, rect.y, rect.z, rect.w);
        const glm::vec4 bg = camera.backgroundColour();
        glClearColor(bg.r, bg.g, bg.b, 1);
        glDepthMask(GL_TRUE);
        // Depth is cleared along with colour, so a later camera whose rectangle overlaps an
        // earlier one covers it.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Both sides of a triangle are drawn, so a mesh's winding does not decide what shows.
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);

        m_program.use();
        glUniformMatrix4fv(m_program.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        // Samplers take texture unit numbers, not texture names; these must match the
        // glActiveTexture calls below.
        glUniform1i(m_program.uniform("uTex"), 0);
        glUniform1i(m_program.uniform("uShadowMap"), 1);
        glUniform1i(m_program.uniform("uShadows"), shadows ? 1 : 0);
        glUniformMatrix4fv(m_program.uniform("uShadowViewProj"), 1, GL_FALSE, glm::value_ptr(shadowViewProj));
        if (shadows) {
            // A distance of 100 over a map of 2048 gives about 0.049 metres per texel.
            // uShadowTexel is the same step in the map's 0..1 coordinates.
            const float texelMetres = frame.quality.shadowDistance / static_cast<float>(shadowMap->size());
            glUniform1f(m_program.uniform("uShadowOffset"), texelMetres);
            glUniform1f(m_program.uniform("uShadowTexel"), 1.f / static_cast<float>(shadowMap->size()));
            glUniform1i(m_program.uniform("uShadowTaps"), 4);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, shadowMap->texture());
        }
        // Back to unit 0 even after the shadow map was bound, because `setMaterial` binds to the
        // active unit.
        glActiveTexture(GL_TEXTURE0);
        glm::vec3 lightDir, lightColour;
        sunOf(frame, lightDir, lightColour);
        // The fallback equals the default of `Environment`, so a scene without one gets the same
        // ambient light as a scene with an untouched one.
        glm::vec3 ambient = frame.environment ? frame.environment->ambientColour() : glm::vec3(0.35f, 0.38f, 0.45f);
        ambient *= ambient; // to linear light
        glUniform3fv(m_program.uniform("uLightDir"), 1, glm::value_ptr(lightDir));
        glUniform3fv(m_program.uniform("uLightColour"), 1, glm::value_ptr(lightColour));
        glUniform3fv(m_program.uniform("uAmbient"), 1, glm::value_ptr(ambient));
        const glm::vec3 eye = camera.transform().position();
        glUniform3fv(m_program.uniform("uEye"), 1, glm::value_ptr(eye));
        const bool fog = frame.environment && frame.environment->fog() && frame.quality.fog;
        glUniform1i(m_program.uniform("uFog"), fog ? 1 : 0);
        if (fog) {
            // Squared like the sky's horizon, so far meshes fade into the same shade.
            const glm::vec3 fogColour = frame.environment->fogColour() * frame.environment->fogColour();
            glUniform3fv(m_program.uniform("uFogColour"), 1, glm::value_ptr(fogColour));
            glUniform2f(m_program.uniform("uFogRange"), frame.environment->fogStart(), frame.environment->fogEnd());
        }

        std::vector<const MeshRenderer*> translucent;
        std::vector<std::pair<float, const MeshRenderer*>> opaque;
        for (const MeshRenderer* r : frame.meshes) {
            if (outsideView(viewProj, *r)) continue;
            // Goes with the see-through meshes whatever its alpha, or is dropped when the quality
            // level has no blob shadows.
            if (r->isBlobShadow()) {
                if (frame.quality.blobShadows) translucent.push_back(r);
            } else if (r->colour().a < 0.999f) {
                translucent.push_back(r);
            } else {
                // Things standing up (cars, walls), nearest first; then flat ones (road,
                // ground), smallest first. The depth test then spares the pixels hidden
                // behind: the road under the cars, the ground under the road.
                glm::vec3 lo, hi;
                r->worldBounds(lo, hi);
                const bool flat = hi.y - lo.y < 0.05f;
                // Adding 1e9 puts flat things behind standing ones at ordinary distances. Floats
                // are 64 apart there: areas of 100 and 40000 stay distinct, while 10 and 20 tie
                // and the stable sort keeps their list order.
                const float key = flat ? 1e9f + (hi.x - lo.x) * (hi.z - lo.z) : glm::length((lo + hi) * 0.5f - eye);
                opaque.emplace_back(key, r);
            }
        }
        std::stable_sort(opaque.begin(), opaque.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [distance, r] : opaque) drawRenderer(*r);
        if (frame.environment && frame.environment->sky()) {
            drawSky(viewProj, frame);
            // The uniforms and draws below belong to the mesh program, which `drawSky` replaced.
            m_program.use();
        }

        // Everything see-through: blended, depth-tested, not writing depth.
        glEnable(GL_BLEND);
        // Alpha has its own factors so that cover adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
        // 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // Holds for the rest of this camera; the next `drawCamera` sets it anew.
        glUniform1i(m_program.uniform("uShadows"), 0);
        if (frame.quality.blobShadows) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            // The negative offset pulls the discs slightly nearer, so they win the depth test
            // against the ground they lie on.
            glPolygonOffset(-1, -1);
            // Once is enough for the loop, as `drawMesh` changes only the matrices.
            setMaterial(glm::vec4(1.f), false, 0);
            for (const MeshRenderer* r : frame.meshes) {
                // The full list is used, not the view-tested one, so an object just out of view
                // still gets its blob.
                if (!r->blobShadow()) continue;
                glm::vec3 lo, hi;
                r->worldBounds(lo, hi);
                // A size set on the renderer wins; otherwise a box of 2 by 4 metres gets 0.6 * 4 =
                // 2.4. The disc sits at the bottom of the box and rises with it.
                const float radius = r->blobShadowSize() > 0 ? r->blobShadowSize() : 0.6f * std::max(hi.x - lo.x, hi.z - lo.z);
                const glm::vec3 at((lo.x + hi.x) * 0.5f, lo.y + 0.02f, (lo.z + hi.z) * 0.5f);
                drawMesh(m_meshes.get(m_blob), glm::scale(glm::translate(glm::mat4(1.f), at), glm::vec3(radius, 1, radius)));
            }
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        const glm::vec3 camFwd = camera.transform().forward();
        // Farthest first along the view direction, since blending needs what lies behind to be
        // painted already. Distance is taken from the object's origin, not its box.
        std::stable_sort(translucent.begin(), translucent.end(), [&](const MeshRenderer* a, const MeshRenderer* b) {
            return glm::dot(a->transform().position() - eye, camFwd) > glm::dot(b->transform().position() - eye, camFwd);
        });
        for (const MeshRenderer* r : translucent) {
            // Uses the offset of -1, -1 set above: blob renderers are in this list only when that
            // block has run.
            if (r->isBlobShadow()) glEnable(GL_POLYGON_OFFSET_FILL); // on the ground, drawn over it
            drawRenderer(*r);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        drawParticles(camera, frame);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // Gathers the particles of all emitters into one mesh of camera-facing quads and draws it in
    // one call. They are not sorted, and come after the see-through meshes whatever their
    // distance.
    void drawParticles(const Camera& camera, const RenderFrame& frame) {
        const glm::quat rot = camera.transform().rotation();
        const glm::vec3 right = rot * glm::vec3(1, 0, 0), up = rot * glm::vec3(0, 1, 0);
        const float density = std::clamp(frame.quality.particleDensity, 0.f, 1.f);
        if (density <= 0) return;
        // Density 0.5 shows every second particle and 0.3 every third; 0.7 still shows all, as
        // 1.43 rounds to 1.
        const int every = std::max(1, static_cast<int>(std::lround(1.f / density)));
        Mesh quads;
        for (const ParticleEmitter* e : frame.emitters) {
            int n = 0;
            for (const auto& p : e->particles()) {
                // The count restarts for each emitter, so its first particle is shown at any
                // density above zero.
                if (n++ % every) continue;
                const float h = e->sizeOf(p) * 0.5f;
                const glm::vec4 c = e->colourOf(p);
                const glm::vec3 nrm = -camera.transform().forward();
                const auto a = quads.add({p.position - right * h - up * h, nrm, c, {0, 0}});
                const auto b = quads.add({p.position + right * h - up * h, nrm, c, {1, 0}});
                const auto d = quads.add({p.position + right * h + up * h, nrm, c, {1, 1}});
                const auto f = quads.add({p.position - right * h + up * h, nrm, c, {0, 1}});
                quads.quad(a, b, d, f);
            }
        }
        if (quads.indices.empty()) return;
        setMaterial(glm::vec4(1.f), false, 0);
        // Switched on for this draw alone; left on, it would carry over to the next camera's
        // meshes. The corners are already in world space, hence the identity matrix.
        glUniform1i(m_program.uniform("uSoft"), 1);
        drawMesh(m_meshes.stream(quads), glm::mat4(1.f));
        glUniform1i(m_program.uniform("uSoft"), 0);
    }

    Engine& m_engine;
    Window& m_window;
    GlProgram m_program;
    GlProgram m_shadowProgram;
    GlProgram m_skyProgram;
    std::vector<std::unique_ptr<GlShadowMap>> m_shadowMaps; // one per camera
    GLuint m_emptyVao = 0;
    bool m_shadowsBroken = false;
    GlMeshCache m_meshes;
    GlTextureCache m_textures;
    Font m_font;
    Font m_boldFont;
    // Must stay below the texture cache and the fonts it is given: members are built in
    // declaration order.
    GlUiPainter m_ui;
    std::shared_ptr<const Mesh> m_blob;
    unsigned long long m_frames = 0;
    /// Measured on llvmpipe at 1280x720 (Medium): 8 to 16 beat both never and every 3.
    static constexpr int kDrawsPerHandOver = 8;
    int m_drawsQueued = 0;
    GlMsaaTarget m_msaa;
    GlEdgeSmoother m_smoother;
};

} // namespace

// On failure the partly set up backend is destroyed on return; on success `error` is left empty.
std::unique_ptr<RenderBackend> makeGlRenderBackend(Engine& engine, Window& window, std::string& error) {
    auto backend = std::make_unique<GlRenderBackend>(engine, window);
    error = backend->init();
    if (!error.empty()) return nullptr;
    return backend;
}

} // namespace velox
