/*
 * Turns a scene into indented JSON text. DumpScene walks the hierarchy with an explicit stack and
 * has Dumper make one JSON object for each scene object. Dumper collects a component's fields, and
 * its Members and Value call each other to descend into records and arrays. The ordered JSON type
 * keeps keys in the order they were inserted, so fields appear in the order they were collected.
 */
#include "engine/content/scene_dump.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/content/field_walk.h"
#include "engine/content/scenes.h"
#include "engine/core/problems.h"

namespace eng {

namespace {

using Json = nlohmann::ordered_json;

class Dumper {
  public:
    // Either service may be absent from the world. Without settings the built-in layer names stand
    // in; without Scenes, RefTarget falls back to a template root's own name.
    explicit Dumper(World& world)
        : scenes_(world.GetService<Scenes>()), settings_(world.GetService<ProjectSettings>()) {
        if (settings_ == nullptr) defaults_ = ProjectSettings::Defaults();
    }

    Json Object(SceneObject& o) {
        Json j;
        j["path"] = o.Path();
        j["tag"] = o.tag;
        const std::string_view layer = settings().LayerName(o.layer);
        // An unnamed layer is written as its number: with the built-in settings, 5 becomes "UI"
        // and 9 stays 9.
        j["layer"] = layer.empty() ? Json(o.layer) : Json(layer);
        j["active"] = o.activeSelf();
        j["activeInHierarchy"] = o.activeInHierarchy();
        const Transform& t = o.transform();
        j["position"] = Vector(&t.localPosition[0], 3);
        const Vec3 euler = EulerAngles(t.localRotation);
        j["rotation"] = Vector(&euler[0], 3);
        j["scale"] = Vector(&t.localScale[0], 3);
        Json components = Json::array();
        for (const auto& c : o.components()) {
            // Components that are no longer alive are left out.
            if (!c->tomb()->alive()) continue;
            Json cj;
            cj["type"] = ComponentRegistry::Global().NameOf(*c);
            cj["enabled"] = c->enabled();
            std::vector<NamedField> fields;
            CollectFields(*c, fields);
            Members(fields, cj);
            components.push_back(std::move(cj));
        }
        j["components"] = std::move(components);
        return j;
    }

  private:
    const ProjectSettings& settings() const { return settings_ != nullptr ? *settings_ : defaults_; }

    // The float's own shortest digits, not those of the double it widens to (0.1, not 0.100000001).
    static double Clean(float v) { return std::strtod(NumberText(v).c_str(), nullptr); }

    // Reads n consecutive floats from v, so callers pass the address of a vector's first component
    // and rely on the rest following it in memory.
    static Json Vector(const float* v, int n) {
        Json j = Json::array();
        for (int i = 0; i < n; ++i) j.push_back(Clean(v[i]));
        return j;
    }

    Json RefTarget(SceneObject* target) const {
        if (target == nullptr) return nullptr;
        SceneObject& root = target->transform().root().object();
        // Only targets whose root sits in a scene of kind Templates get the prefix; the others,
        // including those under a root with no scene, show their plain path.
        if (root.scene() == nullptr || root.scene()->kind() != Scene::Kind::Templates) return target->Path();
        std::string name = scenes_ != nullptr ? std::string(scenes_->TemplateNameOf(root)) : std::string();
        if (name.empty()) name = root.name;
        const std::string path = target->Path();
        // Replaces the root's object name at the front of the path with the template's name. For a
        // root called "Enemy" loaded as "grunt", the path "Enemy/Gun" becomes
        // "template:grunt/Gun". This relies on the path beginning with the root's name.
        return "template:" + name + path.substr(root.name.size());
    }

    // Each field by name, then "units" naming the unit of each field that declares one.
    void Members(const std::vector<NamedField>& fields, Json& out) {
        Json units = Json::object();
        for (const NamedField& f : fields) {
            // If two fields share a name, the later value replaces the earlier one.
            out[std::string(f.name)] = Value(f.ref);
            if (!f.limits.unit.empty()) units[std::string(f.name)] = f.limits.unit;
        }
        // Added last and only when not empty. A record's units go into the record's own object,
        // because Value calls Members again for it.
        if (!units.empty()) out["units"] = std::move(units);
    }

    Json Value(FieldRef f) {
        const FieldType& type = *f.type;
        switch (type.kind) {
            case FieldKind::Bool:
                return *static_cast<const bool*>(f.ptr);
            case FieldKind::Int:
                return *static_cast<const int*>(f.ptr);
            case FieldKind::Float:
                return Clean(*static_cast<const float*>(f.ptr));
            case FieldKind::String:
                return *static_cast<const std::string*>(f.ptr);
            case FieldKind::Vec2:
                return Vector(&(*static_cast<const Vec2*>(f.ptr))[0], 2);
            case FieldKind::Vec3:
                return Vector(&(*static_cast<const Vec3*>(f.ptr))[0], 3);
            case FieldKind::Vec4:
                return Vector(&(*static_cast<const Vec4*>(f.ptr))[0], 4);
            // Written as three Euler angles, like an object's own rotation, not as four quaternion
            // components.
            case FieldKind::Quat: {
                const Vec3 euler = EulerAngles(*static_cast<const Quat*>(f.ptr));
                return Vector(&euler[0], 3);
            }
            case FieldKind::Enum: {
                const int v = type.getEnum(f.ptr);
                // The value serves as an index into the names. With the names "A", "" and "C", 2
                // prints as "C", while 1 and 7 print as numbers.
                if (v >= 0 && static_cast<size_t>(v) < type.enumNames.size() &&
                    !type.enumNames[static_cast<size_t>(v)].empty())
                    return type.enumNames[static_cast<size_t>(v)];
                return v;
            }
            case FieldKind::ObjectRef:
            case FieldKind::TransformRef:
            case FieldKind::ComponentRef:
                // A component reference also goes through getObject, so it shows the path of an
                // object and doesn't say which component is meant.
                return RefTarget(type.getObject(f.ptr));
            case FieldKind::Record: {
                Json j = Json::object();
                // Each level has its own vector, so a nested record can't disturb the list its
                // caller is looping over.
                std::vector<NamedField> fields;
                CollectRecordFields(f, fields);
                Members(fields, j);
                return j;
            }
            case FieldKind::Array: {
                Json j = Json::array();
                for (size_t i = 0, n = type.size(f.ptr); i < n; ++i)
                    j.push_back(Value(FieldRef{type.at(f.ptr, i), type.element}));
                return j;
            }
        }
        // Reached only for a kind that none of the cases handles.
        return nullptr;
    }

    const Scenes* scenes_;
    const ProjectSettings* settings_;
    ProjectSettings defaults_;
};

}  // namespace

std::string DumpScene(World& world, const Scene& scene) {
    Dumper dumper(world);
    Json objects = Json::array();
    // Filled in reverse so the first root is popped first. With roots A and B, and A1 under A, the
    // order is A, A1, B; children are pushed in reverse for the same reason.
    std::vector<SceneObject*> stack(scene.roots().rbegin(), scene.roots().rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Skipping a destroyed object here also skips its children, as they are never pushed.
        if (o->destroyed()) continue;
        objects.push_back(dumper.Object(*o));
        const auto& children = o->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->object());
    }
    Json out;
    out["scene"] = scene.name();
    out["objects"] = std::move(objects);
    // Indents by two spaces and keeps non-ASCII text as it is. The replace handler puts U+FFFD in
    // place of invalid UTF-8, where the default handler would throw.
    return out.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace eng
