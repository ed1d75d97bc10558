#include "engine/runtime/runtime.h"

namespace eng {

void RegisterEngineComponents(ComponentRegistry&) {}

Runtime::Runtime(const RuntimeOptions& options) {
    RegisterEngineComponents(ComponentRegistry::Global());
    prefs_ = options.dataDir ? PreferenceStore::Open(*options.dataDir) : PreferenceStore::InMemory();
    world_ = std::make_unique<World>();
    world_->rng().Seed(options.seed);
    world_->SetService(prefs_.get());
    scenes_ = std::make_unique<Scenes>(*world_, options.contentRoot);
}

Runtime::~Runtime() {
    // The objects go before the services they talk to.
    world_.reset();
}

}  // namespace eng
