#pragma once

#include <string>

#include "engine/core/field_list.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

// One property bar's value.
struct WeaponProperties {
    float Value = 0.0f;  // 0..1

    void Fields(eng::FieldList& f);
};

// A price and whether it is shown.
struct WeaponPurchasing {
    bool Use = false;
    int Price = 0;  // cash

    void Fields(eng::FieldList& f);
};

// One property bar of the armoury.
struct WeaponPropertiesUI {
    eng::Ref<eng::Image> FillImage;
    eng::Ref<eng::Text> PercentageText;

    void Fields(eng::FieldList& f);
};

// One weapon of the armoury, in weapon-index order.
struct WeaponData {
    std::string Name;
    std::string Description;
    eng::Ref<eng::SceneObject> WeaponObject;  // the model on the armoury display
    WeaponProperties Damage;
    WeaponProperties Range;
    WeaponProperties FireRate;
    WeaponProperties Speed;
    bool IsPurchased = false;  // the template's value, raised by stored unlocks and purchases
    WeaponPurchasing Gold;     // a second price no operation reads
    WeaponPurchasing Cash;
    eng::Ref<eng::Text> ButtonNameText;
    eng::Ref<eng::Image> ButtonImage;
    eng::Ref<eng::SceneObject> LockImage;

    void Fields(eng::FieldList& f);
};

}  // namespace game
