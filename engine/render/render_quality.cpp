#include "engine/render/render_quality.h"

#include <array>

namespace eng {

std::span<const std::string_view> QualityPresetNames() {
    static constexpr std::array<std::string_view, 3> kNames{"low", "medium", "high"};
    return kNames;
}

std::string_view NameOf(QualityPreset preset) {
    return QualityPresetNames()[static_cast<size_t>(preset)];
}

std::optional<QualityPreset> ParseQualityPreset(std::string_view name) {
    const auto names = QualityPresetNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<QualityPreset>(i);
    return std::nullopt;
}

QualityPreset QualityPresetFromIndex(int index, QualityPreset otherwise) {
    return index >= 0 && index < static_cast<int>(QualityPresetNames().size())
               ? static_cast<QualityPreset>(index)
               : otherwise;
}

RenderQuality RenderQuality::For(QualityPreset preset) {
    switch (preset) {
        case QualityPreset::Low:
            return {.shadowMapSize = 0,
                    .msaaSamples = 0,
                    .renderScale = 1.0f,
                    .drawDistance = 250.0f,
                    .particleDensity = 0.5f,
                    .frameRateCap = 30,
                    .pointLights = 0};
        case QualityPreset::Medium:
            return {.shadowMapSize = 1024,
                    .shadowDistance = 35.0f,
                    .msaaSamples = 0,
                    .renderScale = 0.9f,
                    .drawDistance = 250.0f,
                    .particleDensity = 0.75f,
                    .frameRateCap = 60,
                    .pointLights = 2};
        case QualityPreset::High:
            break;
    }
    return {.shadowMapSize = 2048,
            .shadowDistance = 55.0f,
            .msaaSamples = 4,
            .renderScale = 1.0f,
            .drawDistance = 300.0f,
            .particleDensity = 1.0f,
            .frameRateCap = 60,
            .pointLights = 4};
}

void QualitySetting::Set(QualityPreset preset) {
    preset_ = preset;
    settings_ = RenderQuality::For(preset);
}

}  // namespace eng
