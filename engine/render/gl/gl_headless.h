#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hl {

class Scene;

// A GLES 3.0 context without a window or display server (EGL surfaceless, as Mesa's software
// renderer offers it), drawing into an offscreen framebuffer of a fixed size.
class HeadlessGl {
 public:
  // Empty, with `why` set to one line, when no such context can be had here.
  static std::unique_ptr<HeadlessGl> Create(int width, int height, std::string& why);
  ~HeadlessGl();
  HeadlessGl(const HeadlessGl&) = delete;
  HeadlessGl& operator=(const HeadlessGl&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows top first, four bytes a pixel.
  std::vector<std::uint8_t> ReadPixels() const;
  // Finishes the frame's drawing (for timing it).
  void Finish() const;

 private:
  struct Egl;
  HeadlessGl(std::unique_ptr<Egl> egl, int width, int height);

  std::unique_ptr<Egl> egl_;
  int width_;
  int height_;
};

// Rows top first, four bytes a pixel. False, with `why` set, when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& why);

enum class ScreenshotResult { Written, NoGl, WriteFailed };

// Draws the scene's current frame at the given size without a window and saves it as PNG.
// Prints one line to standard error when it cannot.
ScreenshotResult SaveScreenshot(Scene& scene, int width, int height, const std::string& path);

}  // namespace hl
