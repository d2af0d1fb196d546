/*
 * Draws a scene's frame through its main camera and then the interface over it. Render picks where
 * the world goes, either the framebuffer bound by the caller or an offscreen target of limited
 * size that is afterwards stretched over that framebuffer with its depth. DrawWorld has the
 * batcher fill a batch, uploads its meshes, matrices and quads, and draws solids, sea, transparent
 * meshes and flat quads in that order. While part of the interface is held and the camera stays
 * still, the offscreen picture is reused and only the held part's items are taken fresh.
 * Everything needs the GL context that was current in Create.
 */
#include "engine/render/gl/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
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
layout(location = 3) in float aLimb;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec2 uFogRange;
uniform float uTime;
uniform int uSea;
// Each object's placement (and a posed model's, limb by limb) as three rows of an affine
// matrix, 256 matrices to a row of the texture; uPlacing is the draw's first matrix and how
// many each instance has.
uniform highp sampler2D uMatrices;
uniform ivec2 uPlacing;
out vec4 vColor;
out float vFog;
const vec3 kToLight = vec3(0.40, 0.82, 0.41);
void main() {
  int index = uPlacing.x + gl_InstanceID * uPlacing.y + min(int(aLimb + 0.5), uPlacing.y - 1);
  ivec2 at = ivec2((index % 256) * 3, index / 256);
  vec4 r0 = texelFetch(uMatrices, at, 0);
  vec4 r1 = texelFetch(uMatrices, at + ivec2(1, 0), 0);
  vec4 r2 = texelFetch(uMatrices, at + ivec2(2, 0), 0);
  vec4 local = vec4(aPosition, 1.0);
  vec3 p = vec3(dot(r0, local), dot(r1, local), dot(r2, local));
  // Normals go through the inverse transpose: the cofactors, signed by the determinant.
  vec3 a0 = vec3(r0.x, r1.x, r2.x);
  vec3 a1 = vec3(r0.y, r1.y, r2.y);
  vec3 a2 = vec3(r0.z, r1.z, r2.z);
  vec3 n = mat3(cross(a1, a2), cross(a2, a0), cross(a0, a1)) * aNormal * sign(dot(a0, cross(a1, a2)));
  float length2 = dot(n, n);
  n = length2 > 0.0 ? n * inversesqrt(length2) : aNormal;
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

// The fog colour is the one the frame is cleared to, so distant solids fade into the sky. Alpha is
// left out of the fog.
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

// Corners arrive already in world space, so no placement matrix is needed. vWorld carries the
// position on, letting each fragment work out its own distance to the eye for the fog.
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

// The world's own picture over the whole framebuffer: one triangle that covers it, the colour
// filtered, the depth kept so labels over the world still hide behind what stands before them.
constexpr const char* kStretchVertex = R"(#version 300 es
out highp vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Writing gl_FragDepth is what moves the world's depth into the destination's depth buffer, where
// the interface's world items are tested against it.
constexpr const char* kStretchFragment = R"(#version 300 es
precision mediump float;
in highp vec2 vUv;
uniform sampler2D uColor;
uniform highp sampler2D uDepth;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uColor, vUv).rgb, 1.0);
  gl_FragDepth = texture(uDepth, vUv).r;
}
)";

// Copies the items of `from` that `keep` accepts, with their quads, to the end of `to`.
template <class Keep>
void AppendItems(const UiDrawList& from, UiDrawList& to, Keep keep) {
  for (std::size_t i = from.firstShown; i < from.items.size(); ++i) {
    const UiDrawItem& item = from.items[i];
    if (!keep(item)) continue;
    // Cuts the range to the quads that exist.
    const std::size_t end = std::min(item.firstQuad + item.quadCount, from.quads.size());
    UiDrawItem copy = item;
    // The copy must point into the new list: an item with quads 20 to 22, appended when `to`
    // already holds 8 quads, gets firstQuad 8 and quadCount 3.
    copy.firstQuad = to.quads.size();
    copy.quadCount = end - item.firstQuad;
    to.quads.insert(to.quads.end(), from.quads.begin() + static_cast<std::ptrdiff_t>(item.firstQuad),
                    from.quads.begin() + static_cast<std::ptrdiff_t>(end));
    to.items.push_back(std::move(copy));
  }
}

// Fills `kept` afresh with the shown items that are not under `path`. Render calls it when it
// draws the world during a hold, so later frames can show these items as they were then.
void KeepOutside(const UiDrawList& list, const std::string& path, UiDrawList& kept) {
  kept = UiDrawList{};
  AppendItems(list, kept, [&path](const UiDrawItem& item) { return !UiItemUnder(item, path); });
}

// One struct serves both programs: a uniform that a program lacks has location -1, and GL ignores
// values set there.
struct Program {
  GLuint id = 0;
  GLint viewProjection = -1, eye = -1, fog = -1, fogRange = -1, time = -1, sea = -1, matrices = -1, placing = -1;

  // Needs `id` to be a linked program already.
  void Locate() {
    viewProjection = glGetUniformLocation(id, "uViewProjection");
    eye = glGetUniformLocation(id, "uEye");
    fog = glGetUniformLocation(id, "uFog");
    fogRange = glGetUniformLocation(id, "uFogRange");
    time = glGetUniformLocation(id, "uTime");
    sea = glGetUniformLocation(id, "uSea");
    matrices = glGetUniformLocation(id, "uMatrices");
    placing = glGetUniformLocation(id, "uPlacing");
  }
};

// One vertex stream: its array object and its buffer.
struct Stream {
  GLuint vao = 0;
  GLuint vbo = 0;
};

// The looks' meshes as uploaded: which list they came from, how much of it, and the room left.
struct Meshes {
  std::uint64_t epoch = 0;
  // Both this and capacity count vertices, not bytes.
  std::size_t uploaded = 0;
  std::size_t capacity = 0;
};

// Must equal the 256 written in kWorldVertex. A matrix takes three texels, so the texture is 768
// wide; matrix 300 sits in row 1 from column 132.
constexpr int kMatricesPerRow = 256;

// Where the world is drawn when it has a target of its own: with several samples a pixel into
// renderbuffers, then resolved into textures; with one, straight into the textures.
struct WorldTarget {
  // All zero means there is no target. The multi names stay 0 when one sample a pixel is used, and
  // Render tells the two cases apart by that.
  int width = 0, height = 0, samples = 0;
  GLuint multiFbo = 0, multiColor = 0, multiDepth = 0;
  GLuint fbo = 0, color = 0, depth = 0;

  // Can be called on an empty target, since GL ignores the name 0. The reset to zeros also makes
  // the next size comparison in Render fail, so the target is built again.
  void Free() {
    glDeleteFramebuffers(1, &multiFbo);
    glDeleteRenderbuffers(1, &multiColor);
    glDeleteRenderbuffers(1, &multiDepth);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color);
    glDeleteTextures(1, &depth);
    *this = WorldTarget{};
  }
};

}  // namespace

// Owns every GL object of the renderer except the interface's. Its destructor copes with a partly
// built state, which Create relies on when it returns early.
struct GlRenderer::Gpu {
  Program world;
  Program flat;
  Stream mesh;
  Stream quads;
  Meshes meshes;
  GLuint matrices = 0;
  // Rows the matrix texture has room for, which may be more than the current frame fills.
  int matrixRows = 0;
  GLuint stretch = 0;
  // Has no attributes: the stretch shader makes its three corners from gl_VertexID.
  GLuint emptyVao = 0;
  int maxSamples = 0;
  WorldTarget target;

  ~Gpu() {
    target.Free();
    glDeleteProgram(stretch);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteTextures(1, &matrices);
    glDeleteProgram(world.id);
    glDeleteProgram(flat.id);
    for (Stream* s : {&mesh, &quads}) {
      glDeleteVertexArrays(1, &s->vao);
      glDeleteBuffers(1, &s->vbo);
    }
  }
};

namespace {

// The vertex array remembers the buffer by name with each pointer, so UploadMeshes may later give
// that buffer new storage without setting the layout again. The locations match kWorldVertex.
void MakeMeshStream(Stream& s) {
  glGenVertexArrays(1, &s.vao);
  glGenBuffers(1, &s.vbo);
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  const auto stride = static_cast<GLsizei>(sizeof(LookVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LookVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LookVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(LookVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LookVertex, limb)));
  glBindVertexArray(0);
}

// The looks' meshes go up once: a new look sends only its own vertices, and only when the
// list was packed again or outgrew the buffer does all of it go again.
void UploadMeshes(const Stream& s, Meshes& up, const std::vector<LookVertex>& vertices, std::uint64_t epoch) {
  // Assumes that a list of unchanged epoch and length has unchanged contents.
  if (up.epoch == epoch && up.uploaded == vertices.size()) return;
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  const std::size_t size = sizeof(LookVertex);
  // Equal epochs promise that the vertices already sent are still the first ones in the list, so
  // only the tail is missing. In the other cases the buffer is made anew and everything counts as
  // unsent.
  if (up.epoch != epoch || vertices.size() > up.capacity || vertices.size() < up.uploaded) {
    // Half as much room again avoids a full upload for each new look: 1000 vertices get room for
    // 4096, 6000 get room for 9000.
    up.capacity = std::max<std::size_t>(vertices.size() + vertices.size() / 2, 4096);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(up.capacity * size), nullptr, GL_STATIC_DRAW);
    up.uploaded = 0;
    up.epoch = epoch;
  }
  // Sends from the first unsent vertex on, which is the whole list after a new allocation.
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(up.uploaded * size),
                  static_cast<GLsizeiptr>((vertices.size() - up.uploaded) * size), vertices.data() + up.uploaded);
  up.uploaded = vertices.size();
}

// This frame's placements into the matrix texture, whole rows of it.
void UploadMatrices(GLuint texture, int& rows, std::vector<Vec4>& matrices) {
  const std::size_t perRow = static_cast<std::size_t>(kMatricesPerRow) * 3;
  // Rounds up, with at least one row: 300 matrices are 900 texels, and (900 + 767) / 768 gives 2
  // rows.
  const int needed = std::max(1, static_cast<int>((matrices.size() + perRow - 1) / perRow));
  // Pads the caller's list with zeros to full rows, because the upload below reads `needed`
  // complete rows from it. The list never gets shorter here.
  matrices.resize(static_cast<std::size_t>(needed) * perRow, Vec4(0.f));
  glBindTexture(GL_TEXTURE_2D, texture);
  if (needed > rows) {
    // At least doubling keeps reallocations rare. The old contents are lost, which does no harm as
    // the frame's matrices are all sent again.
    rows = std::max(needed, rows * 2);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kMatricesPerRow * 3, rows, 0, GL_RGBA, GL_FLOAT, nullptr);
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kMatricesPerRow * 3, needed, GL_RGBA, GL_FLOAT, matrices.data());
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
  // Reads two floats starting at kind, so the value the shader takes from vShape.y must directly
  // follow it in FlatVertex.
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, kind)));
  glBindVertexArray(0);
}

// Every list of a frame goes into one buffer back to back: one upload, then draws by range.
template <class V>
std::vector<GLint> Upload(const Stream& s, std::initializer_list<const std::vector<V>*> lists) {
  // Returns the first vertex of each list, in the order given. Lists of 6, 0 and 12 vertices start
  // at 0, 6 and 6; an empty one still gets an entry, so the caller can index by position.
  std::size_t total = 0;
  for (const auto* l : lists) total += l->size();
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  // Asking for new storage each frame spares a wait for draws that still read the old one.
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

// Leaves the new texture bound to the active unit. The filter must be one without mipmaps, as only
// level 0 exists.
GLuint MakeTexture(GLenum format, int width, int height, GLenum base, GLenum type, GLenum filter) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, base, type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// False when the driver cannot draw into such a target; the world then goes straight on screen.
bool MakeTarget(WorldTarget& t, int width, int height, int samples) {
  // Frees the previous target first, so a resize does not leak. On return the framebuffer binding
  // has changed, whether or not it worked, and the caller has to bind what it wants.
  t.Free();
  t.width = width;
  t.height = height;
  t.samples = samples;
  t.color = MakeTexture(GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR);
  // GLES 3.0 cannot filter depth textures linearly; with GL_LINEAR this one would be incomplete.
  t.depth = MakeTexture(GL_DEPTH_COMPONENT24, width, height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The textures above are still needed with several samples: the renderbuffers cannot be sampled
  // by the stretch shader, so they are resolved into the textures.
  if (ok && samples > 1) {
    glGenRenderbuffers(1, &t.multiColor);
    glBindRenderbuffer(GL_RENDERBUFFER, t.multiColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &t.multiDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.multiDepth);
    // Same depth format as the texture, which a depth blit between the two requires.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &t.multiFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.multiFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.multiColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.multiDepth);
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (!ok) t.Free();
  return ok;
}

}  // namespace

// Any program that fails to link ends this with null and the reason in `why`; Gpu's destructor
// then deletes what was already made.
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
  glGenTextures(1, &gpu->matrices);
  glBindTexture(GL_TEXTURE_2D, gpu->matrices);
  // Float textures of this format cannot be filtered in GLES 3.0, and the default filter would
  // want mipmaps. The shader reads exact texels anyway.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  gpu->stretch = LinkProgram(kStretchVertex, kStretchFragment, why);
  if (!gpu->stretch) return nullptr;
  glUseProgram(gpu->stretch);
  glUniform1i(glGetUniformLocation(gpu->stretch, "uColor"), 0);
  glUniform1i(glGetUniformLocation(gpu->stretch, "uDepth"), 1);
  glUseProgram(0);
  glGenVertexArrays(1, &gpu->emptyVao);
  glGetIntegerv(GL_MAX_SAMPLES, &gpu->maxSamples);
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(gpu)));
}

GlRenderer::GlRenderer(std::unique_ptr<Gpu> gpu) : gpu_(std::move(gpu)) {}
GlRenderer::~GlRenderer() = default;

// Replaces any earlier interface, even when this attempt fails: Render then draws the world alone.
bool GlRenderer::DrawInterface(const std::filesystem::path& assetsRoot, std::string& why, std::string& note) {
  interface_ = GlInterface::Create(assetsRoot, why, note);
  return interface_ != nullptr;
}

// Zero or fewer pixels turns the separate target off. The sample count is limited to what the
// driver offers in Render.
void GlRenderer::SetWorldTarget(long pixels, int samples) {
  worldPixels_ = std::max(pixels, 0L);
  worldSamples_ = samples;
}

// Draws into whatever framebuffer is bound on entry and leaves that one bound. Without a camera
// the frame is just the fallback sky colour, plus the interface if there is one.
FrameStats GlRenderer::Render(Scene& scene, int width, int height) {
  FrameStats stats;
  const Camera* camera = Camera::main();
  const Color sky = camera ? camera->backgroundColor() : Color{0.62f, 0.8f, 0.92f, 1.f};
  GLint screen = 0;
  bool own = false, reuse = false;
  int worldWidth = width, worldHeight = height;
  // Under a cover over the whole screen the world cannot be seen: it is not drawn, and its
  // target, stale since, is not copied to the screen either.
  const bool covered = UiSystem::Of(scene).drawList().covered;
  if (camera && !covered && worldPixels_ > 0) {
    const double area = static_cast<double>(width) * height;
    // Shrinks both sides by the root of the area ratio, which keeps the aspect: 1920 x 1080 with a
    // limit of 518400 pixels has a ratio of 0.25, so the sides halve to 960 x 540. A smaller
    // screen is never enlarged.
    const double shrink = area > static_cast<double>(worldPixels_) ? std::sqrt(worldPixels_ / area) : 1.0;
    worldWidth = std::max(1, static_cast<int>(std::lround(width * shrink)));
    worldHeight = std::max(1, static_cast<int>(std::lround(height * shrink)));
    const int samples = std::min(worldSamples_, gpu_->maxSamples);
    WorldTarget& t = gpu_->target;
    // Read before MakeTarget, which changes the binding.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    const bool same = t.width == worldWidth && t.height == worldHeight && t.samples == samples;
    own = same || MakeTarget(t, worldWidth, worldHeight, samples);
    // The picture is only good while the target has not been rebuilt, the previous frame used it
    // during a hold, and both camera matrices are exactly the same.
    reuse = same && !holdUnder_.empty() && kept_ && keptHeld_ && camera->worldToCameraMatrix() == keptView_ &&
            camera->projectionMatrix() == keptProjection_;
    if (reuse) {
      // The target already holds the world's picture: it is only copied.
    } else if (own) {
      // With several samples the drawing goes to the renderbuffers, otherwise straight into the
      // textures.
      glBindFramebuffer(GL_FRAMEBUFFER, t.multiFbo ? t.multiFbo : t.fbo);
    } else {
      // MakeTarget failed and has changed the binding, so the caller's framebuffer is bound again
      // and the world is drawn at full size.
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
      worldWidth = width;
      worldHeight = height;
    }
  }
  if (!reuse) {
    glViewport(0, 0, worldWidth, worldHeight);
    glClearColor(sky.r, sky.g, sky.b, 1.f);
    // glClear respects the depth mask: with writes off the old depth would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  Mat4 viewProjection(1.f);
  if (camera && !covered) {
    // Worked out for a reused picture too, because the interface needs it to place its world
    // items.
    viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    if (!reuse) DrawWorld(*camera, scene, sky, stats);
  }
  const UiDrawList& list = UiSystem::Of(scene).drawList();
  // Taken in the same frame as the world's picture, so the two still belong together when they are
  // shown again.
  if (own && !holdUnder_.empty() && !reuse) KeepOutside(list, holdUnder_, keptPieces_);
  // A frame without the target, for instance under a cover, clears both flags, so the next one
  // cannot reuse a stale picture.
  kept_ = own;
  keptHeld_ = own && !holdUnder_.empty();
  if (own) {
    keptView_ = camera->worldToCameraMatrix();
    keptProjection_ = camera->projectionMatrix();
    const WorldTarget& t = gpu_->target;
    // On reuse the textures already hold the resolved picture.
    if (t.multiFbo && !reuse) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, t.multiFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
      // Resolving samples needs equal rectangles on both sides, and blitting depth needs
      // GL_NEAREST.
      glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                        GL_NEAREST);
    }
    // Sets the read and draw bindings together, undoing the split made for the blit.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
    glViewport(0, 0, width, height);
    // Every pixel is written, depth too: the test passes always, but only a test writes depth.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(gpu_->stretch);
    glBindVertexArray(gpu_->emptyVao);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, t.depth);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.stateChanges;
    // The next frame may render into these two textures, so they are not left bound for sampling.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    // Back to the normal test: under GL_ALWAYS the interface's world items would show through
    // solids in front of them.
    glDepthFunc(GL_LEQUAL);
  }
  if (interface_) {
    if (reuse) {
      // The stored items come first and the current ones under holdUnder_ are added after them, so
      // the held part changes while the rest stays as it was.
      heldList_ = keptPieces_;
      AppendItems(list, heldList_, [this](const UiDrawItem& item) { return UiItemUnder(item, holdUnder_); });
    }
    interface_->Draw(reuse ? heldList_ : list, viewProjection, width, height, stats);
  }
  return stats;
}

// Expects the framebuffer, viewport and clearing to be done by Render, and leaves depth writes on
// and blending off.
void GlRenderer::DrawWorld(const Camera& camera, Scene& scene, const Color& sky, FrameStats& stats) {
  // Must come first: the eye position and all the lists used below are read from the batch it
  // fills.
  batcher_.Build(scene, camera, batch_);
  const Mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const float far = camera.farClipPlane();
  const Vec3 eye = batch_.cameraPosition;

  UploadMeshes(gpu_->mesh, gpu_->meshes, batcher_.meshVertices(), batcher_.meshEpoch());
  // UploadMatrices binds its texture to the active unit and leaves it there; it has to be unit 0,
  // where the world shader is told to look.
  glActiveTexture(GL_TEXTURE0);
  UploadMatrices(gpu_->matrices, gpu_->matrixRows, batch_.matrices);
  const auto quadStarts = Upload(gpu_->quads, {&batch_.shadows, &batch_.sprites, &batch_.particles});

  // Uniforms belong to a program, so both get the shared ones here, and those special to a program
  // are set after this call. With the far plane at 100 the fog runs from 30 to 80, at 1000 from 60
  // to 220.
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
  const auto drawMeshes = [&](const std::vector<MeshDraw>& draws) {
    for (const MeshDraw& d : draws) {
      // GLES 3.0 has no first-instance argument, so the shader gets the starting matrix as a
      // uniform. With firstMatrix 10 and stride 4, limb 3 of instance 2 uses matrix 10 + 2 * 4 + 3
      // = 21.
      glUniform2i(gpu_->world.placing, static_cast<GLint>(d.firstMatrix), static_cast<GLint>(d.stride));
      glDrawArraysInstanced(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count),
                            static_cast<GLsizei>(d.instances));
      ++stats.drawCalls;
      stats.triangles += static_cast<std::size_t>(d.count) / 3 * d.instances;
    }
  };
  const auto draw = [&](GLint first, std::size_t count) {
    if (count == 0) return;
    glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(count));
    ++stats.drawCalls;
    stats.triangles += count / 3;
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // planes and flat pictures are seen from both sides
  glDisable(GL_BLEND);

  use(gpu_->world, gpu_->mesh);
  glUniform1f(gpu_->world.time, static_cast<float>(scene.time()));
  glUniform1i(gpu_->world.matrices, 0);
  // Solids first: the sea's costlier pixels are then only shaded where nothing covers them.
  glUniform1i(gpu_->world.sea, 0);
  drawMeshes(batch_.opaque);
  // The sea keeps its depth to itself: what lies on the water (a current, the ships' shadows,
  // the wake) is drawn whole over it instead of in pieces between the wave crests.
  glDepthMask(GL_FALSE);
  glUniform1i(gpu_->world.sea, 1);
  drawMeshes(batch_.sea);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  stats.stateChanges += 2;
  // Depth writes are still off, so transparent meshes hide behind solids but not behind one
  // another.
  drawMeshes(batch_.transparent);

  use(gpu_->flat, gpu_->quads);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the shadows slightly towards the viewer, so they pass the depth test
  // against the surface they lie on instead of flickering with it.
  glPolygonOffset(-1.f, -4.f);
  draw(quadStarts[0], batch_.shadows.size());
  glDisable(GL_POLYGON_OFFSET_FILL);
  draw(quadStarts[1], batch_.sprites.size());
  draw(quadStarts[2], batch_.particles.size());

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace hl

// The GL drivers keep a few allocations for the life of the process; the leak checker of
// sanitised builds is told they are not ours.
extern "C" const char* __lsan_default_suppressions() {
  // One pattern a line; a leak is passed over when a function, source file or library in its stack
  // matches one.
  return "leak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:swrast_dri.so\nleak:libgallium\nleak:libglapi.so\n"
         "leak:libLLVM\nleak:libglfw.so\nleak:libX11.so\n";
}
