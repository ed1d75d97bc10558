#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content/content_loader.h"
#include "engine/content/field_reader.h"

namespace eng {

// Builds the objects of one file and then sets the references between them. Ids and paths in
// references resolve among this file's objects only, placed template copies included.
class FileBuilder {
  public:
    FileBuilder(ContentLoader& loader, BuildSession& session, const ContentFile& file, bool isTemplate);

    // One OBJECT, plain or a placed template; nullptr when it couldn't be made at all.
    SceneObject* Build(const JsonNode& node, Transform* parent);
    // Sets every reference read; true when the file had no problem. Then, for the content checker,
    // reports what components find wrong with their own values.
    bool Finish();

    const std::vector<SceneObject*>& roots() const { return roots_; }

  private:
    struct IdEntry {
        SceneObject* object;
        int line;
    };
    struct Built {
        Ref<Component> component;
        int line;
        std::string where;
        const JsonNode* fields;  // the component's members in the file, for the line of each field
    };

    SceneObject* Place(const JsonNode& node, Transform* parent);
    SceneObject& Make(std::string name, Transform* parent);
    void Adopt(SceneObject& object, Transform* parent);
    void CheckKeys(const JsonNode& node, std::initializer_list<std::string_view> allowed);
    void RegisterId(const JsonNode& node, SceneObject& object);
    void ApplyProperties(const JsonNode& node, SceneObject& object);
    void ReadLayer(const JsonNode& value, SceneObject& object);
    void AddComponent(const JsonNode& node, SceneObject& object);
    void ReadEnabled(const JsonNode& node, Component& component);
    void ReadComponentFields(const JsonNode& fields, Component& component, std::string_view type, int line,
                             std::initializer_list<std::string_view> reserved);
    void ApplyOverride(const JsonNode& entry, SceneObject& instance, std::string_view templateName);
    void Resolve(const PendingRef& ref);
    SceneObject* FindInFile(std::string_view idOrPath) const;
    void Validate(const Built& built);
    bool AlreadyReported(const std::string& owner, const std::string& path) const;

    ContentLoader& loader_;
    BuildSession& session_;
    bool isTemplate_;
    Diagnostics diag_;
    std::vector<PendingRef> refs_;
    FieldReader reader_;
    size_t errorsAtStart_;
    bool incomplete_ = false;  // a template it places has problems of its own
    std::vector<SceneObject*> roots_;
    std::unordered_map<std::string, IdEntry> ids_;
    std::vector<Built> built_;
    std::vector<NamedField> fields_;
    // Objects whose file names a component type that does not exist: a reference that wants a
    // component on them fails because of that one line, and is not reported again.
    std::unordered_set<const SceneObject*> unknownTypeOn_;
    // Paths of the values that failed to read or resolve: what a component then finds wrong at
    // the field's default value is a knock-on of that line.
    std::unordered_set<std::string> failedPaths_;
};

}  // namespace eng
