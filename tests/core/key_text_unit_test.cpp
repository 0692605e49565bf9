// Reading a key stroke's readable form back into its modifiers and key name.
#include <gtest/gtest.h>

#include "core/key_text.h"

namespace {

TEST(KeyStrokeText, LabelsThenAKeyName) {
    struct Row {
        const char *text;
        bool ok;
        unsigned mods;
        const char *name;
    } rows[] = {
        {"Control-l", true, 4, "l"},
        {"Alt-Left", true, 8, "Left"},
        {"Shift-Insert", true, 1, "Insert"},
        {"Control-Shift-c", true, 5, "c"},
        {"Shift-Control-c", true, 5, "c"},  // written by hand in another order
        {"Control-Mod2-Mod3-Mod4-Mod5-Alt-Shift-a", true, 0xfd, "a"},
        {"Mod1-F4", true, 8, "F4"},
        {"End", true, 0, "End"},
        {"Shift_L", true, 0, "Shift_L"},
        {"Control-minus", true, 4, "minus"},
        {"Shift-", true, 0, "Shift-"},  // no key after the label: the text is one name
        {"Control-", true, 0, "Control-"},
        {"", false, 0, ""},
        {"Control-a b", false, 0, ""},
        {"control-l", true, 0, "control-l"},  // labels are the editor's, exactly
    };
    for (const Row &r : rows) {
        KeyStrokeText t{99, "unset"};
        EXPECT_EQ(ParseKeyStrokeText(r.text, &t), r.ok) << r.text;
        if (!r.ok) continue;
        EXPECT_EQ(t.modifiers, r.mods) << r.text;
        EXPECT_EQ(t.keyname, r.name) << r.text;
    }
    KeyStrokeText t;
    EXPECT_FALSE(ParseKeyStrokeText(nullptr, &t));
}

}  // namespace
