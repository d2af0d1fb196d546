/*
 * Draws a scene into an offscreen picture without a window and saves it as PNG. SaveScreenshot
 * goes the whole way: Create makes a context current and binds a framebuffer, the renderer draws
 * into it, ReadPixels copies it out and WritePng stores it. The GL calls act on whatever context
 * is current on the calling thread, so the HeadlessGl object must outlive the drawing and the
 * reading. Each step that can fail leaves its reason in a string, which SaveScreenshot prints.
 */
#include "engine/render/gl/gl_headless.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "engine/audio/audio_clips.h"
#include "engine/render/gl/gl_renderer.h"

namespace hl {
namespace {

// Mesa's surfaceless platform needs no display server; any other display is the fallback.
EGLDisplay OpenDisplay() {
  // Asked without a display, EGL lists the extensions of the library itself, or returns null where
  // it does not support the question.
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
    // An extension's function may not be exported by the library, so it is looked up at run time.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
      EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    }
  }
  EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  return EGL_NO_DISPLAY;
}

}  // namespace

// Owns the context and the GL objects. The members start out as "none", so Create can return at
// any step and leave the clean-up to the destructor.
struct HeadlessGl::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint framebuffer = 0;
  GLuint color = 0;
  GLuint depth = 0;

  ~Egl() {
    if (context != EGL_NO_CONTEXT) {
      glDeleteFramebuffers(1, &framebuffer);
      glDeleteRenderbuffers(1, &color);
      glDeleteRenderbuffers(1, &depth);
      // The GL objects are deleted while the context is still current. It is then released,
      // because EGL puts off destroying a context that is in use.
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display, context);
    }
    // The display stays initialised: terminating it unloads the driver, and a second
    // picture in the same run would load it again for nothing.
  }
};

std::unique_ptr<HeadlessGl> HeadlessGl::Create(int width, int height, std::string& why) {
  // At the upper limit a picture takes 8192 * 8192 * 4 = 268,435,456 bytes, and ReadPixels holds
  // two copies while it flips the rows.
  if (width < 1 || height < 1 || width > 8192 || height > 8192) {
    why = "the picture size must be 1 to 8192 pixels a side";
    return nullptr;
  }
  auto egl = std::make_unique<Egl>();
  egl->display = OpenDisplay();
  if (egl->display == EGL_NO_DISPLAY) {
    why = "no EGL display can be opened (no GL driver here)";
    return nullptr;
  }
  // Must come before eglCreateContext, which makes a context for the API bound at that moment.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    why = "EGL here offers no OpenGL ES";
    return nullptr;
  }
  // The surface type is spelled out because EGL otherwise looks for configurations that can draw
  // to windows, which a display without windows need not have.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint found = 0;
  if (!eglChooseConfig(egl->display, configAttributes, &config, 1, &found) || found < 1) {
    why = "EGL here has no configuration for OpenGL ES 3";
    return nullptr;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  egl->context = eglCreateContext(egl->display, config, EGL_NO_CONTEXT, contextAttributes);
  if (egl->context == EGL_NO_CONTEXT) {
    why = "no OpenGL ES 3.0 context can be made here";
    return nullptr;
  }
  // No surface is attached, so there is no default picture to draw to; the framebuffer made below
  // takes its place and stays bound.
  if (!eglMakeCurrent(egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl->context)) {
    why = "the OpenGL ES context cannot be used without a surface here";
    return nullptr;
  }
  glGenFramebuffers(1, &egl->framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, egl->framebuffer);
  glGenRenderbuffers(1, &egl->color);
  glBindRenderbuffer(GL_RENDERBUFFER, egl->color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, egl->color);
  glGenRenderbuffers(1, &egl->depth);
  glBindRenderbuffer(GL_RENDERBUFFER, egl->depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, egl->depth);
  // The storage calls return no result, so a size the driver cannot provide shows up here.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    why = "an offscreen picture of that size cannot be made here";
    return nullptr;
  }
  // The constructor is private, which rules out std::make_unique.
  return std::unique_ptr<HeadlessGl>(new HeadlessGl(std::move(egl), width, height));
}

HeadlessGl::HeadlessGl(std::unique_ptr<Egl> egl, int width, int height)
    : egl_(std::move(egl)), width_(width), height_(height) {}

// Defined here, where Egl is a complete type, as the unique_ptr needs to delete it.
HeadlessGl::~HeadlessGl() = default;

void HeadlessGl::Finish() const { glFinish(); }

std::vector<std::uint8_t> HeadlessGl::ReadPixels() const {
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height_));
  // Rows are packed without padding, as the row size above assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  // GL returns the bottom row first, so the rows are copied in reverse: with a height of 3, row 0
  // comes from row 2.
  for (int y = 0; y < height_; ++y) {
    std::memcpy(&topDown[static_cast<std::size_t>(y) * row],
                &bottomUp[static_cast<std::size_t>(height_ - 1 - y) * row], row);
  }
  return topDown;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& why) {
  // The PNG writer gets only a pointer and the dimensions, so a shorter buffer would be read past
  // its end.
  if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    why = "the picture has the wrong size";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    why = "the picture cannot be written to " + path;
    return false;
  }
  return true;
}

ScreenshotResult SaveScreenshot(Scene& scene, int width, int height, const std::string& path) {
  std::string why;
  // Declared before the renderer and so destroyed after it: the context still exists while the
  // renderer is torn down.
  auto gl = HeadlessGl::Create(width, height, why);
  if (!gl) {
    std::fprintf(stderr, "screenshot: no picture, %s\n", why.c_str());
    return ScreenshotResult::NoGl;
  }
  auto renderer = GlRenderer::Create(why);
  if (!renderer) {
    std::fprintf(stderr, "screenshot: no picture, %s\n", why.c_str());
    return ScreenshotResult::NoGl;
  }
  std::string note;
  if (!renderer->DrawInterface(AudioClips::AssetsRoot(), why, note)) {
    std::fprintf(stderr, "screenshot: no picture, %s\n", why.c_str());
    return ScreenshotResult::NoGl;
  }
  // A note does not stop the picture. It is printed as it stands, with no line break added.
  if (!note.empty()) std::fprintf(stderr, "screenshot: %s", note.c_str());
  renderer->Render(scene, width, height);
  std::vector<std::uint8_t> pixels = gl->ReadPixels();
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the picture is opaque
  if (!WritePng(path, width, height, pixels, why)) {
    std::fprintf(stderr, "screenshot: %s\n", why.c_str());
    return ScreenshotResult::WriteFailed;
  }
  return ScreenshotResult::Written;
}

}  // namespace hl
