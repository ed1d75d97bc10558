/*
 * Draws a paint in gradually by raising a progress value on the material of each painted part.
 * Enabling a paint variant puts PaintMat on the parts, rewinds the progress to 0 and then runs
 * Reveal.
 */
#include "game/frontend/item_info_script.h"

#include "engine/core/field_types.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"

namespace game {

namespace {
constexpr float kRevealStep = 0.03f;   // of the height per step
constexpr float kRevealWait = 0.001f;  // s of scaled time between steps: in effect one frame
}  // namespace

void itemInfo_Script::Fields(eng::FieldList& f) {
    f("ItemName", ItemName);
    f("ItemPrice", ItemPrice);
    f("IS_Unlocked", IS_Unlocked);
    f("Ispaint", Ispaint);
    f("PaintMat", PaintMat);
    f("PaintParts", PaintParts);
    f("GunShowinVal", GunShowinVal);
}

void itemInfo_Script::OnEnable() {
    if (Ispaint) {
        for (const eng::Ref<eng::SceneObject>& part : PaintParts)
            if (part)
                if (auto* renderer = part->GetComponent<eng::MeshRenderer>()) renderer->material = PaintMat;
        GunShowinVal = 0.0f;
        // Must follow the loop above: SetProgress writes to the renderer's current material, which
        // assigning PaintMat replaces.
        SetProgress(0.0f);
    }
    // Variants without Ispaint are not rewound, so once their reveal has finished, enabling them
    // again leaves the loop at once.
    Run(Reveal());
}

void itemInfo_Script::SetProgress(float value) {
    for (const eng::Ref<eng::SceneObject>& part : PaintParts)
        if (part)
            if (auto* renderer = part->GetComponent<eng::MeshRenderer>())
                renderer->material.SetFloat(eng::Material::kProgress, value);
}

eng::Sequence itemInfo_Script::Reveal() {
    // From 0 this takes 34 steps: 33 reach about 0.99, still below 1, and the last one ends near
    // 1.02.
    while (GunShowinVal < 1.0f) {
        GunShowinVal += kRevealStep;
        co_await eng::Wait(kRevealWait);
        SetProgress(GunShowinVal);
    }
}

}  // namespace game
