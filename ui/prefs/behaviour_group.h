// The preferences dialog's "Behaviour" group: one check box per behaviour flag of the options
// file, under the dialog's other controls. A box edits only the dialog's copy, like every other
// control; a box shown "on" may stand for a flag stored inverted (the download offer).
#pragma once

#include <cstdint>

#include "core/records.h"

struct UserOptions;
struct XCheckBox;

constexpr int kBehaviourBoxes = 8;

struct BehaviourBox {
    int32_t flag;        // BehaviourFlag of store/options_file.h
    bool inverted;       // the box is ticked when the flag is off
    const XChar *label;
    const XChar *hint;   // drawn after the label in dark grey, or null
};
extern const BehaviourBox kBehaviourBoxTable[kBehaviourBoxes];

// The height the group adds below `top`, the baseline of its title.
int BehaviourGroupHeight();
// Makes the boxes in o->window with the group's title at baseline `top`; o->behave gets them.
void MakeBehaviourGroup(UserOptions *o, int top);
// Ticks the boxes from record r's flags.
void UpdateBehaviourGroup(UserOptions *o, const QuorvatUserOptions *r);
// Draws the title, labels and hints (the boxes draw themselves).
void DrawBehaviourGroup(UserOptions *o);
