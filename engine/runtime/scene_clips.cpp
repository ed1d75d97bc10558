/*
 * Walks the parsed content files recursively and gathers the distinct strings that the clip
 * library recognises, in the order they are first met.
 */
#include "engine/runtime/scene_clips.h"

#include <algorithm>

#include "engine/audio/clip_library.h"
#include "engine/content/content_files.h"

namespace eng {

namespace {
void Collect(const JsonNode& node, const ClipLibrary& clips, std::vector<std::string>& names) {
    if (node.kind == JsonNode::Kind::String) {
        // The membership test comes first, so ordinary text never reaches the linear search for
        // duplicates.
        if (clips.Has(node.text) && std::find(names.begin(), names.end(), node.text) == names.end())
            names.push_back(node.text);
        return;
    }
    // Numbers and other leaves with no items end the recursion here.
    for (const JsonNode& item : node.items) Collect(item, clips, names);
}
}  // namespace

std::vector<std::string> ClipsNamedIn(const FileSet& files, const ClipLibrary& clips) {
    std::vector<std::string> names;
    files.ForEachRoot([&](const JsonNode& root) { Collect(root, clips, names); });
    return names;
}

}  // namespace eng
