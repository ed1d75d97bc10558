#include "engine/core/component_registry.h"
#include "game/opponents/bike_script.h"
#include "game/opponents/bullet_script.h"
#include "game/opponents/civilians.h"
#include "game/opponents/civilians_spawner_script.h"
#include "game/opponents/enemy.h"
#include "game/opponents/look_at_chest_and_object_script.h"

namespace game {

void RegisterOpponentsComponents(eng::ComponentRegistry& registry) {
    registry.Add<Enemy>("Enemy");
    registry.Add<BikeScript>("BikeScript");
    registry.Add<LookAtChestAndObjectScript>("LookAtChestAndObjectScript");
    registry.Add<BulletScript>("BulletScript");
    registry.Add<Civilians>("Civilians");
    registry.Add<CiviliansSpawnerScript>("CiviliansSpawnerScript");
}

}  // namespace game
