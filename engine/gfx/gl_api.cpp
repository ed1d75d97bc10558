/*
 * Fills the table in list order and stops at the first missing entry point, leaving later members
 * as they were.
 */
#include "engine/gfx/gl_api.h"

namespace eng {

std::string GlApi::Load(void* (*getProcAddress)(const char*)) {
#define ENG_GL_LOAD(type, name)                                \
    name = reinterpret_cast<type>(getProcAddress("gl" #name)); \
    if (name == nullptr) return "gl" #name;
    ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
    return {};
}

}  // namespace eng
