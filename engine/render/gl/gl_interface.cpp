/*
 * Turns a list of interface items into textured triangles and draws them in at most two calls:
 * first the items placed in the world, then those measured in screen pixels. Create builds one
 * shader program, loads two atlas textures and records the vertex layout; Draw then refills two
 * vertex lists that live in Gpu, sends them to one buffer back to back and draws each range with
 * its own matrix. One fragment shader serves pictures, flat colour and text, chosen by a number in
 * each vertex, so no program or texture changes between items.
 */
#include "engine/render/gl/gl_interface.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/look_mesh.h"
#include "engine/ui/draw_list.h"

namespace hl {
namespace {

// The attribute locations here must agree with the pointers set in GlInterface::Create. The same
// shader serves both passes, since only the matrix differs.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aText;
layout(location = 4) in vec4 aOutline;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vText;
out vec4 vOutline;
void main() {
  vUv = aUv;
  vColor = aColor;
  vText = aText;
  vOutline = aOutline;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// vText.x: 0 sprite, 1 flat colour, 2 text; vText.y: the distance where a text's outline
// ends (0.5, the glyph's own edge, when it has none).
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec2 vText;
in vec4 vOutline;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
  vec4 color = vColor;
  if (vText.x < 0.5) {
    color *= texture(uSprites, vUv);
  } else if (vText.x > 1.5) {
    float d = texture(uGlyphs, vUv).r;
    float w = max(fwidth(d) * 0.75, 0.01);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float outer = smoothstep(vText.y - w, vText.y + w, d);
    color = vec4(mix(vOutline.rgb, vColor.rgb, fill), vColor.a * max(fill, outer * vOutline.a));
  }
  if (color.a < 0.004) discard;
  fragColor = color;
}
)";

// One corner as the buffer holds it. mode and outlineEdge must stay next to each other, because
// the shader reads the pair as the single vec2 aText; the two colours travel as four bytes each.
struct UiVertex {
  Vec3 position;
  Vec2 uv;
  std::uint32_t color;
  float mode;
  float outlineEdge;
  std::uint32_t outline;
};

// Returns a usable texture even when the picture cannot be read, so the caller has no failure to
// handle. The rows go up unflipped, which puts the top of the picture at v = 0.
GLuint LoadTexture(const std::filesystem::path& file, bool single, std::string& note) {
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, single ? 1 : 4);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are tightly packed. Under the default alignment of 4, a one-channel picture 5 pixels wide
  // would be read as 8 bytes a row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (pixels) {
    glTexImage2D(GL_TEXTURE_2D, 0, single ? GL_R8 : GL_RGBA8, width, height, 0, single ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
  } else {
    note += "the interface picture " + file.string() + " cannot be read; its parts show as flat colour\n";
    // Four full bytes suit either format. White leaves a sprite's vertex colour unchanged, and as
    // a distance of 1 it counts as the inside of a glyph, so text quads fill completely.
    const std::uint32_t white = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, single ? GL_R8 : GL_RGBA8, 1, 1, 0, single ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                 &white);
  }
  // No mipmaps are uploaded, and the default minifying filter needs them: without this line the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// The glyph atlas keeps its distance field at 32 pixels an em, 4 pixels each side of the
// edge: one pixel of outline at the label's size moves the edge by this much of the field.
float OutlineEdge(const UiDrawItem& item) {
  if (!item.outline || item.outlineWidth <= 0.f || item.fontSize <= 0.f) return 0.5f;
  // Scales the width from label pixels to atlas pixels: 1 pixel at font size 16 becomes 2.
  const float atlasPixels = item.outlineWidth * 32.f / item.fontSize;
  // The field's whole 0..1 range spans 8 atlas pixels, so those 2 move the edge from 0.5 to 0.25.
  // A width of 3 at size 16 would give -0.25 and is held at 0.02, which keeps the far outside of a
  // glyph, where the field is 0, from being filled.
  return std::max(0.5f - atlasPixels / 8.f, 0.02f);
}

}  // namespace

// Owns the GL objects, so the context must still be current when it is destroyed. The names start
// at 0, which the glDelete calls ignore, so a half-built one can be dropped. The two lists are
// members so that their memory is reused from frame to frame.
struct GlInterface::Gpu {
  GLuint program = 0;
  GLint viewProjection = -1;
  GLuint sprites = 0;
  GLuint glyphs = 0;
  GLuint vao = 0;
  GLuint vbo = 0;
  std::vector<UiVertex> world;
  std::vector<UiVertex> screen;

  ~Gpu() {
    glDeleteProgram(program);
    glDeleteTextures(1, &sprites);
    glDeleteTextures(1, &glyphs);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
  }
};

std::unique_ptr<GlInterface> GlInterface::Create(const std::filesystem::path& assetsRoot, std::string& why,
                                                 std::string& note) {
  auto gpu = std::make_unique<Gpu>();
  gpu->program = LinkProgram(kVertex, kFragment, why);
  if (!gpu->program) return nullptr;
  gpu->viewProjection = glGetUniformLocation(gpu->program, "uViewProjection");
  // glUniform1i acts on the program in use. The texture units are kept by the program, so setting
  // them once here is enough.
  glUseProgram(gpu->program);
  glUniform1i(glGetUniformLocation(gpu->program, "uSprites"), 0);
  glUniform1i(glGetUniformLocation(gpu->program, "uGlyphs"), 1);
  gpu->sprites = LoadTexture(assetsRoot / "UI" / "sprites.png", false, note);
  gpu->glyphs = LoadTexture(assetsRoot / "UI" / "glyphs.png", true, note);

  glGenVertexArrays(1, &gpu->vao);
  glGenBuffers(1, &gpu->vbo);
  glBindVertexArray(gpu->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  const auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  // Two floats from mode on: this takes in outlineEdge as well.
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, mode)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, outline)));
  glBindVertexArray(0);
  return std::unique_ptr<GlInterface>(new GlInterface(std::move(gpu)));
}

GlInterface::GlInterface(std::unique_ptr<Gpu> gpu) : gpu_(std::move(gpu)) {}
// Defined here because Gpu is an incomplete type in the header.
GlInterface::~GlInterface() = default;

void GlInterface::Draw(const UiDrawList& list, const Mat4& worldViewProjection, int width, int height,
                       FrameStats& stats) {
  Gpu& g = *gpu_;
  g.world.clear();
  g.screen.clear();
  // Items before firstShown are skipped altogether.
  for (std::size_t i = list.firstShown; i < list.items.size(); ++i) {
    const UiDrawItem& item = list.items[i];
    std::vector<UiVertex>& out = item.world ? g.world : g.screen;
    const bool text = item.kind == UiItemKind::Text;
    const float edge = text ? OutlineEdge(item) : 0.5f;
    const std::uint32_t outline = PackColor(item.outlineColor);
    const std::size_t end = std::min(item.firstQuad + item.quadCount, list.quads.size());
    for (std::size_t q = item.firstQuad; q < end; ++q) {
      const UiQuad& quad = list.quads[q];
      // A solid quad takes the flat colour even inside a text item.
      const float mode = quad.solid ? 1.f : (text ? 2.f : 0.f);
      const std::uint32_t color = PackColor(quad.color);
      // Two triangles, 0-1-2 and 0-2-3, share the diagonal, so 10 quads become 60 vertices.
      for (int corner : {0, 1, 2, 0, 2, 3}) {
        out.push_back({quad.corners[corner], quad.uv[corner], color, mode, edge, outline});
      }
    }
  }
  // Leaves before any GL state or counter is touched.
  if (g.world.empty() && g.screen.empty()) return;

  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  const std::size_t total = g.world.size() + g.screen.size();
  // Fresh storage each time lets the driver keep the old contents for draws still in flight
  // instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(UiVertex)), nullptr, GL_STREAM_DRAW);
  if (!g.world.empty()) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(g.world.size() * sizeof(UiVertex)), g.world.data());
  }
  if (!g.screen.empty()) {
    // The screen vertices follow the world's: after 12 world vertices they begin at vertex 12, the
    // same start the second draw call uses.
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(g.world.size() * sizeof(UiVertex)),
                    static_cast<GLsizeiptr>(g.screen.size() * sizeof(UiVertex)), g.screen.data());
  }
  glUseProgram(g.program);
  glBindVertexArray(g.vao);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.sprites);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, g.glyphs);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Interface quads never write depth, so within a pass later items blend over earlier ones; world
  // items are still tested against the depth already there.
  glDepthMask(GL_FALSE);
  stats.stateChanges += 3;
  if (!g.world.empty()) {
    glEnable(GL_DEPTH_TEST);
    glUniformMatrix4fv(g.viewProjection, 1, GL_FALSE, &worldViewProjection[0][0]);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.world.size()));
    ++stats.drawCalls;
    stats.triangles += g.world.size() / 3;
  }
  if (!g.screen.empty()) {
    glDisable(GL_DEPTH_TEST);
    // Maps pixels with the origin at the bottom left: x = 0 goes to -1 and x = width to 1.
    const Mat4 pixels = glm::ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1.f, 1.f);
    glUniformMatrix4fv(g.viewProjection, 1, GL_FALSE, &pixels[0][0]);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(g.world.size()), static_cast<GLsizei>(g.screen.size()));
    ++stats.drawCalls;
    stats.triangles += g.screen.size() / 3;
    glEnable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace hl
