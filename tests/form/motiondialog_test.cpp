// The motion dialog: opened from its key, it edits the scene's motions as
// one step in the history, refuses what a scene file would, and a cancel
// changes nothing.
#include "curveplot.h"
#include "motiondialog.h"
#include "ondulafrom.h"
#include "savedialog.h"
#include "scenereader.h"
#include "scenewriter.h"
#include "shownmessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace ondula::app;
using namespace ondula::platform;
using namespace ondula::scene;

namespace {

// Each test gets a fresh window that is shown and active. Both helpers below feed it keys, so it
// must hold focus before any test starts.
class MotionEditing : public testing::Test {
protected:
    void SetUp() override
    {
        f.show();
        f.activateWindow();
        // The Ctrl+V in pasteMoving and the key that opens the dialog go to the active window.
        // Without this wait they could land nowhere and the shortcut would not fire.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    // The clipboard outlives the fixture, so a scene text left by pasteMoving is cleared here
    // rather than being there for the next test.
    void TearDown() override { QApplication::clipboard()->clear(); }

    // Opens the dialog through its action (the one its key triggers, which
    // the menu test holds to Ctrl+M) and runs `answer` in it once it shows;
    // a dialog left open is cancelled, so that a failing test ends.
    void edit(const std::function<void(MotionDialog&)>& answer)
    {
        // The action is found by its shortcut, not its label. If several actions carry Ctrl+M the
        // last one wins, and if none does the ASSERT ends the helper before anything opens.
        QAction* open = nullptr;
        for (QAction* action : f.actions())
            if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_M)))
                open = action;
        ASSERT_NE(open, nullptr);
        bool found = false;
        // trigger() does not return while the modal dialog runs its own loop. So the timer,
        // polling every 5 ms, is what reaches the dialog from inside that loop.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<MotionDialog*>(QApplication::activeModalWidget());
            // Modal widgets other than a MotionDialog are skipped. `found` plus stop() keep
            // `answer` to a single run even if a queued tick arrives afterwards.
            if (!dialog || found)
                return;
            found = true;
            watch.stop();
            answer(*dialog);
            // The answer may leave the dialog open, for example after an OK it refused. Rejecting
            // it here lets exec return, so the test goes on instead of hanging.
            if (dialog->isVisible())
                dialog->reject();
        });
        watch.start(5);
        open->trigger();
        // If no MotionDialog ever became the active modal widget, trigger() has already returned
        // and this check fails the test.
        EXPECT_TRUE(found);
    }

    // selectAll followed by typed keys replaces the old text the way a user would, so the line
    // edit reacts as it does to typing. The ASSERT only leaves this helper, not the test.
    static void type(MotionDialog& dialog, const QString& name, const QString& text)
    {
        auto* box = dialog.findChild<QLineEdit*>(name);
        ASSERT_TRUE(box) << name.toStdString();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    static void tick(MotionDialog& dialog, const char* key)
    {
        // Space toggles the row's "moves_" box, so two ticks on the same key undo each other. The
        // box is looked up by that prefix plus the row key.
        QTest::keyClick(dialog.findChild<QCheckBox*>(QStringLiteral("moves_") + key), Qt::Key_Space);
    }
    static void choose(MotionDialog& dialog, const QString& name, int index)
    {
        // Sets the index directly with no key events; the index is the position in the combo box,
        // not a value of Repeat or Easing.
        dialog.findChild<QComboBox*>(name)->setCurrentIndex(index);
    }
    static void click(MotionDialog& dialog, QDialogButtonBox::StandardButton which)
    {
        // Clicks the given standard button of the first QDialogButtonBox found among the dialog's
        // children.
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
    }

    // A scene with two motions, in an order other than the dialog's rows,
    // taken by pasting it.
    void pasteMoving()
    {
        // Starting from the current scene keeps every other field as it is. The motions are Turn
        // then Fineness, and the equality checks later show that this order survives the dialog.
        Scene scene = f.currentScene();
        Motion turn;
        turn.what = Moved::Turn;
        turn.to = 2;
        turn.period = 4;
        Motion fineness;
        fineness.what = Moved::Fineness;
        fineness.aboutStart = true;
        fineness.amplitude = 3;
        fineness.period = 0.5;
        fineness.repeat = Repeat::Once;
        scene.motion = {turn, fineness};
        // Going through text and Ctrl+V makes the motions enter as a paste step in the history.
        // The CancelAnd… test then undoes that step, and the ASSERT confirms the paste kept the
        // motions as written.
        QApplication::clipboard()->setText(QString::fromUtf8(writeScene(scene)));
        QTest::keyClick(&f, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(f.currentScene().motion, scene.motion);
    }

    // Constructed anew for each test, and declared last because nothing in the fixture depends on
    // it during construction.
    TOndulaFrom f;
};

TEST_F(MotionEditing, OkTakesTheMotionAsOneStepThatUndoesRedoesAndIsSaved)
{
    Motion expected;
    expected.what = Moved::Turn;
    expected.from = 0;
    expected.to = 90;
    expected.period = 2.5;
    expected.repeat = Repeat::BackAndForth;
    expected.easing = Easing::EaseInOut;
    expected.phase = 0.25;
    edit([&](MotionDialog& dialog) {
        tick(dialog, "turn");
        type(dialog, "from_turn", "0");
        type(dialog, "to_turn", "90");
        type(dialog, "period_turn", "2.5");
        choose(dialog, "repeat_turn", 2);
        choose(dialog, "easing_turn", 1);
        type(dialog, "phase_turn", "0.25");
        // The curve is the value over one period: out to 90 and back.
        const std::vector<QPointF>& curve = dialog.findChild<CurvePlot*>("curve_turn")->samples();
        // The samples cover one period from x = 0 to 2.5. With back-and-forth repeat from 0 to 90,
        // the lowest y is near 0 and the highest near 90, each within 0.1.
        ASSERT_FALSE(curve.empty());
        EXPECT_EQ(curve.front().x(), 0);
        EXPECT_EQ(curve.back().x(), 2.5);
        const auto [low, high] = std::minmax_element(curve.begin(), curve.end(),
                                                     [](QPointF a, QPointF b) { return a.y() < b.y(); });
        EXPECT_NEAR(low->y(), 0, 0.1);
        EXPECT_NEAR(high->y(), 90, 0.1);
        EXPECT_TRUE(dialog.findChild<CurvePlot*>("curve_dx")->samples().empty()); // a still value has none
        click(dialog, QDialogButtonBox::Ok);
    });
    // Fields not set in `expected` keep Motion's defaults, so the dialog must write the same
    // defaults for the fields it was not asked to change.
    const std::vector<Motion> moving{expected};
    ASSERT_EQ(f.currentScene().motion, moving);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("moving.ondula"));
    // The runner stands in for the file dialog's exec: it picks the file, accepts, and returns the
    // result, so the save goes ahead without a real dialog showing.
    f.SaveDialog1->setRunner([&](QFileDialog& dialog) {
        dialog.selectFile(file);
        static_cast<QDialog&>(dialog).accept();
        return dialog.result();
    });
    // The corner button saves through SaveDialog1. The file is then read back with readScene, and
    // its error text is printed if no scene came out.
    QTest::mouseClick(f.CornerButton1, Qt::LeftButton);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const SceneReading reading = readScene(saved.readAll(), file);
    ASSERT_TRUE(reading.scene) << reading.error.toStdString();
    EXPECT_EQ(reading.scene->motion, moving);

    // Undo empties the motions. canUndo being false shows that the OK made exactly one step, since
    // this test's window had no history before it.
    f.undo();
    EXPECT_TRUE(f.currentScene().motion.empty());
    EXPECT_FALSE(f.canUndo()); // one step, nothing before it
    f.redo();
    EXPECT_EQ(f.currentScene().motion, moving);
}

TEST_F(MotionEditing, CancelAndAnUnchangedOkLeaveTheSceneAndItsHistoryAlone)
{
    pasteMoving();
    const Scene pasted = f.currentScene();
    edit([&](MotionDialog& dialog) {
        // This change and the two below touch a ticked row, an unticked row and a value. Cancel
        // must drop all three.
        tick(dialog, "turn"); // stops it
        tick(dialog, "dy");
        type(dialog, "period_fineness", "9");
        click(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(f.currentScene(), pasted);
    // Rows left alone give back the very motions, in their order.
    edit([&](MotionDialog& dialog) { click(dialog, QDialogButtonBox::Ok); });
    // An OK on untouched rows gives back equal motions in the pasted order, and adds no step: the
    // next undo removes the paste itself.
    EXPECT_EQ(f.currentScene(), pasted);
    f.undo(); // the paste is the last step
    EXPECT_TRUE(f.currentScene().motion.empty());
}

TEST_F(MotionEditing, ValuesAFileWouldRefuseAreRefusedAndTheDialogStaysOpen)
{
    // `said` is the text expected inside the one message each bad value produces, next to the
    // row's own label.
    struct Case {
        const char* field;
        const char* text;
        const char* said;
    };
    const Case cases[] = {
        {"period_fineness", "0", "「周期（秒）」は 0.001 秒から 86400 秒までの数でなければなりません"},
        {"period_fineness", "nan", "「周期（秒）」は 0.001 秒から 86400 秒までの数でなければなりません"},
        {"phase_fineness", "1", "「位相（0〜1）」は 0 以上 1 未満でなければなりません"},
        {"from_fineness", "nan", "「始め」は数でなければなりません"},
        {"to_fineness", "1e9", "「終わり」が範囲外です: 1e+09 (6 から 46 まで)"},
        {"from_fineness", "x1", "「始め」が数として読めません: 「x1」"},
    };
    // messages collects what the window would show. take() also empties it, so each case sees only
    // its own message.
    ShownMessages messages;
    const Scene before = f.currentScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        edit([&](MotionDialog& dialog) {
            // Ticking the fineness row makes its values count. The 0 typed into the unticked ratio
            // row must not add a second message, which is why exactly one is expected below.
            tick(dialog, "fineness");
            type(dialog, c.field, QString::fromUtf8(c.text));
            // A bad value in a row that does not move is no matter.
            type(dialog, "period_ratio", "0");
            click(dialog, QDialogButtonBox::Ok);
            // A refused OK leaves the dialog open with its problem text set; the edit helper then
            // rejects it.
            EXPECT_TRUE(dialog.isVisible());
            const QStringList shown = messages.take();
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].contains(QStringLiteral("「細かさ」"))) << shown[0].toStdString();
            EXPECT_TRUE(shown[0].contains(QString::fromUtf8(c.said))) << shown[0].toStdString();
            EXPECT_FALSE(dialog.problem().isEmpty());
        });
        // After each refused case has been cancelled, the scene is still the one from before the
        // loop.
        EXPECT_EQ(f.currentScene(), before);
    }
}

} // namespace
