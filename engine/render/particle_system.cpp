#include "engine/render/particle_system.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace hl {

void ParticleSystem::Play() {
  if (!gameObject().activeInHierarchy()) return;
  playing_ = true;
  startedAt_ = scene().time();
  lastPlayFrame_ = scene().frameCount();
}

void ParticleSystem::Stop() { playing_ = false; }

// Worked out from the clock when asked, so the answer does not hang on the order in which
// components update within a frame.
bool ParticleSystem::isPlaying() const {
  if (!playing_) return false;
  return loop_ || scene().time() - startedAt_ < static_cast<double>(duration_);
}

float ParticleSystem::time() const { return isPlaying() ? static_cast<float>(scene().time() - startedAt_) : 0.f; }

void ParticleSystem::SetDuration(float seconds) { duration_ = std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f; }

void ParticleSystem::OnEnable() {
  if (playOnAwake_) Play();
}

void ParticleSystem::OnDisable() { Stop(); }

void ParticleSystem::Fields(FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("duration", duration_);
  fields.Field("loop", loop_);
  fields.Field("playOnAwake", playOnAwake_);
  fields.Field("effect", effect_);
  fields.Field("color", color_);
  SetDuration(duration_);
  // Shown in dumps; a scene or a copy that says it plays starts it afresh.
  bool playing = isPlaying();
  fields.Field("isPlaying", playing);
  if (playing && !isPlaying()) Play();
  if (!playing && isPlaying()) Stop();
}

}  // namespace hl
