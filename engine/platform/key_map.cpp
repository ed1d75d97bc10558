/*
 * Translates SDL scancodes to the game's keys through one stateless switch, so a new key needs a
 * case here before it can arrive.
 */
#include "engine/platform/key_map.h"

#include <SDL_scancode.h>

namespace eng {

std::optional<Key> KeyForScancode(int scancode) {
    switch (scancode) {
        // Scancodes are named after the US layout: on a French AZERTY keyboard the key printed Z
        // reports SDL_SCANCODE_W and gives Key::W.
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
        // Only the left Shift and Control are mapped; the right ones end in the default case.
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
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        // Android's back button arrives as this scancode, kept apart from Escape.
        case SDL_SCANCODE_AC_BACK:
            return Key::Back;
        default:
            return std::nullopt;
    }
}

}  // namespace eng
