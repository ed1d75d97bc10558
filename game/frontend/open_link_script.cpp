#include "game/frontend/open_link_script.h"

#include "engine/content/scenes.h"
#include "engine/content/settings_file.h"
#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"

namespace game {

void OpenLinkScript::Fields(eng::FieldList& f) {
    f("Link", Link);
    f("LinkName", LinkName);
    f.Message("OpenLinks", this, &OpenLinkScript::OpenLinks);
}

void OpenLinkScript::Awake() {
    if (Link.empty()) {
        if (const auto* scenes = world().GetService<eng::Scenes>())
            Link = eng::ReadSettingText(scenes->contentRoot(), "links", LinkName).value_or("");
        if (Link.empty())
            eng::LogWarning("OpenLinkScript: " + object().Path() + " has no address (none named \"" +
                            LinkName + "\" in settings/links.json)");
    }
    Btn = object().GetComponent<eng::Button>();
    if (Btn) Btn->onClick.Add(this, &OpenLinkScript::OpenLinks);
}

void OpenLinkScript::OpenLinks() {
    if (auto* application = world().GetService<eng::Application>())
        application->OpenUrl(Link);
    else
        eng::LogWarning("OpenLinkScript: no application service; can't open a web page");
}

}  // namespace game
