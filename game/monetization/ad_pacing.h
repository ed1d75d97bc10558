#pragma once

#include <optional>
#include <string_view>

namespace eng {
class World;
}

namespace game {

// When an advertisement the player did not ask for may cover the game: never over another
// full-screen advertisement, never before the player's first mission has ended (won or lost), and
// never within the minimum gap after the last full-screen advertisement went away (of any kind,
// the rewarded videos the player chose included). The gap counts real time, so a paused game
// does not shorten it. Rewarded videos are the player's own choice: only stacking stops them.
class AdPacing {
  public:
    int minimumGapSeconds = 90;  // the build's setting, then the remote one

    // Once a frame: while something covers the game, the gap starts again from now.
    void Watch(const eng::World& world);
    // May an interstitial show now? When not, one debug line says why, naming `who` asked.
    bool InterstitialAllowed(const eng::World& world, std::string_view who);
    // May a rewarded video the player asked for show now?
    static bool RewardedAllowed(const eng::World& world, std::string_view who);
    // A full-screen advertisement of either network covers the game.
    static bool Covered(const eng::World& world);

  private:
    std::optional<double> lastCovered_;  // real time the game was last seen covered
};

}  // namespace game
