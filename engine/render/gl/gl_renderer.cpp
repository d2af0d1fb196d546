/*
 * Draws one frame of a scene: the batcher sorts it into triangle lists, two uploads put them on
 * the GPU, and a fixed order of draws composes the picture. Lit geometry goes through the world
 * program and the mesh stream; shadows, sprites and particles go through the flat program and the
 * quad stream. Solids come first and are the ones that write depth, the sea and the blended lists
 * follow without writing it, and the interface, once DrawInterface has set it up, goes on top.
 * Programs and streams are made once in Create, while buffer contents are replaced on each frame
 * that has a camera.
 */
#include "engine/render/gl/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/gl/gl_interface.h"
#include "engine/render/gl/gl_program.h"
#include "engine/ui/ui_system.h"
#include "engine/render/camera.h"

namespace hl {
namespace {

// The solids are flat-shaded, one normal per face, so lighting each corner lights the face
// exactly; the fragments only blend towards the fog, which keeps the software renderer's
// per-pixel cost low.
constexpr const char* kWorldVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec2 uFogRange;
uniform float uTime;
uniform int uSea;
out vec4 vColor;
out float vFog;
const vec3 kToLight = vec3(0.40, 0.82, 0.41);
void main() {
  vec3 p = aPosition;
  vec3 n = aNormal;
  float crest = 0.0;
  if (uSea == 1) {
    // Two crossing swells; the normal follows their slope so the light ripples.
    float a = p.x * 0.35 + p.z * 0.1 + uTime * 1.3;
    float b = p.z * 0.5 - p.x * 0.2 + uTime * 0.9;
    float h = 0.18 * sin(a) + 0.12 * sin(b);
    p.y += h;
    float dx = 0.18 * 0.35 * cos(a) - 0.12 * 0.2 * cos(b);
    float dz = 0.18 * 0.1 * cos(a) + 0.12 * 0.5 * cos(b);
    n = normalize(vec3(-dx, 1.0, -dz));
    crest = clamp(h / 0.3, 0.0, 1.0);
  }
  // Soft light: the far side of a solid is dimmed, never black.
  float diffuse = clamp(dot(n, kToLight) * 0.6 + 0.4, 0.0, 1.0);
  vec3 color = aColor.rgb * (0.45 + 0.65 * diffuse);
  if (uSea == 1) {
    vec3 toEye = normalize(uEye - p);
    float glint = pow(max(dot(reflect(-kToLight, n), toEye), 0.0), 16.0);
    color = mix(color, vec3(0.85, 0.95, 1.0), crest * crest * 0.35) + glint * 0.12;
  }
  vColor = vec4(color, aColor.a);
  vFog = smoothstep(uFogRange.x, uFogRange.y, distance(uEye, p));
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// uFog is the colour the frame was cleared to, so a solid at full fog melts into the background.
// Fog leaves alpha alone.
constexpr const char* kWorldFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in float vFog;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(vColor.rgb, uFog, vFog), vColor.a);
}
)";

// Hands on the world position so that fog is worked out per pixel here, not per corner as in the
// world program. The fragment shader maps uv from 0..1 to -1..1 around the middle; a ring's angle
// starts at +v and grows towards +u, so a value of 90 lights the first quarter.
constexpr const char* kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aShape;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vShape;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Shapes: 0 shadow, 1 plain, 2 bar (value = fill), 3 ring (value = lit arc in degrees), 4 particle.
constexpr const char* kFlatFragment = R"(#version 300 es
precision mediump float;
precision highp int;
in vec2 vUv;
in vec4 vColor;
in vec2 vShape;
in vec3 vWorld;
uniform vec3 uEye;
uniform vec3 uFog;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  int kind = int(vShape.x + 0.5);
  vec2 p = vUv * 2.0 - 1.0;
  float r = length(p);
  vec4 color = vColor;
  if (kind == 0) {
    color.a *= 1.0 - smoothstep(0.35, 1.0, r);
  } else if (kind == 2) {
    bool edge = vUv.y < 0.14 || vUv.y > 0.86 || vUv.x < 0.03 || vUv.x > 0.97;
    if (edge) color = vec4(0.05, 0.05, 0.05, 0.95);
    else if (vUv.x > vShape.y) color = vec4(0.16, 0.13, 0.13, 0.85);
  } else if (kind == 3) {
    if (r > 1.0 || r < 0.72) discard;
    float angle = degrees(atan(p.x, p.y));
    if (angle < 0.0) angle += 360.0;
    if (angle > vShape.y) color = vec4(color.rgb * 0.35, color.a * 0.6);
  } else if (kind == 4) {
    if (r > 1.0) discard;
    color.a *= 1.0 - smoothstep(0.4, 1.0, r);
  }
  if (color.a < 0.01) discard;
  float fog = smoothstep(uFogRange.x, uFogRange.y, distance(uEye, vWorld));
  fragColor = vec4(mix(color.rgb, uFog, fog), color.a);
}
)";

struct Program {
  GLuint id = 0;
  GLint viewProjection = -1, eye = -1, fog = -1, fogRange = -1, time = -1, sea = -1;

  // A uniform the program does not have gets location -1, and GL ignores writes to it. The flat
  // program has no uTime or uSea, so those two stay -1 there.
  void Locate() {
    viewProjection = glGetUniformLocation(id, "uViewProjection");
    eye = glGetUniformLocation(id, "uEye");
    fog = glGetUniformLocation(id, "uFog");
    fogRange = glGetUniformLocation(id, "uFogRange");
    time = glGetUniformLocation(id, "uTime");
    sea = glGetUniformLocation(id, "uSea");
  }
};

// One vertex stream: its array object and the buffer refilled every frame.
struct Stream {
  GLuint vao = 0;
  GLuint vbo = 0;
};

}  // namespace

struct GlRenderer::Gpu {
  Program world;
  Program flat;
  Stream mesh;
  Stream quads;

  // Runs on Create's early returns too: names not made yet are zero, which GL skips. The context
  // must be current.
  ~Gpu() {
    glDeleteProgram(world.id);
    glDeleteProgram(flat.id);
    for (Stream* s : {&mesh, &quads}) {
      glDeleteVertexArrays(1, &s->vao);
      glDeleteBuffers(1, &s->vbo);
    }
  }
};

namespace {

void MakeMeshStream(Stream& s) {
  glGenVertexArrays(1, &s.vao);
  glGenBuffers(1, &s.vbo);
  // The vertex array records, for each attribute, its layout and the buffer bound at that moment,
  // so both binds come before the pointer calls. Refilling the same buffer later keeps the
  // recording valid.
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  // The packed colour is read as four bytes scaled to 0..1, so 255 arrives in the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  glBindVertexArray(0);
}

void MakeQuadStream(Stream& s) {
  glGenVertexArrays(1, &s.vao);
  glGenBuffers(1, &s.vbo);
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  const auto stride = static_cast<GLsizei>(sizeof(FlatVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, color)));
  glEnableVertexAttribArray(3);
  // Reads two floats starting at kind: the shader takes the first as the shape and the second as
  // its value.
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, kind)));
  glBindVertexArray(0);
}

// Every list of a frame goes into one buffer back to back: one upload, then draws by range.
template <class V>
std::vector<GLint> Upload(const Stream& s, std::initializer_list<const std::vector<V>*> lists) {
  // The result holds each list's first vertex, counted in vertices as glDrawArrays wants, in the
  // order the lists were passed. Lists of 300, 900 and 60 vertices start at 0, 300 and 1200; an
  // empty one shares its start with the next.
  std::size_t total = 0;
  for (const auto* l : lists) total += l->size();
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  // Reserving the store without data lets the driver hand out fresh memory instead of waiting for
  // draws that still read the previous contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(V)), nullptr, GL_STREAM_DRAW);
  std::vector<GLint> starts;
  std::size_t at = 0;
  for (const auto* l : lists) {
    starts.push_back(static_cast<GLint>(at));
    if (!l->empty()) {
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at * sizeof(V)),
                      static_cast<GLsizeiptr>(l->size() * sizeof(V)), l->data());
    }
    at += l->size();
  }
  return starts;
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& why) {
  auto gpu = std::make_unique<Gpu>();
  gpu->world.id = LinkProgram(kWorldVertex, kWorldFragment, why);
  if (!gpu->world.id) return nullptr;
  gpu->flat.id = LinkProgram(kFlatVertex, kFlatFragment, why);
  if (!gpu->flat.id) return nullptr;
  gpu->world.Locate();
  gpu->flat.Locate();
  MakeMeshStream(gpu->mesh);
  MakeQuadStream(gpu->quads);
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(gpu)));
}

GlRenderer::GlRenderer(std::unique_ptr<Gpu> gpu) : gpu_(std::move(gpu)) {}
// Defaulted here, where Gpu and GlInterface are complete types, because the unique_ptr members
// need that to delete them.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::DrawInterface(const std::filesystem::path& assetsRoot, std::string& why, std::string& note) {
  // Draws nothing yet; Render uses the result from the next frame on. When Create fails, an
  // interface set up earlier is gone as well.
  interface_ = GlInterface::Create(assetsRoot, why, note);
  return interface_ != nullptr;
}

FrameStats GlRenderer::Render(Scene& scene, int width, int height) {
  FrameStats stats;
  glViewport(0, 0, width, height);
  const Camera* camera = Camera::main();
  const Color sky = camera ? camera->backgroundColor() : Color{0.62f, 0.8f, 0.92f, 1.f};
  glClearColor(sky.r, sky.g, sky.b, 1.f);
  // glClear obeys the depth mask, so with writes off the old depth would survive into this frame.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera) {
    // The batch is not rebuilt on this path, so lastBatch() still shows the last frame that had a
    // camera. World items of the interface are drawn with the identity matrix.
    if (interface_) interface_->Draw(UiSystem::Of(scene).drawList(), Mat4(1.f), width, height, stats);
    return stats;
  }

  // Must come before the reads of batch_ below, the eye position among them.
  batcher_.Build(scene, *camera, batch_);
  const Mat4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
  // The fog range follows the far plane up to a cap: a far plane of 100 gives fog from 30 to 80,
  // one of 1000 gives 60 to 220.
  const float far = camera->farClipPlane();
  const Vec3 eye = batch_.cameraPosition;

  // The start indices follow this upload order, not the drawing order: [0] is the sea, [1] the
  // solids, [2] the transparent parts. Reordering the list means changing the draws below.
  const auto meshStarts = Upload(gpu_->mesh, {&batch_.sea, &batch_.opaque, &batch_.transparent});
  const auto quadStarts = Upload(gpu_->quads, {&batch_.shadows, &batch_.sprites, &batch_.particles});

  // Uniform values belong to a program, so the shared ones are set again for each program put in
  // use.
  const auto use = [&](const Program& p, const Stream& s) {
    glUseProgram(p.id);
    glBindVertexArray(s.vao);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3f(p.eye, eye.x, eye.y, eye.z);
    glUniform3f(p.fog, sky.r, sky.g, sky.b);
    // Fog from a third of the way to the far plane, full at 80 % of it, at most 60..220 m.
    glUniform2f(p.fogRange, std::min(60.f, far * 0.3f), std::min(220.f, far * 0.8f));
    ++stats.stateChanges;
  };
  const auto draw = [&](GLint first, std::size_t count) {
    if (count == 0) return;
    glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(count));
    ++stats.drawCalls;
    stats.triangles += count / 3;
  };

  glEnable(GL_DEPTH_TEST);
  // Lets a surface at exactly the stored depth pass. The interface's world items inherit this
  // setting.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // planes and flat pictures are seen from both sides
  glDisable(GL_BLEND);

  use(gpu_->world, gpu_->mesh);
  // Moves the swells of the sea, so it has to be set after use() has made the world program
  // current.
  glUniform1f(gpu_->world.time, static_cast<float>(scene.time()));
  // Solids first: the sea's costlier pixels are then only shaded where nothing covers them.
  glUniform1i(gpu_->world.sea, 0);
  draw(meshStarts[1], batch_.opaque.size());
  // The sea keeps its depth to itself: what lies on the water (a current, the ships' shadows,
  // the wake) is drawn whole over it instead of in pieces between the wave crests.
  glDepthMask(GL_FALSE);
  glUniform1i(gpu_->world.sea, 1);
  draw(meshStarts[0], batch_.sea.size());

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  stats.stateChanges += 2;
  draw(meshStarts[2], batch_.transparent.size());

  // From here on the flat program draws with blending on and depth writes still off: the pictures
  // are hidden by solids but never hide one another, so their order in the buffer decides what
  // lies on top.
  use(gpu_->flat, gpu_->quads);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the shadows towards the viewer in depth, so one lying flat on a solid
  // wins the depth test instead of flickering against it.
  glPolygonOffset(-1.f, -4.f);
  draw(quadStarts[0], batch_.shadows.size());
  glDisable(GL_POLYGON_OFFSET_FILL);
  draw(quadStarts[1], batch_.sprites.size());
  draw(quadStarts[2], batch_.particles.size());

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  if (interface_) interface_->Draw(UiSystem::Of(scene).drawList(), viewProjection, width, height, stats);
  return stats;
}

}  // namespace hl

// The GL drivers keep a few allocations for the life of the process; the leak checker of
// sanitised builds is told they are not ours.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer looks this function up by its exact C name, and each line suppresses leaks whose
  // call stack matches the pattern after the colon.
  return "leak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:swrast_dri.so\nleak:libgallium\nleak:libglapi.so\n"
         "leak:libLLVM\nleak:libglfw.so\nleak:libX11.so\n";
}
