/*
 * Joins the parts of a problem into one line, leaving out a line number of 0 and an empty place.
 */
#include "engine/content/content_error.h"

namespace eng {

std::string ContentError::ToString() const {
    std::string out = file;
    if (line > 0) out.append(":").append(std::to_string(line));
    out.append(": ");
    if (!where.empty()) out.append(where).append(": ");
    out.append(message);
    return out;
}

}  // namespace eng
