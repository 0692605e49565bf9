// The small arrows: scrollbar up and down, and the submenu arrow. Drawn by hand, pixel by pixel;
// "." shadow, "#" background, "a" face, "b" highlight.
#include "widgets/images/pictures.h"

const char *const upscrollbar[] = {
    "11 11 4 1",
    ". c #707070",
    "# c #a8a8a8",
    "a c #c0c0c0",
    "b c #ffffff",
    "#####b#####",
    "####bb.####",
    "####bb.####",
    "###bba..###",
    "###bba..###",
    "##bbaaa..##",
    "##bbaaa..##",
    "#bbaaaaa..#",
    "#bbaaaaa..#",
    "bb.........",
    "b..........",
};

const char *const downscrollbar[] = {
    "11 11 4 1",
    ". c #707070",
    "# c #a8a8a8",
    "a c #c0c0c0",
    "b c #ffffff",
    "bbbbbbbbbbb",
    "bbbbbbbbb..",
    "#bbaaaaa..#",
    "#bbaaaaa..#",
    "##bbaaa..##",
    "##bbaaa..##",
    "###bba..###",
    "###bba..###",
    "####b..####",
    "####b..####",
    "#####.#####",
};

const char *const menurightarrow[] = {
    "11 11 3 1",
    ". c #707070",
    "# c #c0c0c0",
    "a c #e8e8e8",
    "###########",
    "#aa########",
    "#aaaa######",
    "#aaaaaa####",
    "#aa##aaaa##",
    "#aa####...#",
    "#aa##....##",
    "#aa....####",
    "#a...######",
    "#a.########",
    "###########",
};
