// Dialogs on a private server: sizes from messages and from a body, fitting around an embedded
// widget, placement at the screen edges through the real pointer, the shown-window body, and a
// replaced Yes action taking effect at the next click.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "runtime/base_display.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/xserver.h"
#include "widget_events.h"
#include "widgets/dialog.h"
#include "widgets/textfield.h"

namespace {

int L() { return logoImage->height; }

struct Geometry {
    int x, y, width, height;
};

Geometry GeometryOf(Window w) {
    XWindowAttributes wa;
    XGetWindowAttributes(dpy, w, &wa);
    return {wa.x, wa.y, wa.width, wa.height};
}

// Black pixels of the text colour inside a rectangle of the window.
int BlackPixelsIn(Window w, int x, int y, int width, int height) {
    XImage *img = XGetImage(dpy, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!img) return -1;
    int n = 0;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) n += XGetPixel(img, i, j) == black.pixel;
    XDestroyImage(img);
    return n;
}

void Hide(XDialog *dlog) {
    XUnmapWindow(dpy, dlog->window);
    PumpUntil([dlog] { return !Viewable(dlog->window); });
}

class DialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        ASSERT_NE(logoImage, nullptr);
    }
};

// Every glyph of this copy of the text font is 10 pixels wide, so line widths are exact.
XFontStruct *TenPixelFont() {
    static XFontStruct font = *txtFontinfo;
    font.per_char = nullptr;
    font.min_bounds.width = font.max_bounds.width = 10;
    return &font;
}

// The About dialog's OK button stands clear of its last line (the address): nothing is drawn in
// the 6 rows above the button, and the button's face is not written over.
TEST_F(DialogTest, AboutKeepsItsButtonClearOfTheLines) {
    XDialog *dlog = MakeAboutDialog();
    PopUpDialog(dlog, labelAboutQuorvat, 500, 400);
    ASSERT_TRUE(PumpUntil([dlog] { return Viewable(dlog->window); }));
    PumpWidgets();
    EXPECT_EQ(BlackPixelsIn(dlog->window, 8, dlog->height - 32 - 6, dlog->width - 16, 6), 0);
    EXPECT_EQ(BlackPixelsIn(dlog->no->window, 0, 0, 64, 6), 0) << "no text over the button";
    Hide(dlog);
}

// A title too long for the room beside the logo widens the dialog; the logo is never written
// over, and a short title afterwards gives the dialog its width back.
TEST_F(DialogTest, TitlesStayClearOfTheLogo) {
    static const XChar *const msgs[] = {"a line", nullptr};
    XDialog *dlog = MakeDialog("t", msgs, nullptr, 300, 50);
    int built = dlog->width, Lw = logoImage->width;
    PopUpDialog(dlog, "", 500, 400);
    ASSERT_TRUE(PumpUntil([dlog] { return Viewable(dlog->window); }));
    PumpWidgets();
    int logoInk = BlackPixelsIn(dlog->window, 8, 8, Lw, L());
    std::string title(50, 'W');
    PopUpDialog(dlog, title.c_str(), 500, 400);
    PumpUntil([&] { return GeometryOf(dlog->window).width > built; });
    PumpWidgets();
    EXPECT_GT(dlog->width, built);
    EXPECT_EQ(BlackPixelsIn(dlog->window, 8, 8, Lw, L()), logoInk) << "the title runs into the logo";
    int right = BlackPixelsIn(dlog->window, dlog->width - 20, 8, 12, L());
    EXPECT_EQ(right, 0) << "the title runs off the right";
    EXPECT_GT(BlackPixelsIn(dlog->window, 8 + Lw, 8, dlog->width - 16 - Lw, L()), 0) << "title drawn";
    PopUpDialog(dlog, "short", 500, 400);
    EXPECT_EQ(dlog->width, built);
    PumpUntil([&] { return GeometryOf(dlog->window).width == built; });
    EXPECT_EQ(GeometryOf(dlog->no->window).x, built - 72) << "the buttons follow the width";
    Hide(dlog);
}

TEST_F(DialogTest, SizesFromMessagesOrFromTheBody) {
    const std::string w200(20, 'm'), w240(24, 'm'), w100(10, 'm');
    const XChar *two[] = {w200.c_str(), w240.c_str(), nullptr};
    const XChar *widestFirst[] = {w240.c_str(), w100.c_str(), w200.c_str(), nullptr};
    const XChar *none[] = {nullptr};
    XFontStruct *real = txtFontinfo;
    txtFontinfo = TenPixelFont();
    XDialog *fromTwo = MakeDialog("Two", two, DialogYes, 0, 0);
    XDialog *fromThree = MakeDialog("Three", widestFirst, DialogYes, 0, 0);
    XDialog *empty = MakeDialog("Empty", none, DialogYes, 0, 0);
    txtFontinfo = real;
    XDialog *msg = MakeMsgDialog("Msg", two, 300, 50);
    const int h = txtCharht;
    struct Row {
        XDialog *dlog;
        int width, height;
    } rows[] = {
        {fromTwo, 272, L() + 3 * h + 52},
        {fromThree, 272, L() + h + 48 + 3 * (h + 2)},
        {empty, 32, L() + h + 48},
        {msg, 332, L() + h + 98},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.dlog->title);
        EXPECT_EQ(r.dlog->width, r.width);
        EXPECT_EQ(r.dlog->height, r.height);
        Geometry g = GeometryOf(r.dlog->window);
        EXPECT_EQ(g.width, r.width);
        EXPECT_EQ(g.height, r.height);
        Geometry no = GeometryOf(r.dlog->no->window);
        EXPECT_EQ(no.x, r.width - 72);
        EXPECT_EQ(no.y, r.height - 32);
    }
    EXPECT_EQ(msg->yes, nullptr);
    EXPECT_STREQ(msg->no->label, "OK");
    EXPECT_STREQ(fromTwo->yes->label, "Yes");
    EXPECT_STREQ(fromTwo->no->label, "No");
    EXPECT_EQ(GeometryOf(fromTwo->yes->window).x, 272 - 144);
    EXPECT_EQ(fromTwo->yes->arg, fromTwo);
    EXPECT_EQ(fromTwo->no->arg, fromTwo);
}

TEST_F(DialogTest, ResizeFitsTheBodyAndMovesTheButtons) {
    XDialog *dlog = MakeDialogLabeled("Select", nullptr, DialogYes, 300, 500, "OK", "Cancel");
    ResizeDialog(dlog, 292, 400);
    XSync(dpy, False);
    EXPECT_EQ(dlog->width, 300);
    EXPECT_EQ(dlog->height, L() + 448);
    Geometry g = GeometryOf(dlog->window);
    EXPECT_EQ(g.width, 300);
    EXPECT_EQ(g.height, L() + 448);
    Geometry no = GeometryOf(dlog->no->window), yes = GeometryOf(dlog->yes->window);
    EXPECT_EQ(no.x, 228);
    EXPECT_EQ(yes.x, 156);
    EXPECT_EQ(no.y, L() + 416);
    EXPECT_EQ(yes.y, L() + 416);
}

// The pointer (through XTest) and the dialog's size, then where the dialog lands.
TEST_F(DialogTest, PopsUpCentredOnThePointerWithinTheScreen) {
    struct Row {
        int px, py, width, height, x, y;
    } rows[] = {
        {5, 5, 300, 150, 0, 0},
        {1020, 760, 300, 150, 724, 618},
        {512, 384, 300, 150, 362, 309},
        {0, 767, 300, 150, 0, 618},
        {500, 400, 1100, 800, -76, -32},  // larger than the screen: flush right and bottom
    };
    XDialog *dlog = MakeDialog("Placed", nullptr, DialogYes, 300, 150);
    dlog->show = dlog->no->window;  // a body of its own, so no message lines are needed
    for (const Row &r : rows) {
        SCOPED_TRACE("pointer " + std::to_string(r.px) + "," + std::to_string(r.py));
        ResizeDialog(dlog, r.width - 8, r.height - L() - 48);
        ASSERT_TRUE(MovePointer(r.px, r.py));
        MousePopUpDialog(dlog, "Placed");
        ASSERT_TRUE(PumpUntil([dlog] { return Viewable(dlog->window); }));
        Geometry g = GeometryOf(dlog->window);
        EXPECT_EQ(g.x, r.x);
        EXPECT_EQ(g.y, r.y);
        EXPECT_EQ(g.width, r.width);
        EXPECT_EQ(g.height, r.height);
        Hide(dlog);
    }
}

TEST_F(DialogTest, AShownWindowIsMappedInPlaceOfTheMessages) {
    static const XChar *lines[] = {"Some message text that would be drawn", nullptr};
    XDialog *plain = MakeDialog("Plain", lines, DialogYes, 300, 50);
    XDialog *withBody = MakeDialog("Body", lines, DialogYes, 300, 50);
    XDialog *noMsgs = MakeDialog("NoMsgs", nullptr, DialogYes, 300, 50);
    for (XDialog *d : {withBody, noMsgs}) {
        XSetWindowAttributes a;
        a.background_pixel = blue.pixel;
        d->show = XCreateWindow(dpy, d->window, 4, L() + 8, 20, 20, 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWBackPixel, &a);
    }
    const int bandY = L() + 24 - txtFontinfo->ascent, bandH = txtCharht;
    PopUpDialog(plain, "Plain", 300, 300);
    ASSERT_TRUE(PumpUntil([&] { return BlackPixelsIn(plain->window, 40, bandY, 250, bandH) > 0; }));
    Hide(plain);
    for (XDialog *d : {withBody, noMsgs}) {
        SCOPED_TRACE(d->title);
        PopUpDialog(d, d->title, 300, 300);
        ASSERT_TRUE(PumpUntil([d] { return Viewable(d->show); }));
        EXPECT_EQ(BlackPixelsIn(d->window, 40, bandY, 250, bandH), 0);
        XUnmapWindow(dpy, d->show);
        XClearArea(dpy, d->window, 0, 0, 0, 0, True);  // every exposure maps it again
        ASSERT_TRUE(PumpUntil([d] { return Viewable(d->show); }));
        Hide(d);
    }
}

int firstCalls = 0, secondCalls = 0;
void FirstAction(void *) { ++firstCalls; }
void SecondAction(void *) { ++secondCalls; }

TEST_F(DialogTest, AReplacedYesActionRunsAtTheNextClickAndNoCloses) {
    static const XChar *lines[] = {"Really?", nullptr};
    XDialog *dlog = MakeDialog("Question", lines, FirstAction, 300, 50);
    PopUpDialog(dlog, "Question", 500, 400);
    ASSERT_TRUE(PumpUntil([dlog] { return Viewable(dlog->window); }));
    Geometry g = GeometryOf(dlog->window);
    const int buttonY = g.y + dlog->height - 32 + 12;
    auto clickAt = [](int x, int y) {
        ASSERT_TRUE(MovePointer(x, y));
        ASSERT_TRUE(Click(1));
    };
    clickAt(g.x + dlog->width - 144 + 32, buttonY);
    ASSERT_TRUE(PumpUntil([] { return firstCalls == 1; }));
    dlog->yes->action = SecondAction;  // no repaint
    clickAt(g.x + dlog->width - 144 + 32, buttonY);
    ASSERT_TRUE(PumpUntil([] { return secondCalls == 1; }));
    EXPECT_EQ(firstCalls, 1);
    EXPECT_TRUE(Viewable(dlog->window));
    clickAt(g.x + dlog->width - 72 + 32, buttonY);
    EXPECT_TRUE(PumpUntil([dlog] { return !Viewable(dlog->window); }));
}

TEST_F(DialogTest, EditNameHoldsItsTextFieldAndOkAndReturnSave) {
    static XDialog *seen = nullptr;
    static int saves = 0;
    XDialog *dlog = MakeEditNameDialog([](void *d) { seen = static_cast<XDialog *>(d), ++saves; });
    ASSERT_NE(dlog->child, nullptr);
    Geometry g = GeometryOf(static_cast<TextEditor *>(dlog->child)->window);
    EXPECT_EQ(g.x, 50);
    EXPECT_EQ(g.y, L() + txtCharht + 24);
    EXPECT_EQ(g.width, 200);
    EXPECT_EQ(g.height, 24);
    dlog->yes->action(dlog->yes->arg);
    EXPECT_EQ(seen, dlog);
    TextEditor *txt = static_cast<TextEditor *>(dlog->child);
    txt->complete(txt);
    EXPECT_EQ(saves, 2);
}

}  // namespace
