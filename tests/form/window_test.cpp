/*
 * Checks the main window as first built: each control's parent and place, its texts and start
 * values, the Tab chain down the side column, how a resize is shared out, and the
 * crossing-position range that setBalanceMinMax derives from width and fineness. Each test builds
 * its own TOndulaFrom, and SCOPED_TRACE names the row or case in any failure.
 */
#include "colorbutton.h"
#include "colorpanel.h"
#include "diagonalline.h"
#include "formprobe.h"
#include "groupbox.h"
#include "paintbox.h"
#include "panel.h"
#include "trackbar.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ondula::scene;
using namespace ondula::platform;
using namespace ondula::app;

namespace {

// One expected placement, with the geometry in the parent's own coordinates.
struct Placed {
    const char* name;
    QWidget* control;
    QWidget* parent;
    QRect geometry; // an empty size: sized from its text, only the place counts
};

TEST(MainWindow, EveryControlAtItsDesignedPlace)
{
    TOndulaFrom f;
    const Placed rows[] = {
        {"Panel1", f.Panel1, &f, {640, 0, 160, 600}},
        {"Panel2", f.Panel2, &f, {0, 0, 640, 600}},
        {"pb1", f.pb1, f.Panel2, {0, 0, 640, 600}},
        {"Panel3", f.Panel3, f.Panel1, {0, 0, 160, 349}},
        {"Panel4", f.Panel4, f.Panel1, {0, 349, 160, 251}},
        {"Line1", f.Line1, f.Panel3, {85, 166, 1, 140}},
        {"tbBalance", f.tbBalance, f.Panel3, {20, 171, 131, 15}},
        {"tbRatio", f.tbRatio, f.Panel3, {20, 209, 131, 15}},
        {"sbrinterval", f.sbrinterval, f.Panel3, {20, 247, 131, 18}},
        {"sbrwidth", f.sbrwidth, f.Panel3, {20, 285, 131, 15}},
        {"ColorButton3", f.ColorButton3, f.Panel3, {52, 315, 61, 22}},
        {"Label4", f.Label4, f.Panel3, {24, 154, 0, 0}},
        {"Label3", f.Label3, f.Panel3, {24, 192, 0, 0}},
        {"Label1", f.Label1, f.Panel3, {24, 230, 0, 0}},
        {"Label2", f.Label2, f.Panel3, {24, 268, 0, 0}},
        {"Label5", f.Label5, f.Panel3, {21, 318, 0, 0}},
        {"GroupBox1", f.GroupBox1, f.Panel3, {8, 8, 145, 69}},
        {"ColorButton2", f.ColorButton2, f.GroupBox1, {16, 28, 48, 22}},
        {"ListBox1", f.ListBox1, f.GroupBox1, {76, 18, 54, 42}},
        {"GroupBox2", f.GroupBox2, f.Panel3, {8, 78, 145, 69}},
        {"ColorButton1", f.ColorButton1, f.GroupBox2, {16, 28, 48, 22}},
        {"ListBox2", f.ListBox2, f.GroupBox2, {76, 18, 54, 42}},
        {"Button1", f.Button1, f.Panel1, {139, 349, 21, 17}},
        {"CornerButton1", f.CornerButton1, f.Panel4, {16, 8, 80, 22}},
        {"Label8", f.Label8, f.Panel4, {28, 43, 0, 0}},
        {"Label9", f.Label9, f.Panel4, {27, 124, 73, 37}},
        {"Image1", f.Image1, f.Panel4, {98, 116, 50, 50}},
        {"Label6", f.Label6, f.Panel4, {28, 64, 120, 21}},
        {"Label7", f.Label7, f.Panel4, {28, 92, 120, 15}},
    };
    for (const Placed& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.control->parentWidget(), row.parent);
        // Labels have an empty size in the table because their size comes from their text and
        // font, so only the top-left is fixed and the size must equal the label's own size hint.
        if (row.geometry.size().isEmpty()) {
            EXPECT_EQ(row.control->pos(), row.geometry.topLeft());
            EXPECT_EQ(row.control->size(), row.control->sizeHint()); // fits its text
        } else {
            EXPECT_EQ(row.control->geometry(), row.geometry);
        }
    }
}

TEST(MainWindow, TextsAndStartValues)
{
    TOndulaFrom f;
    FormProbe p{f};
    EXPECT_EQ(f.windowTitle(), "Ondula01");
    EXPECT_EQ(f.size(), QSize(800, 600)); // no frame on this platform
    EXPECT_EQ(f.Label4->text(), "交差位置");
    EXPECT_EQ(f.Label3->text(), "間隔の比");
    EXPECT_EQ(f.Label1->text(), "細かさ");
    EXPECT_EQ(f.Label2->text(), "線の太さ");
    EXPECT_EQ(f.Label5->text(), "背面");
    EXPECT_EQ(f.Label8->text(), "Ondula type1");
    EXPECT_EQ(f.Label6->text(), "Warp & Weft");
    EXPECT_EQ(f.Label7->text(), "ver 1.0   Nov/2012");
    EXPECT_EQ(f.CornerButton1->text(), "画像の保存");
    EXPECT_EQ(f.Button1->text(), "×");
    EXPECT_FALSE(f.Image1->pixmap().isNull());
    for (QListWidget* list : {f.ListBox1, f.ListBox2}) {
        // Both lists hold one row for each entry of kFigureKinds. The first two texts are fixed
        // here, and the rest must match each entry's listText, so a new figure kind needs no
        // change to this test.
        ASSERT_EQ(list->count(), qsizetype(ondula::scene::kFigureKinds.size()));
        EXPECT_EQ(list->item(0)->text(), "同心円");
        EXPECT_EQ(list->item(1)->text(), "平行線");
        for (int row = 2; row < list->count(); ++row)
            EXPECT_EQ(list->item(row)->text(), QString::fromUtf8(ondula::scene::kFigureKinds[std::size_t(row)].listText));
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_TRUE(list->item(0)->isSelected());
    }

    EXPECT_EQ(p.dx2(), 100.0f);
    EXPECT_EQ(p.dy2(), 0.0f);
    EXPECT_EQ(p.rt2(), 0.0f);
    EXPECT_EQ(p.figure1(), 0);
    EXPECT_EQ(p.figure2(), 0);
    EXPECT_FALSE(p.NowmouseDown() || p.Lon() || p.Ron());
    EXPECT_EQ(p.cbutton(), nullptr);
    // Colours are ARGB: ColorButton2 starts opaque red, ColorButton1 opaque blue and ColorButton3
    // opaque white.
    EXPECT_EQ(f.ColorButton2->Color(), 0xFFFF0000U);
    EXPECT_EQ(f.ColorButton1->Color(), 0xFF0000FFU);
    EXPECT_EQ(f.ColorButton3->Color(), 0xFFFFFFFFU);
    for (ColorButton* b : {f.ColorButton1, f.ColorButton2, f.ColorButton3}) {
        EXPECT_TRUE(b->StaysPressed());
        EXPECT_FALSE(b->IsPressed());
    }
    EXPECT_TRUE(f.ColorPanel1->isHidden());
    EXPECT_TRUE(f.Button1->isHidden());
    EXPECT_EQ(f.ColorPanel1->Color(), 0xFFFFFFFFU);

    struct Slider {
        TrackBar* bar;
        float min, max, frequency, value;
    };
    // The crossing position's range already fits the 640-wide drawing area.
    for (const Slider& s : {Slider{f.tbBalance, -13, 13, 1, 0}, Slider{f.tbRatio, -1, 1, 0.1f, 0},
                            Slider{f.sbrinterval, 6, 46, 2, 26},
                            Slider{f.sbrwidth, 0.1f, 0.9f, 0.05f, 0.5f}}) {
        // Floats are compared exactly, so each bound, step and start value must be stored as the
        // same float as these literals, such as 0.1f and 0.05f.
        EXPECT_EQ(s.bar->Min(), s.min);
        EXPECT_EQ(s.bar->Max(), s.max);
        EXPECT_EQ(s.bar->Frequency(), s.frequency);
        EXPECT_EQ(s.bar->Value(), s.value);
    }
}

TEST(MainWindow, TabOrderFollowsTheColumn)
{
    TOndulaFrom f;
    QWidget* expected[] = {f.tbRatio,      f.sbrinterval, f.sbrwidth,     f.ColorButton3,
                           f.tbBalance,    f.ColorButton2, f.ListBox1,    f.ColorButton1,
                           f.ListBox2,     f.CornerButton1};
    // Tab moves through the controls that take the focus by Tab.
    auto next = [](QWidget* w) {
        // The do-while always moves at least one step, then skips widgets without Tab focus and
        // hidden ones such as Button1.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || w->isHidden());
        return w;
    };
    for (std::size_t i = 1; i < std::size(expected); ++i)
        EXPECT_EQ(next(expected[i - 1]), expected[i]) << i;
}

TEST(MainWindow, ResizingGivesTheDrawingAreaAllOfTheChange)
{
    TOndulaFrom f;
    f.show();
    // Going from 800 x 600 to 1000 x 700 adds 200 to the width and 100 to the height. Panel2 and
    // pb1 take all of it, Panel1 stays 160 wide at x 840, and Panel4 grows from 251 to 351 under
    // the unchanged Panel3.
    f.resize(1000, 700);
    EXPECT_EQ(f.Panel2->geometry(), QRect(0, 0, 840, 700));
    EXPECT_EQ(f.pb1->geometry(), QRect(0, 0, 840, 700));
    EXPECT_EQ(f.Panel1->geometry(), QRect(840, 0, 160, 700));
    EXPECT_EQ(f.Panel3->geometry(), QRect(0, 0, 160, 349));
    EXPECT_EQ(f.Panel4->geometry(), QRect(0, 349, 160, 351));
    EXPECT_EQ(f.tbBalance->Max(), 17.0f); // 0.52 x 840 / 26 = 16.8
    EXPECT_EQ(f.tbBalance->Min(), -17.0f);
}

// The crossing-position range for a drawing area `width` wide at fineness
// `fineness`.
TEST(SetBalanceMinMax, RangeFollowsWidthAndFineness)
{
    struct Case {
        int width;
        float fineness;
        float max;
    };
    // With the factor 0.52 the table fits a divisor of 52 minus the fineness: width 640 at
    // fineness 6 gives 0.52 x 640 / 46, about 7.2, so 7. Widths 625 and 675 land exactly on a half
    // and expect 12 and 14, and width 25 gives a range of 0.
    const Case cases[] = {
        {640, 26, 13}, {640, 46, 55}, {640, 6, 7},  {640, 36, 21},   {800, 26, 16},
        {624, 26, 12}, {625, 26, 12}, {675, 26, 14}, {1760, 46, 153}, {25, 26, 0},
    };
    TOndulaFrom f;
    f.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " at " << c.fineness);
        f.sbrinterval->setValue(c.fineness);
        // Panel1 is 160 wide, so this makes Panel2 exactly c.width wide, which the first check
        // confirms.
        f.resize(c.width + 160, 600);
        f.setBalanceMinMax();
        EXPECT_EQ(f.Panel2->width(), c.width);
        EXPECT_EQ(f.tbBalance->Max(), c.max);
        EXPECT_EQ(f.tbBalance->Min(), -c.max);
    }
}

} // namespace
