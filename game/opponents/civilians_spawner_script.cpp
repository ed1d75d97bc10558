#include "game/opponents/civilians_spawner_script.h"

#include <string>

#include "engine/content/spawn.h"
#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

void CiviliansSpawnerScript::Fields(eng::FieldList& f) {
    f("SpawnPoints", SpawnPoints);
}

void CiviliansSpawnerScript::Start() {
    Spawn();
}

void CiviliansSpawnerScript::Spawn() {
    if (SpawnPoints.empty()) return;
    Templates templates;
    TemplatesWanted.Invoke(templates);
    if (templates.empty()) {
        eng::LogWarning(
            "CiviliansSpawnerScript: no civilian templates (GamePlayScript.Civilians); nobody spawned");
        return;
    }
    for (size_t i = 0; i < SpawnPoints.size(); ++i) {
        const int pick = world().rng().Range(0, static_cast<int>(templates.size()));
        const eng::Ref<eng::SceneObject>& original = templates[static_cast<size_t>(pick)];
        const eng::Transform* point = SpawnPoints[i].get();
        if (!original || point == nullptr) {
            eng::LogWarning("CiviliansSpawnerScript: SpawnPoints[" + std::to_string(i) + "] or Civilians[" +
                            std::to_string(pick) + "] is missing; nobody spawned there");
            continue;
        }
        eng::Spawn(*original, point->position(), point->rotation());
    }
}

}  // namespace game
