#include "engine/input/control_settings.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/content/content_files.h"
#include "engine/core/log.h"

namespace eng {

namespace {

using Kind = JsonNode::Kind;

struct KeyName {
    const char* name;
    Key key;
};
constexpr KeyName kKeyNames[] = {
    {"W", Key::W},
    {"A", Key::A},
    {"S", Key::S},
    {"D", Key::D},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Space", Key::Space},
    {"LeftShift", Key::LeftShift},
    {"LeftControl", Key::LeftControl},
    {"C", Key::C},
    {"R", Key::R},
    {"G", Key::G},
    {"V", Key::V},
    {"E", Key::E},
    {"Q", Key::Q},
    {"F", Key::F},
    {"Tab", Key::Tab},
    {"Digit1", Key::Digit1},
    {"Digit2", Key::Digit2},
    {"Digit3", Key::Digit3},
    {"Digit4", Key::Digit4},
    {"Digit5", Key::Digit5},
    {"Digit6", Key::Digit6},
    {"Digit7", Key::Digit7},
    {"Digit8", Key::Digit8},
    {"Digit9", Key::Digit9},
    {"Escape", Key::Escape},
    {"Back", Key::Back},
};

struct MouseButtonName {
    const char* name;
    MouseButton button;
};
constexpr MouseButtonName kMouseButtonNames[] = {
    {"Left", MouseButton::Left},       {"Right", MouseButton::Right},         {"Middle", MouseButton::Middle},
    {"WheelUp", MouseButton::WheelUp}, {"WheelDown", MouseButton::WheelDown},
};

// Walks the parsed file, keeping every entry that reads and reporting each one that doesn't, so
// one typo costs one control rather than all of them.
class Reader {
  public:
    Reader(std::string path, std::vector<ContentError>& errors) : path_(std::move(path)), errors_(errors) {}

    void Read(const JsonNode& root, ControlSettings& out) {
        if (root.kind != Kind::Object) return Fail(root, "", "expected an object, found " + Describe(root));
        for (const JsonNode& m : root.items) {
            if (m.key == "touchControls")
                ReadSet(m, m.key, out.touchControls);
            else if (m.key == "virtualInput")
                ReadSet(m, m.key, out.virtualInput);
            else if (m.key == "keyboard")
                ReadKeys(m, out);
            else if (m.key == "mouse")
                ReadMouse(m, out);
            else if (m.key == "touch")
                ReadTouch(m, out.touch);
            else
                Fail(m, "", "unknown key \"" + m.key + "\"");
        }
        CheckNames(root, out);
    }

  private:
    void Fail(const JsonNode& at, std::string where, std::string message) {
        errors_.push_back({path_, at.line, std::move(where), std::move(message)});
    }

    bool Object(const JsonNode& n, const std::string& where, std::initializer_list<std::string_view> keys) {
        if (n.kind != Kind::Object) {
            Fail(n, where, "expected an object, found " + Describe(n));
            return false;
        }
        bool ok = true;
        for (const JsonNode& m : n.items)
            if (std::find(keys.begin(), keys.end(), m.key) == keys.end()) {
                Fail(m, where, "unknown key \"" + m.key + "\"");
                ok = false;
            }
        return ok;
    }

    bool Name(const JsonNode* n, const JsonNode& parent, const std::string& where, std::string& out) {
        if (n == nullptr || n->kind != Kind::String || n->text.empty()) {
            Fail(n ? *n : parent, where, "expected a control name, found " + (n ? Describe(*n) : "nothing"));
            return false;
        }
        out = n->text;
        return true;
    }

    // A number in (min, max], or [min, max] when zero is allowed.
    bool Number(const JsonNode* n, const std::string& where, float min, float max, float& out) {
        if (n == nullptr) return true;
        if (!n->IsNumber() || !std::isfinite(n->number) || n->number <= min || n->number > max) {
            Fail(*n, where,
                 "expected a number above " + Format(min) + " and at most " + Format(max) + ", found " +
                     Describe(*n));
            return false;
        }
        out = static_cast<float>(n->number);
        return true;
    }

    bool Text(const JsonNode* n, const std::string& where, size_t maxLength, std::string& out) {
        if (n == nullptr) return true;
        if (n->kind != Kind::String || n->text.size() > maxLength ||
            n->text.find_first_of("\n\r\t") != std::string::npos) {
            Fail(*n, where,
                 "expected one line of at most " + std::to_string(maxLength) + " characters, found " +
                     Describe(*n));
            return false;
        }
        out = n->text;
        return true;
    }

    bool Pair(const JsonNode* n, const JsonNode& parent, const std::string& where, std::string& a,
              std::string& b) {
        if (n == nullptr || n->kind != Kind::Array || n->items.size() != 2 ||
            n->items[0].kind != Kind::String || n->items[1].kind != Kind::String ||
            n->items[0].text.empty() || n->items[1].text.empty()) {
            Fail(n ? *n : parent, where,
                 "expected two control names, found " + (n ? Describe(*n) : "nothing"));
            return false;
        }
        a = n->items[0].text;
        b = n->items[1].text;
        return true;
    }

    void ReadSet(const JsonNode& n, const std::string& where, ControlSettings::Set& out) {
        if (!Object(n, where, {"axes", "buttons"})) return;
        if (const JsonNode* axes = n.Find("axes")) {
            if (axes->kind != Kind::Array)
                Fail(*axes, where + ".axes", "expected an array, found " + Describe(*axes));
            for (size_t i = 0; axes->kind == Kind::Array && i < axes->items.size(); ++i) {
                const JsonNode& a = axes->items[i];
                const std::string at = where + ".axes[" + std::to_string(i) + "]";
                if (!Object(a, at, {"name", "smoothed", "sensitivity", "gravity", "snap"})) continue;
                ControlSettings::Axis axis;
                bool ok = Name(a.Find("name"), a, at + ".name", axis.name);
                ok = Bool(a.Find("smoothed"), at + ".smoothed", axis.tuning.smoothed) && ok;
                ok = Bool(a.Find("snap"), at + ".snap", axis.tuning.snap) && ok;
                ok = Number(a.Find("sensitivity"), at + ".sensitivity", 0, 1000, axis.tuning.sensitivity) &&
                     ok;
                ok = Number(a.Find("gravity"), at + ".gravity", 0, 1000, axis.tuning.gravity) && ok;
                if (ok) out.axes.push_back(std::move(axis));
            }
        }
        if (const JsonNode* buttons = n.Find("buttons")) {
            if (buttons->kind != Kind::Array)
                Fail(*buttons, where + ".buttons", "expected an array, found " + Describe(*buttons));
            for (size_t i = 0; buttons->kind == Kind::Array && i < buttons->items.size(); ++i) {
                std::string name;
                if (Name(&buttons->items[i], *buttons, where + ".buttons[" + std::to_string(i) + "]", name))
                    out.buttons.push_back(std::move(name));
            }
        }
    }

    bool Bool(const JsonNode* n, const std::string& where, bool& out) {
        if (n == nullptr) return true;
        if (n->kind != Kind::Bool) {
            Fail(*n, where, "expected true or false, found " + Describe(*n));
            return false;
        }
        out = n->boolean;
        return true;
    }

    void ReadKeys(const JsonNode& n, ControlSettings& out) {
        if (n.kind != Kind::Array) return Fail(n, "keyboard", "expected an array, found " + Describe(n));
        for (size_t i = 0; i < n.items.size(); ++i) {
            const JsonNode& k = n.items[i];
            const std::string at = "keyboard[" + std::to_string(i) + "]";
            if (!Object(k, at, {"key", "button", "axis", "value"})) continue;
            const JsonNode* key = k.Find("key");
            const std::optional<Key> parsed =
                key && key->kind == Kind::String ? KeyNamed(key->text) : std::nullopt;
            if (!parsed) {
                Fail(key ? *key : k, at + ".key",
                     "expected a key name, found " + (key ? Describe(*key) : "nothing"));
                continue;
            }
            ControlSettings::KeyBinding binding{*parsed, "", std::nullopt};
            const JsonNode* button = k.Find("button");
            const JsonNode* axis = k.Find("axis");
            if ((button == nullptr) == (axis == nullptr)) {
                Fail(k, at, "expected either a \"button\" or an \"axis\" with a \"value\"");
                continue;
            }
            if (button != nullptr) {
                if (!Name(button, k, at + ".button", binding.control)) continue;
            } else {
                const JsonNode* value = k.Find("value");
                if (!Name(axis, k, at + ".axis", binding.control)) continue;
                if (value == nullptr || !value->IsNumber() || !(std::fabs(value->number) <= 1.0) ||
                    value->number == 0.0) {
                    Fail(value ? *value : k, at + ".value",
                         "expected a number from -1 to 1 other than 0, found " +
                             (value ? Describe(*value) : "nothing"));
                    continue;
                }
                binding.axisValue = static_cast<float>(value->number);
            }
            out.keys.push_back(std::move(binding));
        }
    }

    void ReadMouse(const JsonNode& n, ControlSettings& out) {
        if (!Object(n, "mouse", {"buttons", "look", "sensitivity"})) return;
        if (const JsonNode* buttons = n.Find("buttons")) {
            if (buttons->kind != Kind::Object)
                Fail(*buttons, "mouse.buttons", "expected an object, found " + Describe(*buttons));
            for (const JsonNode& b :
                 buttons->kind == Kind::Object ? buttons->items : std::vector<JsonNode>{}) {
                const std::optional<MouseButton> mb = MouseButtonNamed(b.key);
                std::string control;
                if (!mb) {
                    Fail(b, "mouse.buttons", "unknown mouse button \"" + b.key + "\"");
                    continue;
                }
                if (Name(&b, n, "mouse.buttons." + b.key, control))
                    out.mouseButtons.push_back({*mb, control});
            }
        }
        if (const JsonNode* look = n.Find("look"))
            Pair(look, n, "mouse.look", out.mouseXAxis, out.mouseYAxis);
        Number(n.Find("sensitivity"), "mouse.sensitivity", 0, 100, out.mouseSensitivity);
    }

    bool Place(const JsonNode& n, const std::string& where, ControlSettings::Placement& out) {
        const JsonNode* corner = n.Find("corner");
        const auto parsed = corner && corner->kind == Kind::String ? CornerNamed(corner->text) : std::nullopt;
        if (!parsed) {
            Fail(corner ? *corner : n, where + ".corner",
                 "expected bottomLeft, bottomRight, topLeft or topRight, found " +
                     (corner ? Describe(*corner) : "nothing"));
            return false;
        }
        out.corner = *parsed;
        const JsonNode* at = n.Find("atMm");
        if (at == nullptr || at->kind != Kind::Array || at->items.size() != 2 || !at->items[0].IsNumber() ||
            !at->items[1].IsNumber() || !(at->items[0].number >= 0 && at->items[0].number <= 500) ||
            !(at->items[1].number >= 0 && at->items[1].number <= 500)) {
            Fail(at ? *at : n, where + ".atMm",
                 "expected [x, y] in millimetres from the corner, each 0 to 500, found " +
                     (at ? Describe(*at) : "nothing"));
            return false;
        }
        out.atMm = Vec2(static_cast<float>(at->items[0].number), static_cast<float>(at->items[1].number));
        return true;
    }

    void ReadTouch(const JsonNode& n, ControlSettings::Touch& out) {
        if (!Object(n, "touch", {"stick", "look", "buttons"})) return;
        if (const JsonNode* s = n.Find("stick");
            s && Object(*s, "touch.stick", {"corner", "atMm", "radiusMm", "axes"})) {
            ControlSettings::Stick stick;
            bool ok = Place(*s, "touch.stick", stick.place);
            ok = Number(s->Find("radiusMm"), "touch.stick.radiusMm", 0, 100, stick.radiusMm) && ok;
            ok =
                Pair(s->Find("axes"), *s, "touch.stick.axes", stick.horizontalAxis, stick.verticalAxis) && ok;
            if (ok) out.stick = std::move(stick);
        }
        if (const JsonNode* l = n.Find("look"); l && Object(*l, "touch.look", {"axes", "sensitivity"})) {
            ControlSettings::LookPad look;
            bool ok = Pair(l->Find("axes"), *l, "touch.look.axes", look.xAxis, look.yAxis);
            ok = Number(l->Find("sensitivity"), "touch.look.sensitivity", 0, 100, look.sensitivity) && ok;
            if (ok) out.look = std::move(look);
        }
        const JsonNode* buttons = n.Find("buttons");
        if (buttons == nullptr) return;
        if (buttons->kind != Kind::Array)
            return Fail(*buttons, "touch.buttons", "expected an array, found " + Describe(*buttons));
        for (size_t i = 0; i < buttons->items.size(); ++i) {
            const JsonNode& b = buttons->items[i];
            const std::string at = "touch.buttons[" + std::to_string(i) + "]";
            if (!Object(b, at, {"button", "label", "icon", "corner", "atMm", "diameterMm"})) continue;
            ControlSettings::Button button;
            bool ok = Name(b.Find("button"), b, at + ".button", button.button);
            ok = Text(b.Find("label"), at + ".label", 12, button.label) && ok;
            ok = Text(b.Find("icon"), at + ".icon", 64, button.icon) && ok;
            ok = Place(b, at, button.place) && ok;
            ok = Number(b.Find("diameterMm"), at + ".diameterMm", 0, 100, button.diameterMm) && ok;
            if (ok) out.buttons.push_back(std::move(button));
        }
    }

    // Every binding drives a name one of the sets has, and no name is in both sets or twice on
    // screen: a typo here would be a control that silently does nothing.
    void CheckNames(const JsonNode& root, const ControlSettings& s) {
        std::set<std::string, std::less<>> seen;
        for (const ControlSettings::Set* set : {&s.touchControls, &s.virtualInput}) {
            for (const auto& a : set->axes)
                if (!seen.insert(a.name).second)
                    Fail(root, "", "the control \"" + a.name + "\" is named twice");
            for (const auto& b : set->buttons)
                if (!seen.insert(b).second) Fail(root, "", "the control \"" + b + "\" is named twice");
        }
        auto known = [&](const std::string& name, const std::string& where) {
            if (!name.empty() && !s.HasControl(name))
                Fail(root, where,
                     "\"" + name + "\" is not an axis or button of touchControls or virtualInput");
        };
        for (const auto& k : s.keys) known(k.control, "keyboard");
        for (const auto& m : s.mouseButtons) known(m.button, "mouse.buttons");
        known(s.mouseXAxis, "mouse.look");
        known(s.mouseYAxis, "mouse.look");
        if (s.touch.stick) {
            known(s.touch.stick->horizontalAxis, "touch.stick.axes");
            known(s.touch.stick->verticalAxis, "touch.stick.axes");
        }
        if (s.touch.look) {
            known(s.touch.look->xAxis, "touch.look.axes");
            known(s.touch.look->yAxis, "touch.look.axes");
        }
        std::set<std::string, std::less<>> onScreen;
        for (const auto& b : s.touch.buttons) {
            known(b.button, "touch.buttons");
            if (!onScreen.insert(b.button).second)
                Fail(root, "touch.buttons", "\"" + b.button + "\" has two buttons on screen");
        }
    }

    static std::string Format(float f) {
        std::string s = std::to_string(f);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    std::string path_;
    std::vector<ContentError>& errors_;
};

}  // namespace

std::optional<Key> KeyNamed(std::string_view name) {
    for (const KeyName& k : kKeyNames)
        if (name == k.name) return k.key;
    return std::nullopt;
}

std::optional<MouseButton> MouseButtonNamed(std::string_view name) {
    for (const MouseButtonName& m : kMouseButtonNames)
        if (name == m.name) return m.button;
    return std::nullopt;
}

namespace {
constexpr std::pair<std::string_view, ControlSettings::Corner> kCorners[] = {
    {"bottomLeft", ControlSettings::Corner::BottomLeft},
    {"bottomRight", ControlSettings::Corner::BottomRight},
    {"topLeft", ControlSettings::Corner::TopLeft},
    {"topRight", ControlSettings::Corner::TopRight},
};
}  // namespace

std::optional<ControlSettings::Corner> CornerNamed(std::string_view name) {
    for (const auto& [n, c] : kCorners)
        if (n == name) return c;
    return std::nullopt;
}

std::string_view CornerName(ControlSettings::Corner corner) {
    for (const auto& [n, c] : kCorners)
        if (c == corner) return n;
    return {};
}

bool ControlSettings::HasControl(std::string_view name) const {
    for (const Set* set : {&touchControls, &virtualInput}) {
        if (std::any_of(set->axes.begin(), set->axes.end(), [&](const Axis& a) { return a.name == name; }))
            return true;
        if (std::find(set->buttons.begin(), set->buttons.end(), name) != set->buttons.end()) return true;
    }
    return false;
}

namespace {
ControlSettings FromFile(const ContentFile& file, std::vector<ContentError>& errors) {
    errors.insert(errors.end(), file.errors.begin(), file.errors.end());
    ControlSettings settings;
    if (file.root) Reader(file.path, errors).Read(*file.root, settings);
    return settings;
}
}  // namespace

ControlSettings ControlSettings::Parse(const std::string& path, std::string_view text,
                                       std::vector<ContentError>& errors) {
    return FromFile(ParseContentFile(path, text), errors);
}

ControlSettings ControlSettings::Load(const std::filesystem::path& contentRoot,
                                      std::vector<ContentError>& errors) {
    const ContentFile file = ReadContentFile(ControlSettingsFile(contentRoot).generic_string());
    if (file.missing) {
        LogInfo(file.path + ": not found, so the game has no named controls");
        return {};
    }
    return FromFile(file, errors);
}

}  // namespace eng
