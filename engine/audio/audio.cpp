/*
 * Keeps the process-wide backend and the suspended flag in function-local statics, built on first
 * use. Current() never holds an empty pointer, because UseBackend puts a headless backend wherever
 * it is given none, so Backend() can dereference it freely. Open goes through UseBackend twice:
 * once to drop the old output and once to install the new one.
 */
#include "engine/audio/audio.h"

#include <utility>

#include "engine/audio/openal_backend.h"

namespace hl {
namespace {

std::unique_ptr<AudioBackend>& Current() {
  static std::unique_ptr<AudioBackend> backend = std::make_unique<HeadlessAudioBackend>();
  return backend;
}

bool& Suspended() {
  static bool suspended = false;
  return suspended;
}

}  // namespace

AudioBackend& Audio::Backend() { return *Current(); }

bool Audio::Open(AudioOutput output) {
  // One device at a time: the old output closes before the new one opens.
  UseBackend(nullptr);
  if (output == AudioOutput::Headless) return true;
  std::unique_ptr<AudioBackend> openal = OpenAlBackend::Open();
  if (!openal) return false;
  UseBackend(std::move(openal));
  return true;
}

void Audio::UseBackend(std::unique_ptr<AudioBackend> backend) {
  // Assigning destroys the previous backend, so a reference obtained earlier from Backend() must
  // not be kept across this call.
  Current() = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
  // A new backend starts unsuspended, so the flag is passed on to it here.
  if (Suspended()) Current()->SetSuspended(true);
}

void Audio::Suspend(bool suspended) {
  if (Suspended() == suspended) return;
  Suspended() = suspended;
  Current()->SetSuspended(suspended);
}

bool Audio::suspended() { return Suspended(); }

}  // namespace hl
