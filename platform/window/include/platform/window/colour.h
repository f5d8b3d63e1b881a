// Window-system colour values: 0x00BBGGRR, red in the low byte.
#pragma once

#include <cstdint>

namespace platform {

using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr unsigned RedOf(ColorRef c) { return c & 0xFFu; }
constexpr unsigned GreenOf(ColorRef c) { return (c >> 8) & 0xFFu; }
constexpr unsigned BlueOf(ColorRef c) { return (c >> 16) & 0xFFu; }

// A pixel read outside a surface.
constexpr ColorRef kInvalidColor = 0xFFFFFFFFu;

// The forms runtime's 16-colour table by number (0 black, 1 grey 128,
// 15 white, ...); numbers outside 0..15 give black.
ColorRef PaletteColor(int n);

constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kWhite = Rgb(255, 255, 255);

}  // namespace platform
