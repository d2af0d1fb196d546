#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"

namespace hl {

enum class AudioOutput { Headless, OpenAL };

// The process-wide sound output, chosen at run time by the front end. Headless until a
// device is opened; every scene's sources are heard through it.
class Audio {
 public:
  static AudioBackend& Backend();
  // Opens that output. Without a sound device: one log line, the headless output stays, the
  // game carries on; the result tells whether the asked-for output is the one in use.
  static bool Open(AudioOutput output);
  // Any backend, such as a recording one in a test; empty goes back to headless.
  static void UseBackend(std::unique_ptr<AudioBackend> backend);
  // Silences the output while the application is in the background (no frames run then to
  // pause the sources), and lets it go on where it was when it is back. Holds across outputs.
  static void Suspend(bool suspended);
  static bool suspended();
};

}  // namespace hl
