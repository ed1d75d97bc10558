#include "engine/render/decal.h"

#include <algorithm>
#include <vector>

#include "engine/core/field_types.h"
#include "engine/core/world.h"

namespace eng {

namespace {

// Every started decal of every world, oldest first. Bounded by the caps, so walking it is cheap.
std::vector<Decal*>& Started() {
    static std::vector<Decal*> started;
    return started;
}

}  // namespace

Decal::~Decal() {
    std::erase(Started(), this);
}

void Decal::Fields(FieldList& f) {
    f("lifetime", lifetime).Min(0, exclusive).Unit("s");
    f("maxLive", maxLive).Min(1);
}

void Decal::Start() {
    Started().push_back(this);
    world().Destroy(&object(), lifetime);
    int live = LiveCount(world());
    for (Decal* d : Started()) {
        if (live <= maxLive) break;
        if (&d->world() != &world() || d->leaving_) continue;
        d->leaving_ = true;
        world().Destroy(&d->object());
        --live;
    }
}

void Decal::OnDestroy() {
    std::erase(Started(), this);
}

int Decal::LiveCount(const World& world) {
    return static_cast<int>(std::count_if(Started().begin(), Started().end(), [&](const Decal* d) {
        return &d->world() == &world && !d->leaving_;
    }));
}

}  // namespace eng
