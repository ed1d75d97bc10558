#include "engine/core/component_registry.h"
#include "game/frontend/button_sound_script.h"
#include "game/frontend/close_screen_script.h"
#include "game/frontend/exit_screen_script.h"
#include "game/frontend/gun_parts_script.h"
#include "game/frontend/header_and_footer_script.h"
#include "game/frontend/item_info_script.h"
#include "game/frontend/main_menu_script.h"
#include "game/frontend/mission_button_script.h"
#include "game/frontend/mission_selection_script.h"
#include "game/frontend/mode_selection_script.h"
#include "game/frontend/open_link_script.h"
#include "game/frontend/open_screen_script.h"
#include "game/frontend/push_screen_in_stack.h"
#include "game/frontend/screen_manager_script.h"
#include "game/frontend/settings_screen_script.h"
#include "game/frontend/splash_screen_script.h"
#include "game/frontend/weapon_selectin_script.h"

namespace game {

void RegisterFrontendComponents(eng::ComponentRegistry& registry) {
    registry.Add<ButtonSoundScript>("ButtonSoundScript");
    registry.Add<ScreenManagerScript>("ScreenManagerScript");
    registry.Add<PushScreenInStack>("PushScreenInStack");
    registry.Add<OpenScreenScript>("OpenScreenScript");
    registry.Add<ExitScreenScript>("ExitScreenScript");
    registry.Add<CloseScreenScript>("CloseScreenScript");
    registry.Add<SplashScreenScript>("SplashScreenScript");
    registry.Add<MainMenuScript>("MainMenuScript");
    registry.Add<ModeSelectionScript>("ModeSelectionScript");
    registry.Add<MissionSelectionScript>("MissionSelectionScript");
    registry.Add<MissionButtonScript>("MissionButtonScript");
    registry.Add<WeaponSelectinScript>("WeaponSelectinScript");
    registry.Add<Gun_parts_Script>("Gun_parts_Script");
    registry.Add<itemInfo_Script>("itemInfo_Script");
    registry.Add<SettingsScreenScript>("SettingsScreenScript");
    registry.Add<HeaderAndFooterScript>("HeaderAndFooterScript");
    registry.Add<OpenLinkScript>("OpenLinkScript");
}

}  // namespace game
