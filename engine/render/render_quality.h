#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace eng {

enum class QualityPreset { Low, Medium, High };

// The names players and the command line use: "low", "medium", "high".
std::span<const std::string_view> QualityPresetNames();
std::string_view NameOf(QualityPreset preset);
std::optional<QualityPreset> ParseQualityPreset(std::string_view name);
// A stored number (0 low, 1 medium, 2 high); anything else reads as `otherwise`.
QualityPreset QualityPresetFromIndex(int index, QualityPreset otherwise);

// How much the frame spends on looks. Low is the plain frame the game always drew: no shadow, no
// flash lights; medium adds the sun's shadow and two flashes, and buys them back by drawing the
// world at 90 % of the pixels; high draws every pixel with a sharper, wider shadow, edge smoothing
// and four flashes. A default-made one draws everything plainly, with nothing left out.
struct RenderQuality {
    int shadowMapSize = 0;         // texels on a side; 0: the sun casts no shadow
    float shadowDistance = 40.0f;  // m from the eye that shadows reach
    int msaaSamples = 0;           // asked of the window when it opens; 0: none
    float renderScale = 1.0f;      // of the window's pixels the world is drawn at (the interface is sharp)
    float drawDistance = 1000.0f;  // m; nothing further is drawn, and fog closes in before it
    float particleDensity = 1.0f;  // share of particles drawn (each drawn one grows to make up)
    int frameRateCap = 60;         // frames a second the loop keeps to
    int pointLights = 0;           // flashes lighting each frame, nearest first

    static RenderQuality For(QualityPreset preset);
};

// The preset the window draws with, as a world service: the settings screen changes it, the
// window picks the change up on its next frame (edge smoothing on its next start).
class QualitySetting {
  public:
    explicit QualitySetting(QualityPreset preset = QualityPreset::Medium) : preset_(preset) {}

    QualityPreset preset() const { return preset_; }
    const RenderQuality& settings() const { return settings_; }
    void Set(QualityPreset preset);

  private:
    QualityPreset preset_;
    RenderQuality settings_ = RenderQuality::For(preset_);
};

}  // namespace eng
