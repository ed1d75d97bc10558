#pragma once

#include <string>

namespace eng {

// One problem in a content file, as an operator reads it:
//   content/scenes/Demo.json:12: Env/Spawner.Catalogue.count: expected int, found "three"
struct ContentError {
    std::string file;
    int line = 0;       // 1-based; 0 when the problem is the file as a whole
    std::string where;  // object path, then .Component.field[index]...; may be empty
    std::string message;

    std::string ToString() const;
};

}  // namespace eng
