#pragma once

// Shared by the render and animation tests.

#include "engine/device/device.h"

namespace render_test {

// Sets the device screen for one test and puts the previous size back afterwards.
class ScreenSize {
 public:
  ScreenSize(int width, int height) : width_(hl::Device::ScreenWidth()), height_(hl::Device::ScreenHeight()) {
    hl::Device::SetScreenSize(width, height);
  }
  ~ScreenSize() { hl::Device::SetScreenSize(width_, height_); }
  ScreenSize(const ScreenSize&) = delete;
  ScreenSize& operator=(const ScreenSize&) = delete;

 private:
  int width_;
  int height_;
};

}  // namespace render_test
