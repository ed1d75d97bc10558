/*
 * Turns the parsed JSON of one content file into scene objects in two phases. Build walks the
 * object nodes from parent to child, makes or copies the objects, reads their properties and
 * component fields, and gathers ids, references and component records on the way. Finish comes
 * after the last Build: it sets the references and then checks the recorded components, so a
 * reference may name an object that stands later in the file. Errors go to a list shared through
 * the session, while diag_.where carries the current message path. The JSON nodes must outlive
 * Finish, because references and records point into them.
 */
#include "engine/content/file_builder.h"

#include <algorithm>

#include "engine/content/object_copier.h"
#include "engine/core/field_limits.h"
#include "engine/core/field_types.h"
#include "engine/core/log.h"

namespace eng {

namespace {

using Kind = JsonNode::Kind;

// The name an object is made with; ApplyProperties reports a "name" that isn't a string.
std::string NameOr(const JsonNode& node, std::string fallback) {
    // A name of the wrong kind counts as absent here, so the object still gets a usable name. An
    // empty string is a string and is taken as it stands.
    const JsonNode* n = node.Find("name");
    return n != nullptr && n->kind == Kind::String ? n->text : fallback;
}

// A plain object without a name goes by its id.
std::string ObjectName(const JsonNode& node) {
    // With an id of "door" and no name the object is called "door"; an id that is missing, empty
    // or not a string gives "Object". FindInFile compares root names, so a path in a reference can
    // start with such a fallback name.
    const JsonNode* id = node.Find("id");
    return NameOr(node, id != nullptr && id->kind == Kind::String && !id->text.empty() ? id->text : "Object");
}

// An object's part of a message path: "Name" for a root, "/Name" below one.
std::string ObjectPart(const Transform* parent, std::string_view name) {
    std::string part;
    if (parent != nullptr) part.push_back('/');
    part.append(name);
    return part;
}

// Wraps a plain variable as a field, so object properties go through the same reader as component
// fields. The result holds the address of the value, which must stay alive while the FieldRef is
// in use.
template <class T>
FieldRef FieldOf(T& value) {
    return FieldRef{&value, &FieldTypeOf<T>()};
}

// The value a field path ("radius", "modes[1].levels[0].TimeLimit") names inside a component's
// members, as deep as the file spells it out; null when the file does not set the field at all.
const JsonNode* FindByPath(const JsonNode* node, std::string_view path) {
    // Trails node by one successful step, so a path that runs deeper than the file still gives the
    // nearest value that is there. For "modes[1].levels[0].TimeLimit" the steps are modes, item 1,
    // levels, item 0 and TimeLimit; if that last member is absent, the result is item 0 of levels.
    const JsonNode* found = nullptr;
    while (node != nullptr && !path.empty()) {
        if (path.front() == '.') path.remove_prefix(1);
        if (path.empty()) break;
        if (path.front() == '[') {
            const size_t close = path.find(']');
            if (close == std::string_view::npos || node->kind != Kind::Array) break;
            // Builds the index digit by digit: "[12]" gives 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12.
            // An index past the end makes node null, which ends the loop with the array itself as
            // the result.
            size_t index = 0;
            for (char c : path.substr(1, close - 1)) index = index * 10 + static_cast<size_t>(c - '0');
            node = index < node->items.size() ? &node->items[index] : nullptr;
            path.remove_prefix(close + 1);
        } else {
            const size_t end = path.find_first_of(".[");
            node = node->Find(path.substr(0, end));
            path.remove_prefix(end == std::string_view::npos ? path.size() : end);
        }
        if (node != nullptr) found = node;
    }
    return found;
}

}  // namespace

// The reader is given diag_ and refs_, so the class must declare both before reader_: members are
// constructed in declaration order. errorsAtStart_ marks where this builder's share of the
// session's error list begins.
FileBuilder::FileBuilder(ContentLoader& loader, BuildSession& session, const ContentFile& file,
                         bool isTemplate)
    : loader_(loader),
      session_(session),
      isTemplate_(isTemplate),
      diag_{file.path, session.errors, {}, !session.validate},
      reader_(diag_, refs_),
      errorsAtStart_(session.errors.size()) {}

// Compares member names only, so callers first make sure that node is an object. An unknown key is
// reported but doesn't stop the build, so one pass can collect further errors.
void FileBuilder::CheckKeys(const JsonNode& node, std::initializer_list<std::string_view> allowed) {
    for (const JsonNode& m : node.items)
        if (std::find(allowed.begin(), allowed.end(), m.key) == allowed.end())
            diag_.Error(m, "unknown key \"" + m.key + "\"");
}

// Only objects without a parent enter roots_, the list where FindInFile starts its search by path.
void FileBuilder::Adopt(SceneObject& object, Transform* parent) {
    if (parent != nullptr) {
        object.transform().SetParent(parent, false);
        return;
    }
    roots_.push_back(&object);
    // A template's own objects may reference its root while the rest of it is still being built.
    if (isTemplate_ && !session_.building.empty() && session_.building.back().root == nullptr)
        session_.building.back().root = &object;
}

SceneObject& FileBuilder::Make(std::string name, Transform* parent) {
    SceneObject& o = loader_.world().CreateObject(std::move(name), &loader_.world().templateScene());
    Adopt(o, parent);
    return o;
}

// Null comes back only for a node that is not an object or a template that couldn't be placed.
// Once an object is made it is returned, even if its keys, components or children had errors, and
// a failed child doesn't keep its siblings from being built.
SceneObject* FileBuilder::Build(const JsonNode& node, Transform* parent) {
    if (node.kind != Kind::Object) {
        diag_.Error(node, "expected an object, found " + Describe(node));
        return nullptr;
    }
    // This choice comes before the key check because the two forms allow different keys: next to
    // "template", Place accepts "overrides" but reports "components" and "children" as unknown.
    if (node.Find("template") != nullptr) return Place(node, parent);

    SceneObject& o = Make(ObjectName(node), parent);
    // The part needs the object's name, so the object is made first. The scope lasts to the end of
    // the function, which nests the messages of components and children below it: a child "Lamp"
    // of the root "Room" reports under "Room/Lamp".
    PathScope scope(diag_.where, ObjectPart(parent, o.name));
    CheckKeys(node, {"id", "name", "tag", "layer", "active", "position", "rotation", "scale", "components",
                     "children"});
    RegisterId(node, o);
    ApplyProperties(node, o);
    if (const JsonNode* components = node.Find("components")) {
        if (components->kind != Kind::Array)
            diag_.Error(*components, "expected an array of components, found " + Describe(*components));
        else
            for (const JsonNode& c : components->items) AddComponent(c, o);
    }
    if (const JsonNode* children = node.Find("children")) {
        if (children->kind != Kind::Array)
            diag_.Error(*children, "expected an array of objects, found " + Describe(*children));
        else
            for (const JsonNode& child : children->items) Build(child, &o.transform());
    }
    return &o;
}

SceneObject* FileBuilder::Place(const JsonNode& node, Transform* parent) {
    // Build comes here only after finding this key, so the result of Find can be dereferenced.
    const JsonNode& name = *node.Find("template");
    if (name.kind != Kind::String) {
        diag_.Error(name, "expected a template name, found " + Describe(name));
        return nullptr;
    }
    const auto found = loader_.FindTemplate(name.text, ContentLoader::TemplateUse::Placement, session_);
    if (found.root == nullptr) {
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept;
        // "props/crate" gives "crate". There is no copy to take a name from, so the message path
        // uses this one.
        const std::string_view lastPart = std::string_view(name.text).substr(name.text.rfind('/') + 1);
        PathScope scope(diag_.where, ObjectPart(parent, NameOr(node, std::string(lastPart))));
        // A broken template has problems of its own, so its use here adds no second line;
        // incomplete_ still makes Finish return false.
        if (found.broken)
            incomplete_ = true;
        else
            diag_.Error(name, found.problem);
        return nullptr;
    }
    SceneObject& copy = CopySubtree(*found.root, loader_.world().templateScene(), loader_.registry());
    copy.name = NameOr(node, copy.name);  // a placed copy keeps the template's name by default
    Adopt(copy, parent);
    PathScope scope(diag_.where, ObjectPart(parent, copy.name));
    CheckKeys(node, {"template", "id", "name", "tag", "layer", "active", "position", "rotation", "scale",
                     "overrides"});
    RegisterId(node, copy);
    ApplyProperties(node, copy);
    // Overrides run after the node's own properties. An entry with an empty key means the copy's
    // root, so where both set the same property, the entry's value stays.
    if (const JsonNode* overrides = node.Find("overrides")) {
        if (overrides->kind != Kind::Object)
            diag_.Error(*overrides, "expected an object of overrides by path, found " + Describe(*overrides));
        else
            for (const JsonNode& entry : overrides->items) ApplyOverride(entry, copy, name.text);
    }
    return &copy;
}

// Changes one object inside a placed copy, found by its path below the copy's root. It can alter
// what the template has but adds neither objects nor components: "children" is not an allowed key,
// and a component type that the object lacks is an error.
void FileBuilder::ApplyOverride(const JsonNode& entry, SceneObject& instance, std::string_view templateName) {
    Transform* found = entry.key.empty() ? &instance.transform() : instance.transform().Find(entry.key);
    if (found == nullptr) {
        diag_.Error(entry,
                    "unknown object \"" + entry.key + "\" in template \"" + std::string(templateName) + "\"");
        return;
    }
    PathScope scope(diag_.where, entry.key.empty() ? std::string() : "/" + entry.key);
    if (entry.kind != Kind::Object) {
        diag_.Error(entry, "expected an object of changes, found " + Describe(entry));
        return;
    }
    SceneObject& target = found->object();
    CheckKeys(entry, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components"});
    ApplyProperties(entry, target);
    const JsonNode* components = entry.Find("components");
    if (components == nullptr) return;
    if (components->kind != Kind::Object) {
        diag_.Error(*components, "expected an object of components by type, found " + Describe(*components));
        return;
    }
    for (const JsonNode& fields : components->items) {
        // Asking the registry first separates a misspelt type from an existing type that this
        // object lacks, so each gets its own message.
        if (!loader_.registry().Has(fields.key)) {
            diag_.Error(fields, "unknown component type \"" + fields.key + "\"");
            continue;
        }
        Component* component = nullptr;
        // An override names a component by type alone, so the first one of that type on the object
        // is the one meant.
        for (const auto& c : target.components())
            if (loader_.registry().NameOf(*c) == fields.key) {
                component = c.get();
                break;
            }
        if (component == nullptr) {
            diag_.Error(fields, "no " + fields.key + " component here in template \"" +
                                    std::string(templateName) + "\"");
            continue;
        }
        if (fields.kind != Kind::Object) {
            diag_.Error(fields, "expected an object of fields, found " + Describe(fields));
            continue;
        }
        PathScope scope(diag_.where, "." + fields.key);
        ReadEnabled(fields, *component);
        ReadComponentFields(fields, *component, fields.key, fields.line, {"enabled"});
    }
}

void FileBuilder::RegisterId(const JsonNode& node, SceneObject& object) {
    const JsonNode* id = node.Find("id");
    if (id == nullptr) return;
    if (id->kind != Kind::String || id->text.empty()) {
        diag_.Error(*id, "expected an id string, found " + Describe(*id));
        return;
    }
    // try_emplace leaves an existing entry alone, so the first object with an id keeps it and
    // references go on resolving to it. The iterator then points at that first entry, which
    // supplies the line for the message.
    const auto [it, added] = ids_.try_emplace(id->text, IdEntry{&object, id->line});
    if (!added)
        diag_.Error(
            *id, "duplicate id \"" + id->text + "\" (first at line " + std::to_string(it->second.line) + ")");
}

void FileBuilder::ApplyProperties(const JsonNode& node, SceneObject& object) {
    // Takes the members in file order and passes over other keys: "id", "components" and the like
    // are handled elsewhere, and CheckKeys has reported the unknown ones.
    Transform& t = object.transform();
    for (const JsonNode& value : node.items) {
        PathScope scope(diag_.where, "." + value.key);
        if (value.key == "name") {
            reader_.Read(value, FieldOf(object.name));
        } else if (value.key == "tag") {
            if (value.kind != Kind::String)
                diag_.Error(value, "expected a tag name, found " + Describe(value));
            else if (!loader_.settings().KnownTag(value.text))
                diag_.Error(value, "unknown tag \"" + value.text + "\"");
            else
                object.tag = value.text;
        } else if (value.key == "layer") {
            ReadLayer(value, object);
        } else if (value.key == "active") {
            // The active state sits behind a getter and a setter, so the reader works on a local
            // that starts at the present state.
            bool active = object.activeSelf();
            reader_.Read(value, FieldOf(active));
            object.SetActive(active);
        } else if (value.key == "position") {
            reader_.Read(value, FieldOf(t.localPosition));
        } else if (value.key == "rotation") {
            reader_.Read(value, FieldOf(t.localRotation));
        } else if (value.key == "scale") {
            reader_.Read(value, FieldOf(t.localScale));
        }
    }
}

void FileBuilder::ReadLayer(const JsonNode& value, SceneObject& object) {
    // A layer is given by name or by whole number. The number must be at least 0 and below
    // kLayerCount, and 3.0 is refused because it parses as a Float.
    if (value.kind == Kind::String) {
        const int index = loader_.settings().LayerIndex(value.text);
        if (index < 0)
            diag_.Error(value, "unknown layer \"" + value.text + "\"");
        else
            object.layer = index;
    } else if (value.kind == Kind::Int && value.integer >= 0 &&
               value.integer < ProjectSettings::kLayerCount) {
        object.layer = static_cast<int>(value.integer);
    } else {
        diag_.Error(value, "expected a layer name or 0..31, found " + Describe(value));
    }
}

void FileBuilder::AddComponent(const JsonNode& node, SceneObject& object) {
    // Find gives null for a node that isn't an object, so the message then describes the node
    // itself; with a "type" of the wrong kind it describes that value.
    const JsonNode* type = node.Find("type");
    if (node.kind != Kind::Object || type == nullptr || type->kind != Kind::String) {
        diag_.Error(type != nullptr ? *type : node, "expected a component with a \"type\", found " +
                                                        Describe(type != nullptr ? *type : node));
        return;
    }
    std::unique_ptr<Component> made = loader_.registry().Create(type->text);
    if (made == nullptr) {
        diag_.Error(*type, "unknown component type \"" + type->text + "\"");
        unknownTypeOn_.insert(&object);
        return;
    }
    Component& component = object.AddComponent(std::move(made));
    PathScope scope(diag_.where, "." + type->text);
    ReadEnabled(node, component);
    ReadComponentFields(node, component, type->text, type->line, {"type", "enabled"});
}

// A component written in a scene, or overridden on a placed template, can start switched off.
void FileBuilder::ReadEnabled(const JsonNode& node, Component& component) {
    const JsonNode* enabled = node.Find("enabled");
    if (enabled == nullptr) return;
    bool value = component.enabled();
    PathScope field(diag_.where, ".enabled");
    reader_.Read(*enabled, FieldOf(value));
    component.SetEnabled(value);
}

void FileBuilder::ReadComponentFields(const JsonNode& fields, Component& component, std::string_view type,
                                      int line, std::initializer_list<std::string_view> reserved) {
    // CollectFields appends, so the buffer shared by successive components has to be emptied
    // first. The reserved names are keys of the node that are not fields of the component.
    fields_.clear();
    CollectFields(component, fields_);
    reader_.ReadMembers(fields, fields_, type, reserved);
    // Only components whose members are read here get a record, so Finish doesn't check the
    // untouched components of a placed copy. The path is copied because diag_.where changes as
    // scopes end.
    built_.push_back({Ref<Component>(&component), line, diag_.where, &fields});
}

SceneObject* FileBuilder::FindInFile(std::string_view idOrPath) const {
    // Ids are tried before paths, so an id equal to a root's name takes precedence over that root.
    if (auto it = ids_.find(std::string(idOrPath)); it != ids_.end()) return it->second.object;
    const size_t slash = idOrPath.find('/');
    const std::string_view rootName = idOrPath.substr(0, slash);
    // Several roots may share a name: "Room/Lamp" tries each root called "Room" until one has that
    // path below it, while plain "Room" gives the first.
    for (SceneObject* root : roots_) {
        if (root->name != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().Find(idOrPath.substr(slash + 1))) return &t->object();
    }
    return nullptr;
}

void FileBuilder::Resolve(const PendingRef& ref) {
    // The scopes that led to this value have ended, so the path saved with the reference is put
    // back for the messages below.
    diag_.where = ref.where;
    const std::string& name = ref.target->text;
    SceneObject* target = nullptr;
    if (ref.isTemplate) {
        const auto found = loader_.FindTemplate(name, ContentLoader::TemplateUse::Reference, session_);
        if (found.broken) incomplete_ = true;
        if (!found.problem.empty()) diag_.Error(*ref.target, found.problem);
        target = found.root;
    } else {
        target = FindInFile(name);
        if (target == nullptr) diag_.Error(*ref.target, "dangling reference \"" + name + "\"");
    }
    if (target == nullptr) {
        failedPaths_.insert(ref.where);  // reported above, or a knock-on of a broken template
        return;
    }
    // This call also does the assignment; false means the target has no component of the type the
    // field wants.
    if (ref.field.type->setObject(ref.field.ptr, target)) return;
    failedPaths_.insert(ref.where);
    if (unknownTypeOn_.contains(target)) return;  // the misspelt type on it is the one line
    diag_.Error(*ref.target, "expected object with a " + std::string(ref.field.type->componentType()) +
                                 " component, found \"" + (ref.isTemplate ? name : target->Path()) +
                                 "\" without one");
}

bool FileBuilder::Finish() {
    for (const PendingRef& ref : refs_) Resolve(ref);
    // Fixed before Validate runs, so what components find wrong with their values doesn't change
    // the result.
    const bool ok = session_.errors.size() == errorsAtStart_ && !incomplete_;
    // The shared list may hold errors of other files as well, hence the match on file. The set has
    // to be complete before the first Validate, which uses it to leave out knock-on problems.
    for (size_t i = errorsAtStart_; i < session_.errors.size(); ++i)
        if (session_.errors[i].file == diag_.file) failedPaths_.insert(session_.errors[i].where);
    for (const Built& b : built_) Validate(b);
    return ok;
}

// True when the field at path (below the component at owner), or the record or array of the
// component holding it, already has its line.
bool FileBuilder::AlreadyReported(const std::string& owner, const std::string& path) const {
    // Cuts the path back one step at a time. With the owner "A.Spawner" and the path
    // "A.Spawner.modes[1].time" it looks up the full path, then "A.Spawner.modes[1]", then
    // "A.Spawner.modes", and stops before the owner itself.
    for (size_t end = path.size(); end > owner.size(); end = path.find_last_of(".[", end - 1))
        if (failedPaths_.contains(path.substr(0, end))) return true;
    return false;
}

// The checker reports each component's limits and its own Validate(); at run time the values read
// were already fitted, so what is left (a required reference to nothing) is logged, and the
// component copes as its code says.
void FileBuilder::Validate(const Built& built) {
    Component* c = built.component.get();
    if (c == nullptr) return;
    std::vector<std::string> problems;
    // An exception becomes one error at the component's line, and problems collected before it are
    // still handled by the loop below.
    try {
        if (session_.validate) {
            CheckComponent(*c, problems);
        } else {
            CheckFieldLimits(*c, problems);
            c->MarkLimitsReported();
        }
    } catch (const std::exception& e) {
        session_.errors.push_back(
            {diag_.file, built.line, built.where, std::string("Validate failed: ") + e.what()});
    }
    for (const std::string& p : problems) {
        // "field: expected ..., found ..." names the field after the component; the line is the
        // field's own when the file sets it.
        const size_t colon = p.find(": ");
        // Starts out as a message about the whole component. With "radius: expected 1" on
        // "A.Spawner", the part before the colon moves into the path, giving "A.Spawner.radius"
        // and the message "expected 1".
        ContentError error{diag_.file, built.line, built.where, p};
        if (colon != std::string::npos) {
            const std::string field = p.substr(0, colon);
            error.where = built.where + "." + field;
            error.message = p.substr(colon + 2);
            if (AlreadyReported(built.where, error.where)) continue;
            if (const JsonNode* value = FindByPath(built.fields, field)) error.line = value->line;
        }
        if (session_.validate)
            session_.errors.push_back(std::move(error));
        else
            LogWarning(error.ToString());
    }
}

}  // namespace eng
