/*
 * Resolves a button's web address once, at creation, and opens it on each click. Awake prefers the
 * address given on the component and otherwise asks FindBuildLink for the one LinkName selects. It
 * also settles the wording for log lines, which OpenLinks passes on together with the address.
 */
#include "game/frontend/open_link_script.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/services/services.h"

namespace game {

void OpenLinkScript::Fields(eng::FieldList& f) {
    f("Link", Link);
    f("LinkName", LinkName);
    f.Message("OpenLinks", this, &OpenLinkScript::OpenLinks);
}

namespace {
// The what pointer refers to string literals, so it stays valid after the struct is gone.
struct BuildLink {
    std::string address;
    const char* what;
};
BuildLink FindBuildLink(const eng::World& world, const std::string& name) {
    const auto* services = world.GetService<eng::Services>();
    if (name == "rateUs") return {services ? services->settings.rateUsLink : "", "rating page"};
    if (name == "privacyPolicy")
        return {services ? services->settings.privacyPolicyLink : "", "privacy policy"};
    // An unknown name yields an empty address, as does a known one without the services object, so
    // the single emptiness check in Awake covers both.
    return {"", "link"};
}
}  // namespace

void OpenLinkScript::Awake() {
    if (Link.empty()) {
        const BuildLink link = FindBuildLink(world(), LinkName);
        Link = link.address;
        what_ = link.what;
        if (Link.empty())
            eng::LogWarning("OpenLinkScript: " + object().Path() + " has no address (no link \"" + LinkName +
                            "\" in settings/services.json)");
    } else {
        what_ = "link of " + object().Path();
    }
    Btn = object().GetComponent<eng::Button>();
    if (Btn) Btn->onClick.Add(this, &OpenLinkScript::OpenLinks);
}

void OpenLinkScript::OpenLinks() {
    if (auto* application = world().GetService<eng::Application>())
        application->OpenUrl(Link, what_);
    else
        eng::LogWarning("OpenLinkScript: no application service; can't open a web page");
}

}  // namespace game
