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

namespace hl {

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
}

}  // namespace hl
