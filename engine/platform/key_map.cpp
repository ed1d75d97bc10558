#include "engine/platform/key_map.h"

#include <SDL_scancode.h>

namespace eng {

std::optional<Key> KeyForScancode(int scancode) {
    switch (scancode) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_C:
            return Key::C;
        case SDL_SCANCODE_R:
            return Key::R;
        case SDL_SCANCODE_G:
            return Key::G;
        case SDL_SCANCODE_V:
            return Key::V;
        case SDL_SCANCODE_E:
            return Key::E;
        case SDL_SCANCODE_Q:
            return Key::Q;
        case SDL_SCANCODE_F:
            return Key::F;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_1:
            return Key::Digit1;
        case SDL_SCANCODE_2:
            return Key::Digit2;
        case SDL_SCANCODE_3:
            return Key::Digit3;
        case SDL_SCANCODE_4:
            return Key::Digit4;
        case SDL_SCANCODE_5:
            return Key::Digit5;
        case SDL_SCANCODE_6:
            return Key::Digit6;
        case SDL_SCANCODE_7:
            return Key::Digit7;
        case SDL_SCANCODE_8:
            return Key::Digit8;
        case SDL_SCANCODE_9:
            return Key::Digit9;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_AC_BACK:
            return Key::Back;
        default:
            return std::nullopt;
    }
}

}  // namespace eng
