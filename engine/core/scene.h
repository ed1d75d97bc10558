#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace eng {

class SceneObject;

// A loaded scene: its root objects in file order. Two scenes always exist besides the loaded ones:
// the persistent set (objects kept across scene loads) and the templates, which never come alive
// and are only copied from.
class Scene {
  public:
    enum class Kind { Loaded, Persistent, Templates };

    Scene(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    // False while a load is still building it: its objects exist but nothing has been created.
    bool live() const { return live_; }
    const std::vector<SceneObject*>& roots() const { return roots_; }

  private:
    friend class World;
    friend class SceneObject;

    // The newest roots are the ones that usually leave (a child just built, a copy just made), so
    // the search starts at the back.
    void EraseRoot(const SceneObject* root) {
        const auto it = std::find(roots_.rbegin(), roots_.rend(), root);
        if (it != roots_.rend()) roots_.erase(std::next(it).base());
    }

    std::string name_;
    Kind kind_;
    bool live_ = false;
    std::vector<SceneObject*> roots_;
};

}  // namespace eng
