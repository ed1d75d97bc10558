/*
 * Builds scene and template files into objects through FileBuilder, taking parsed files from the
 * session's FileSet and adding problems to its error list. A build that fails destroys its roots
 * and returns nothing. Finished templates stay in templates_ for later sessions, while failed
 * names last only as long as the session. A template needed during another's build is found or
 * built by FindTemplate, which uses the session's building stack to recognise cycles.
 */
#include "engine/content/content_loader.h"

#include <algorithm>

#include "engine/content/file_builder.h"

namespace eng {

namespace {

void DestroyAll(World& world, const std::vector<SceneObject*>& roots) {
    for (SceneObject* root : roots) world.DestroyNow(root);
}

}  // namespace

std::vector<SceneObject*> ContentLoader::BuildScene(std::string_view name, BuildSession& session) {
    const ContentFile& file = session.files.Scene(name);
    if (file.missing) {
        session.errors.push_back({file.path, 0, "", "no such scene"});
        return {};
    }
    // Taken before the file's own errors are added, so a parsing problem, an unknown key or a
    // broken template also rejects the scene, while errors left from earlier work in the session
    // don't.
    const size_t errorsBefore = session.errors.size();
    session.errors.insert(session.errors.end(), file.errors.begin(), file.errors.end());
    if (!file.root) return {};
    const JsonNode& root = *file.root;
    const JsonNode* objects = root.Find("objects");
    if (objects == nullptr || objects->kind != JsonNode::Kind::Array) {
        const JsonNode& at = objects != nullptr ? *objects : root;
        session.errors.push_back(
            {file.path, at.line, "", "expected { \"objects\": [ ... ] }, found " + Describe(at)});
        return {};
    }
    // An unknown key doesn't stop the build, so problems in the objects are reported in the same
    // run.
    for (const JsonNode& m : root.items)
        if (m.key != "objects")
            session.errors.push_back({file.path, m.line, "", "unknown key \"" + m.key + "\""});

    FileBuilder builder(*this, session, file, false);
    try {
        for (const JsonNode& o : objects->items) builder.Build(o, nullptr);
        if (builder.Finish() && session.errors.size() == errorsBefore) return builder.roots();
    } catch (const std::exception& e) {
        // A component's constructor or field list threw: the scene can't be trusted.
        session.errors.push_back({file.path, 0, "", std::string("failed while building: ") + e.what()});
    }
    DestroyAll(world_, builder.roots());
    return {};
}

SceneObject* ContentLoader::BuildTemplate(const ContentFile& file, BuildSession& session) {
    session.errors.insert(session.errors.end(), file.errors.begin(), file.errors.end());
    if (!file.root) return nullptr;
    FileBuilder builder(*this, session, file, true);
    try {
        SceneObject* root = builder.Build(*file.root, nullptr);
        if (builder.Finish() && root != nullptr) return root;
    } catch (const std::exception& e) {
        session.errors.push_back({file.path, 0, "", std::string("failed while building: ") + e.what()});
    }
    DestroyAll(world_, builder.roots());
    return nullptr;
}

// Spells out the loop from the stack entry at `from` back to name: with A and B being built and B
// placing A, the chain is "A -> B -> A".
std::string ContentLoader::CycleProblem(std::string_view name, TemplateUse use, size_t from,
                                        const BuildSession& session) const {
    bool allPlaced = use == TemplateUse::Placement;
    std::string chain;
    for (size_t i = from; i < session.building.size(); ++i) {
        // How the first template was entered is not part of the loop, so its flag is skipped. One
        // reference among the remaining steps makes it a reference cycle.
        if (i > from) allPlaced = allPlaced && session.building[i].placed;
        chain += session.building[i].name + " -> ";
    }
    chain += name;
    return std::string(allPlaced ? "cyclic template placement " : "cyclic template reference ") + chain;
}

ContentLoader::TemplateResult ContentLoader::FindTemplate(std::string_view name, TemplateUse use,
                                                          BuildSession& session) {
    if (!ValidTemplateName(name))
        return {nullptr, "invalid template name \"" + std::string(name) + "\"", false};
    // An entry whose Ref is empty doesn't count as cached; the template is built again and the
    // entry overwritten below.
    if (auto it = templates_.find(name); it != templates_.end() && it->second)
        return {it->second.get(), {}, false};

    const auto& building = session.building;
    const auto inProgress = std::find_if(building.begin(), building.end(),
                                         [&](const BuildSession::Building& b) { return b.name == name; });
    if (inProgress != building.end()) {
        // A template may name itself (or one that places it) as a reference once its root exists;
        // it can't contain a copy of itself.
        if (use == TemplateUse::Reference && inProgress->root != nullptr)
            return {inProgress->root, {}, false};
        return {nullptr, CycleProblem(name, use, static_cast<size_t>(inProgress - building.begin()), session),
                false};
    }
    // Broken with no problem text: the errors were listed at the first attempt, and a second user
    // must not list them again.
    if (session.failed.count(name) != 0) return {nullptr, {}, true};

    const ContentFile& file = session.files.Template(name);
    if (file.missing) return {nullptr, "missing template \"" + std::string(name) + "\"", false};

    // Pushed before the build so nested requests see this template in progress. BuildTemplate
    // catches standard exceptions, so the matching pop still runs after one.
    session.building.push_back({std::string(name), nullptr, use == TemplateUse::Placement});
    SceneObject* root = BuildTemplate(file, session);
    session.building.pop_back();
    if (root == nullptr) {
        session.failed.insert(std::string(name));
        return {nullptr, {}, true};
    }
    templates_.insert_or_assign(std::string(name), Ref<SceneObject>(root));
    return {root, {}, false};
}

// Compares addresses, so a placed copy of a template gives "". The returned view points into the
// map's key.
std::string_view ContentLoader::TemplateNameOf(const SceneObject& object) const {
    for (const auto& [name, root] : templates_)
        if (root.get() == &object) return name;
    return {};
}

}  // namespace eng
