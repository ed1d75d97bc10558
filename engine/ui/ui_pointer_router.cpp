/*
 * Decides which widget a finger touches and keeps each finger tied to what it pressed. Widgets are
 * gathered back to front and searched from the front, then the hierarchy is climbed to find the
 * selectable in charge. PressAt opens an entry per pointer id, DragTo uses it and ReleaseAt closes
 * it. The draw list is rebuilt for each hit test, so it follows changes in the scene.
 */
#include "engine/ui/ui_pointer_router.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace eng {

namespace {

// An inactive object drops its whole subtree, while a disabled widget drops only itself and its
// children are still collected.
void CollectDrawn(const SceneObject& o, std::vector<UiWidget*>& out) {
    if (!o.activeInHierarchy()) return;
    for (UiWidget* w : o.GetComponents<UiWidget>())
        if (w->enabled()) out.push_back(w);
    for (const Transform* child : o.transform().children()) CollectDrawn(child->object(), out);
}

bool InsideAnotherCanvas(const Canvas& canvas) {
    // Starts from the parent so that a canvas does not find itself.
    const Transform* parent = canvas.transform().parent();
    return parent != nullptr && parent->object().GetComponentInParent<Canvas>() != nullptr;
}

// The selectable a press on this widget's object goes to: on the object or the nearest above it.
UiSelectable* HandlerOf(UiWidget& widget) {
    for (const Transform* t = &widget.transform(); t != nullptr; t = t->parent()) {
        // A disabled selectable is passed over and the climb goes on, so one higher up can take
        // the press.
        for (UiSelectable* s : t->object().GetComponents<UiSelectable>())
            if (s->enabled()) return s;
        // Tested after the object's own selectables, so one on the canvas object still counts but
        // nothing above it does.
        if (t->object().GetComponent<Canvas>() != nullptr) break;
    }
    return nullptr;
}

}  // namespace

std::vector<UiWidget*> WidgetsInDrawOrder(const World& world) {
    std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
    // Nested canvases are reached through their outer canvas; kept here, their widgets would be
    // listed twice.
    std::erase_if(canvases, [](const Canvas* c) { return InsideAnotherCanvas(*c); });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<UiWidget*> out;
    for (const Canvas* c : canvases) CollectDrawn(c->object(), out);
    return out;
}

UiPointerRouter::Hit UiPointerRouter::HitAt(Vec2 screenPoint) const {
    const std::vector<UiWidget*> drawn = WidgetsInDrawOrder(*world_);
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        UiWidget* w = *it;
        if (!w->RaycastTarget() || !w->ScreenRect().Contains(screenPoint)) continue;
        return Hit{w, HandlerOf(*w)};
    }
    return Hit{};
}

UiWidget* UiPointerRouter::PressAt(Vec2 screenPoint, int pointerId) {
    // A new press with an id still held forgets the old one, with no click.
    presses_.erase(pointerId);
    const Hit hit = HitAt(screenPoint);
    if (hit.widget == nullptr) return nullptr;
    UiSelectable* pressed =
        hit.selectable != nullptr && hit.selectable->interactable ? hit.selectable : nullptr;
    presses_[pointerId] = Ref<UiSelectable>(pressed);
    if (pressed != nullptr) pressed->PointerDown(screenPoint);
    return hit.selectable != nullptr ? hit.selectable : hit.widget;
}

bool UiPointerRouter::DragTo(Vec2 screenPoint, int pointerId) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return false;
    // Checked on each drag, since the control may have been destroyed or switched off since the
    // press.
    if (UiSelectable* s = it->second.get(); s != nullptr && s->interactable && s->isActiveAndEnabled())
        s->PointerDrag(screenPoint);
    return true;
}

bool UiPointerRouter::ReleaseAt(Vec2 screenPoint, int pointerId) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return false;
    UiSelectable* pressed = it->second.get();
    // Removed before the click runs, so a handler that presses again with this id keeps its new
    // entry.
    presses_.erase(it);
    if (pressed != nullptr && pressed->interactable && pressed->isActiveAndEnabled() &&
        HitAt(screenPoint).selectable == pressed)
        pressed->PointerClick();
    return true;
}

}  // namespace eng
