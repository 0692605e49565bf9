// The hand cursor of the drawing overlays, pointing left with its tip at the hot spot (3, 7).
// Drawn as text: "#" is the white hand, "." its black outline (mask only), " " transparent.
// BitmapFromArt turns the picture into X bitmap bytes (rows of 32 bits, least significant bit first).
#pragma once

#include <array>

namespace handcursor_art {
constexpr const char *rows[32] = {
    "                                ",
    "              .........         ",
    "              .#######.         ",
    "            ...#######...       ",
    "            .###########......  ",
    "   ..........###########.####.  ",
    "  ..####################.####.  ",
    "  .#####################.####.  ",
    "  ..####################.####.  ",
    "   ..........###########.####.  ",
    "        .###############.####.  ",
    "        .###############.####.  ",
    "        .......#########.####.  ",
    "        ..##############.####.  ",
    "         .##############.####.  ",
    "         ......#########.####.  ",
    "         ..#############.####.  ",
    "          .#############.####.  ",
    "          .#############.####.  ",
    "          ...###########......  ",
    "            .............       ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
};

constexpr std::array<unsigned char, 128> BitmapFromArt(bool mask) {
    std::array<unsigned char, 128> bytes{};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            char c = rows[y][x];
            bool on = mask ? (c == '#' || c == '.') : c == '#';
            if (on) bytes[size_t(y * 4 + x / 8)] |= static_cast<unsigned char>(1u << (x % 8));
        }
    return bytes;
}
}  // namespace handcursor_art

constexpr std::array<unsigned char, 128> handcursor_bits = handcursor_art::BitmapFromArt(false);
constexpr std::array<unsigned char, 128> handcursormask_bits = handcursor_art::BitmapFromArt(true);
constexpr int handcursor_x_hot = 3, handcursor_y_hot = 7;
