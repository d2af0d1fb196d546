/*
 * Fills a registry with the engine's audio, physics, rendering, animation and UI component types,
 * one Register call per type.
 */
#include "engine/content/engine_components.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/content/component_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_tweener.h"

namespace hl {

// Run this on the shared registry before objects are copied: Instantiate asks that registry for a
// fresh component like each original, and a type it does not know is left off the copy with an
// error line. A new engine component therefore needs its own line here as well as its header
// above.
void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<AudioSource>();
  registry.Register<AudioListener>();
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<CharacterController>();
  registry.Register<Rigidbody>();
  registry.Register<Camera>();
  registry.Register<MeshRenderer>();
  registry.Register<SpriteRenderer>();
  registry.Register<ParticleSystem>();
  registry.Register<Animator>();
  registry.Register<UiCanvas>();
  registry.Register<UiRect>();
  registry.Register<UiSprite>();
  registry.Register<UiLabel>();
  registry.Register<UiButton>();
  registry.Register<UiTweenPosition>();
  registry.Register<UiTweenScale>();
  registry.Register<UiTweenRotation>();
  registry.Register<UiTweenAlpha>();
}

}  // namespace hl
