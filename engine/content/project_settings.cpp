/*
 * Turns the project's settings file into layer names, tags and physics options, and answers
 * lookups between layer names and indexes. Load hands the parsed tree to Read, which checks and
 * stores values in one pass and stops at the first problem. Read may therefore leave its output
 * half filled, so Load returns that output only on success and otherwise falls back to Defaults.
 * Layers have to be read before physics, because collision pairs are resolved by layer name.
 */
#include "engine/content/project_settings.h"

#include <algorithm>

#include "engine/content/content_files.h"
#include "engine/core/log.h"

namespace eng {

// Layer 3 and layers 6 to 31 stay empty, so LayerName gives "" for them and no name leads to them.
ProjectSettings ProjectSettings::Defaults() {
    ProjectSettings s;
    s.layers[0] = "Default";
    s.layers[1] = "TransparentFX";
    s.layers[2] = "Ignore Raycast";  // left out of queries unless a mask names it
    s.layers[4] = "Water";
    s.layers[5] = "UI";
    s.tags = {"Untagged", "MainCamera"};  // every object's first tag; the one Camera::Main looks for
    return s;
}

namespace {

// Fills `out` from the parsed file; false after reporting the first problem.
bool Read(const ContentFile& file, ProjectSettings& out, std::vector<ContentError>& errors) {
    // Always returns false, so a check can report and leave in one statement. The line is that of
    // the node at fault, or of the root object when a required key is absent.
    auto fail = [&](const JsonNode& at, std::string where, std::string message) {
        errors.push_back({file.path, at.line, std::move(where), std::move(message)});
        return false;
    };
    // Dereferenced without a check, so the caller must make sure that the file has a root.
    const JsonNode& root = *file.root;
    if (root.kind != JsonNode::Kind::Object)
        return fail(root, "", "expected an object, found " + Describe(root));
    // Checked before any value, so a misspelt "layer" is reported as an unknown key and not as a
    // missing "layers".
    for (const JsonNode& m : root.items)
        if (m.key != "layers" && m.key != "tags" && m.key != "physics")
            return fail(m, "", "unknown key \"" + m.key + "\"");
    const JsonNode* layers = root.Find("layers");
    if (layers == nullptr || layers->kind != JsonNode::Kind::Array ||
        layers->items.size() != ProjectSettings::kLayerCount)
        return fail(layers != nullptr ? *layers : root, "layers",
                    "expected an array of 32 layer names, found " + (layers ? Describe(*layers) : "nothing"));
    for (size_t i = 0; i < layers->items.size(); ++i) {
        const JsonNode& l = layers->items[i];
        // An empty string is accepted and leaves the layer unnamed, whereas an empty tag below is
        // an error.
        if (l.kind != JsonNode::Kind::String)
            return fail(l, "layers[" + std::to_string(i) + "]", "expected a string, found " + Describe(l));
        out.layers[i] = l.text;
    }
    const JsonNode* tags = root.Find("tags");
    if (tags == nullptr || tags->kind != JsonNode::Kind::Array)
        return fail(tags != nullptr ? *tags : root, "tags",
                    "expected an array of tag names, found " + (tags ? Describe(*tags) : "nothing"));
    // The file's list stands alone: built-in tags are not added, and an empty array leaves no
    // known tag.
    out.tags.clear();
    for (size_t i = 0; i < tags->items.size(); ++i) {
        const JsonNode& t = tags->items[i];
        if (t.kind != JsonNode::Kind::String || t.text.empty())
            return fail(t, "tags[" + std::to_string(i) + "]", "expected a tag name, found " + Describe(t));
        out.tags.push_back(t.text);
    }
    const JsonNode* physics = root.Find("physics");
    // The section is optional; without it no pair is ignored and queriesHitTriggers keeps its
    // default of false.
    if (physics == nullptr) return true;
    if (physics->kind != JsonNode::Kind::Object)
        return fail(*physics, "physics", "expected an object, found " + Describe(*physics));
    for (const JsonNode& m : physics->items) {
        if (m.key == "queriesHitTriggers") {
            if (m.kind != JsonNode::Kind::Bool)
                return fail(m, "physics.queriesHitTriggers", "expected true or false, found " + Describe(m));
            out.queriesHitTriggers = m.boolean;
        } else if (m.key == "ignoreCollisions" && m.kind == JsonNode::Kind::Array) {
            for (size_t i = 0; i < m.items.size(); ++i) {
                const JsonNode& pair = m.items[i];
                const std::string where = "physics.ignoreCollisions[" + std::to_string(i) + "]";
                // Checks the shape before indexing, so ["Player"] gives -1 instead of reading a
                // second item that isn't there. An unknown or empty layer name also gives -1, and
                // all these cases share one message.
                auto layer = [&](size_t k) {
                    return pair.kind == JsonNode::Kind::Array && pair.items.size() == 2 &&
                                   pair.items[k].kind == JsonNode::Kind::String
                               ? out.LayerIndex(pair.items[k].text)
                               : -1;
                };
                if (layer(0) < 0 || layer(1) < 0)
                    return fail(pair, where, "expected a pair of layer names, found " + Describe(pair));
                out.ignoredCollisions.emplace_back(layer(0), layer(1));
            }
        } else {
            // An "ignoreCollisions" that is not an array also lands here, hence the wording that
            // covers both cases.
            return fail(m, "physics." + m.key, "unknown key or wrong value, found " + Describe(m));
        }
    }
    return true;
}

}  // namespace

ProjectSettings ProjectSettings::Load(const std::filesystem::path& contentRoot,
                                      std::vector<ContentError>& errors) {
    const ContentFile file = ReadContentFile((contentRoot / "settings" / "project.json").generic_string());
    if (file.missing) {
        LogInfo(file.path + ": not found, using the built-in layers and tags");
        return Defaults();
    }
    errors.insert(errors.end(), file.errors.begin(), file.errors.end());
    ProjectSettings settings;
    // Problems from reading are already in errors at this point. Without a root there is nothing
    // to check, and the defaults are returned.
    if (file.root && Read(file, settings, errors)) return settings;
    return Defaults();
}

// The empty name is turned away first, or it would match the first unnamed layer. If two layers
// share a name, the lower index wins.
int ProjectSettings::LayerIndex(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (layers[static_cast<size_t>(i)] == name) return i;
    return -1;
}

bool ProjectSettings::KnownTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The view points into layers, so it is valid only while these settings exist and that name is
// unchanged.
std::string_view ProjectSettings::LayerName(int index) const {
    if (index < 0 || index >= kLayerCount) return {};
    return layers[static_cast<size_t>(index)];
}

}  // namespace eng
