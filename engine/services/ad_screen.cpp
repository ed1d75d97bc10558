#include "engine/services/ad_screen.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/releases_pointer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace eng {

namespace {

constexpr int kOnTop = 30000;  // above every canvas of the game, the loading overlay included
const Color kBackdrop{0.02f, 0.03f, 0.05f, 0.96f};
const Color kPoster{0.75f, 0.22f, 0.12f, 1.0f};
const Color kBannerColour{0.12f, 0.16f, 0.22f, 1.0f};
const Color kWhite{1.0f};
const Color kGold{1.0f, 0.8f, 0.25f, 1.0f};

struct Placement {
    Vec2 anchor;
    Vec2 offset;
};
// Picks the anchor on the screen edge or corner and an offset of half the size inward from each
// edge touched, which keeps the whole banner on screen. For BottomRight, a 640 by 90 banner gets
// anchor (1, 0) and offset (-320, 45); Center needs no offset.
Placement PlacementOf(AdPosition p, Vec2 size) {
    const float hx = size.x / 2, hy = size.y / 2;
    switch (p) {
        case AdPosition::TopCenter:
            return {{0.5f, 1.0f}, {0, -hy}};
        case AdPosition::BottomCenter:
            return {{0.5f, 0.0f}, {0, hy}};
        case AdPosition::Center:
            return {{0.5f, 0.5f}, {0, 0}};
        case AdPosition::TopLeft:
            return {{0.0f, 1.0f}, {hx, -hy}};
        case AdPosition::TopRight:
            return {{1.0f, 1.0f}, {-hx, -hy}};
        case AdPosition::BottomLeft:
            return {{0.0f, 0.0f}, {hx, hy}};
        case AdPosition::BottomRight:
            return {{1.0f, 0.0f}, {-hx, hy}};
    }
    return {{0.5f, 0.5f}, {0, 0}};
}

}  // namespace

AdScreen::AdScreen(World& world, std::vector<LocalAdNetwork*> networks, HouseAdTexts texts)
    : world_(&world), networks_(std::move(networks)), texts_(std::move(texts)) {}

// Creates the object in the persistent scene, so a scene change while an ad is up doesn't take its
// widgets away. The image gives the panel its look, and a Button is added only on request, which
// lets callers fetch it without a null check when they passed true.
SceneObject& AdScreen::Panel(SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax,
                             Vec2 position, Vec2 size, const Color& colour, bool button) {
    SceneObject& o = world_->CreateObject(name, &world_->persistentScene());
    o.transform().SetParent(&parent.transform(), false);
    auto& rect = o.AddComponent<UiRect>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    auto& image = o.AddComponent<Image>();
    image.sprite = "rounded_rect";
    image.color = colour;
    if (button) o.AddComponent<Button>();
    return o;
}

Text& AdScreen::Label(SceneObject& parent, const char* name, Vec2 position, Vec2 size, int fontSize,
                      const Color& colour) {
    SceneObject& o = world_->CreateObject(name, &world_->persistentScene());
    o.transform().SetParent(&parent.transform(), false);
    auto& rect = o.AddComponent<UiRect>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    auto& text = o.AddComponent<Text>();
    text.fontSize = fontSize;
    text.color = colour;
    text.alignment = TextAlignment::MiddleCenter;
    return text;
}

void AdScreen::Build() {
    SceneObject& root = world_->CreateObject("AdScreen", &world_->persistentScene());
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = kOnTop;
    canvas.matchWidthOrHeight = 0.5f;
    root_ = &root;

    // The backdrop takes every press that misses the poster and the close control.
    SceneObject& full = Panel(root, "FullScreenAd", {0, 0}, {1, 1}, {0, 0}, {0, 0}, kBackdrop, false);
    full.GetComponent<Image>()->sprite = "square";
    // Opened over mouse look (a result, the pause dialog, a level start), it must be closable
    // with one click.
    full.AddComponent<ReleasesPointer>();
    fullScreen_ = &full;
    SceneObject& poster =
        Panel(full, "Poster", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 520}, kPoster, true);
    poster.GetComponent<Button>()->onClick.Add(this, &AdScreen::PosterClicked);
    Label(poster, "Title", {0, 120}, {860, 120}, 72, kWhite).text = texts_.title;
    Label(poster, "Tagline", {0, 10}, {860, 60}, 34, kWhite).text = texts_.tagline;
    Label(poster, "Call", {0, -110}, {860, 60}, 40, kGold).text = texts_.callToAction;
    countdown_ = &Label(full, "Countdown", {0, -310}, {900, 50}, 30, kWhite);
    SceneObject& close = Panel(full, "Close", {1, 1}, {1, 1}, {-60, -60}, {80, 80}, {0, 0, 0, 0.7f}, true);
    close.GetComponent<Button>()->onClick.Add(this, &AdScreen::CloseClicked);
    Label(close, "X", {0, 0}, {80, 80}, 44, kWhite).text = "X";
    close_ = &close;
    full.SetActive(false);
}

// Banners are made on first use and then reused, keyed by format and unit identifier. The position
// is left at the centre here, since Refresh places the banner every frame while it is visible.
SceneObject& AdScreen::BannerFor(AdFormat format, const std::string& unitId) {
    auto& slot = banners_[{format, unitId}];
    if (!slot) {
        const bool square = format == AdFormat::SquareBanner;
        SceneObject& b = Panel(*root_, square ? "SquareBanner" : "Banner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                               square ? Vec2(300, 250) : Vec2(640, 90), kBannerColour, false);
        Label(b, "Title", {0, square ? 40.0f : 12.0f}, {600, 40}, square ? 34 : 28, kGold).text =
            texts_.title;
        Label(b, "Tagline", {0, square ? -30.0f : -22.0f}, {600, 30}, 20, kWhite).text = texts_.bannerTagline;
        slot = &b;
    }
    return *slot;
}

// The first network in list order wins, and the same rule serves drawing and presses, so a click
// reaches the ad that is drawn.
LocalAdNetwork* AdScreen::Showing() const {
    for (LocalAdNetwork* n : networks_)
        if (n->ShowingFullScreen()) return n;
    return nullptr;
}

void AdScreen::Refresh() {
    LocalAdNetwork* showing = Showing();
    bool anyBanner = false;
    for (LocalAdNetwork* n : networks_) anyBanner = anyBanner || !n->VisibleBanners().empty();
    // Before anything has been shown there is nothing to update. Once the tree exists this exit no
    // longer applies, because widgets may have to be hidden and the clock restored.
    if (!root_ && !showing && !anyBanner) return;
    if (!root_) Build();

    Clock& clock = world_->clock();
    // The saved scale doubles as the sign that the clock is already held. It is taken only on the
    // first frame of an ad; saving again on the next frame would store 0 and leave the game frozen
    // after closing. A game at scale 0.5 goes to 0 and comes back to 0.5.
    if (showing && !pausedScale_) {
        pausedScale_ = clock.timeScale();
        clock.SetTimeScale(0.0f);
    } else if (!showing && pausedScale_) {
        clock.SetTimeScale(*pausedScale_);
        pausedScale_.reset();
    }
    fullScreen_->SetActive(showing != nullptr);
    if (showing) {
        close_->SetActive(showing->CanClose());
        // Rounded up for display, so 4.2 seconds left reads "Reward in 5 s" and the count never
        // shows 0 while time remains. Interstitials earn nothing and get an empty line.
        const double left = showing->RewardSecondsLeft();
        if (showing->showing()->format == AdFormat::Interstitial)
            countdown_->text.clear();
        else if (left > 0)
            countdown_->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
        else
            countdown_->text = "Reward earned!";
    }

    // Collected afresh each frame, so a banner that its network has hidden or dropped is missing
    // here and gets switched off below.
    std::map<std::pair<AdFormat, std::string>, bool> visible;
    for (LocalAdNetwork* n : networks_)
        for (const auto& b : n->VisibleBanners()) {
            SceneObject& o = BannerFor(b.format, b.unitId);
            auto* rect = o.GetComponent<UiRect>();
            const Placement p = PlacementOf(b.position, rect->sizeDelta);
            rect->anchorMin = rect->anchorMax = p.anchor;
            rect->anchoredPosition = p.offset;
            visible[{b.format, b.unitId}] = true;
        }
    // Banners also step aside while a full-screen ad is up. Their objects are kept and return once
    // it closes, if still listed as visible.
    for (auto& [key, object] : banners_)
        if (object) object->SetActive(visible.contains(key) && showing == nullptr);
}

// Asks again who is showing, as the ad may have ended since the last Refresh; then the press does
// nothing.
void AdScreen::CloseClicked() {
    if (LocalAdNetwork* n = Showing()) n->CloseFullScreen();
}

void AdScreen::PosterClicked() {
    if (LocalAdNetwork* n = Showing()) n->ClickFullScreen();
}

}  // namespace eng
