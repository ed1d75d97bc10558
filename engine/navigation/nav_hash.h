#pragma once

#include "engine/core/content_hash.h"

namespace eng {

// The cache key of a navigation mesh and the checksum of its cache file.
using NavHasher = ContentHasher;

}  // namespace eng
