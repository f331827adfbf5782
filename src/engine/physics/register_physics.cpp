/*
 * Adds the Rigidbody and the four collider shapes to the registry the caller passes in; a new
 * physics component needs its own line here to be registered.
 */
#include "engine/data/builtin_types.h"
#include "engine/data/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace velox {

void registerPhysicsTypes(TypeRegistry& types) {
    types.addComponent<Rigidbody>();
    types.addComponent<BoxCollider>();
    types.addComponent<SphereCollider>();
    types.addComponent<CapsuleCollider>();
    types.addComponent<MeshCollider>();
}

} // namespace velox
