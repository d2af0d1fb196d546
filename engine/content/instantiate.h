#pragma once

#include "engine/content/template.h"
#include "engine/core/math.h"

namespace hl {

class GameObject;
class Transform;

// Copies a template into the current scene (or the parent's). With a parent the copy keeps
// the template's local placement under it; with a position and rotation those are the
// copy's world placement. Every copied object wakes after the whole copy exists with its
// fields set. An empty template gives null and a log line.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent = nullptr);

// Copies a live object and its children into its scene, field by field. References inside the
// copied tree point to the copies; references to anything outside it stay as they were.
// Without a parent the copy stands at the scene root where the original stands in the world.
// Components whose type is not registered are left out, with a log line.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Vec3 position, Quat rotation, Transform* parent = nullptr);

// Faults found inside the template files copied so far in this process (each one also an
// error line), so that a run can fail on a template that only the play itself copies.
int TemplateFaultsSoFar();

}  // namespace hl
