#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/core/log.h"

namespace eng {

// Remembers which keys it has warned about, so a bad name used every frame costs one log line.
class WarnOnce {
  public:
    void operator()(std::string_view key, std::string_view line) {
        if (said_.emplace(key).second) LogWarning(line);
    }

  private:
    std::unordered_set<std::string> said_;
};

}  // namespace eng
