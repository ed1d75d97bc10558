#include "game/frontend/paint_swatch_script.h"

#include <string>

#include "engine/core/field_types.h"
#include "engine/core/scene_object.h"
#include "game/frontend/gun_parts_script.h"
#include "game/frontend/item_info_script.h"

namespace game {

void PaintSwatchScript::Fields(eng::FieldList& f) {
    f("Gun", Gun).Required();
    f("Paint", Paint).Min(0);
    f("Lock", Lock);
    f("Price", Price);
    f("Frame", Frame);
}

void PaintSwatchScript::OnEnable() {
    if (Gun) Gun->PaintShown.Add(this, &PaintSwatchScript::Redraw);
    Redraw();
}

void PaintSwatchScript::OnDisable() {
    if (Gun) Gun->PaintShown.Remove(this, &PaintSwatchScript::Redraw);
}

void PaintSwatchScript::Redraw() {
    const itemInfo_Script* info = Gun ? Gun->PaintInfo(Paint) : nullptr;
    const bool locked = info != nullptr && !info->IS_Unlocked;
    if (Lock) Lock->SetActive(locked);
    if (Price) {
        Price->object().SetActive(locked);
        Price->text = locked ? std::to_string(info->ItemPrice) : "";
    }
    if (Frame) Frame->SetActive(Gun && Gun->ShownPaint() == Paint);
}

}  // namespace game
