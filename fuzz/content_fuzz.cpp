// A scene or template file: parsed, built with every placement and reference, and checked as the
// content checker does. The input is used as the scene "Fuzz" and as the template "fuzz/Fuzz";
// the templates it places come from the shipped content.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/content/content_loader.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "game/registry.h"

namespace {

std::filesystem::path ContentRoot() {
    const char* root = std::getenv("FPS_FUZZ_CONTENT");
    return root != nullptr ? root : FPS_CONTENT_DIR;
}

const eng::ProjectSettings& Settings() {
    static const eng::ProjectSettings settings = [] {
        std::vector<eng::ContentError> errors;
        return eng::ProjectSettings::Load(ContentRoot(), errors);
    }();
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::RegisterEngineComponents(eng::ComponentRegistry::Global());
    game::RegisterGameComponents(eng::ComponentRegistry::Global());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::LogCapture quiet;
    eng::World scratch;
    eng::ContentLoader loader(scratch, eng::ComponentRegistry::Global(), Settings());
    eng::FileSet files(ContentRoot());
    files.SetScene("Fuzz", text);
    files.SetTemplate("fuzz/Fuzz", text);
    std::vector<eng::ContentError> errors;
    eng::BuildSession session(files, errors);
    session.validate = true;
    for (eng::SceneObject* root : loader.BuildScene("Fuzz", session)) scratch.DestroyNow(root);
    loader.FindTemplate("fuzz/Fuzz", eng::ContentLoader::TemplateUse::Reference, session);
    for (const eng::ContentError& e : errors) (void)e.ToString();  // every line must format
    return 0;
}
