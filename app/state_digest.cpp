#include "app/state_digest.h"

#include "engine/core/content_hash.h"
#include "engine/core/world.h"

namespace app {

std::uint64_t StateDigest(const eng::World& world) {
    eng::ContentHasher hasher;
    world.ForEachObject(true, [&](eng::SceneObject& o) {
        hasher.Bytes(o.name.data(), o.name.size() + 1);
        hasher.Value(o.activeSelf());
        const eng::Transform& t = o.transform();
        hasher.Value(t.localPosition);
        hasher.Value(t.localRotation);
        hasher.Value(t.localScale);
    });
    return hasher.value();
}

std::string_view ThisProcessor() {
#if defined(__aarch64__)
    return "aarch64";
#elif defined(__x86_64__)
    return "x86_64";
#elif defined(__arm__)
    return "arm";
#elif defined(__i386__)
    return "x86";
#else
    return "unknown";
#endif
}

}  // namespace app
