#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

// Places one civilian at each spawn point when the gameplay scene starts, each a random pick of
// the mission controller's Civilians templates.
class CiviliansSpawnerScript : public eng::Component {
  public:
    using Templates = std::vector<eng::Ref<eng::SceneObject>>;

    // Asked once per spawn for the templates to pick from; the mission controller fills the list.
    static inline eng::Event<Templates&> TemplatesWanted;

    std::vector<eng::Ref<eng::Transform>> SpawnPoints;

    void Fields(eng::FieldList& f) override;
    void Start() override;

    void Spawn();
};

}  // namespace game
