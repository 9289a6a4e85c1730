/*
 * Drives the form's context menu and its keys as a user would. Each test gets a fresh form that is
 * shown and active, with an empty clipboard. A right-click goes through the window handle, so Qt
 * picks the widget under the point. shownMenu lets queued events run and then reads the active
 * popup. Helper lambdas open the menu, read or click an item and close it again. TearDown closes
 * any popup left behind. The man-page test at the end needs no window and uses no fixture.
 */
#include "colorbutton.h"
#include "colorpanel.h"
#include "fileformat.h"
#include "formactions.h"
#include "formprobe.h"
#include "groupbox.h"
#include "helpwindow.h"
#include "ondulafrom.h"
#include "paintbox.h"
#include "panel.h"
#include "projectfiles.h"
#include "scenewriter.h"
#include "trackbar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace ondula::app;
using namespace ondula::output;
using namespace ondula::platform;
using namespace ondula::scene;

namespace {

// Each test builds its own TOndulaFrom, so no undo history, menu state or open help window carries
// over from an earlier test.
class Menu : public testing::Test {
protected:
    void SetUp() override
    {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // The paste item's state depends on the clipboard, so without this a scene copied by an
        // earlier test would enable paste in the first expectation of the undo, redo and paste
        // test.
        QApplication::clipboard()->clear();
    }

    // An ASSERT that fails returns from the test body with the menu still up, and a popup that
    // stays open would take the input meant for the next test.
    void TearDown() override { closeMenu(); }

    // The menu the window has popped up, if any.
    static QMenu* shownMenu()
    {
        // Lets the events queued by the click or key run before the popup is looked up, so a menu
        // opened by them is already active.
        QCoreApplication::processEvents();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    static void closeMenu()
    {
        // Closes popups one after another until none is active, so nested popups are all gone as
        // well.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // A right-click as the platform delivers it, through the window, so that
    // Qt itself makes the context-menu event from the press.
    void rightClick(QWidget* on, QPoint at)
    {
        // The press is sent to the window, so a point given in the widget's coordinates is first
        // moved by the widget's offset within the form.
        const QPoint inWindow = on->mapTo(&f, at);
        QTest::mousePress(f.windowHandle(), Qt::RightButton, {}, inWindow);
        QTest::mouseRelease(f.windowHandle(), Qt::RightButton, {}, inWindow);
    }

    void press(QKeyCombination keys)
    {
        // Keys go where a user's would: to the focused widget, or to the form when nothing has
        // focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
    }

    std::map<QString, bool> enabledStates()
    {
        // The point (5, 100) on Panel4 is one of the background places that the first test checks
        // lies on the panel itself.
        rightClick(f.Panel4, {5, 100});
        QMenu* menu = shownMenu();
        std::map<QString, bool> states;
        // Without a menu this reports the failure and returns an empty map, so the caller's
        // comparison fails as well and the test goes on.
        if (!menu) {
            ADD_FAILURE() << "no menu";
            return states;
        }
        // Reads only these three items. An item that is missing leaves its key out, so a
        // comparison with the three-entry expectation fails.
        for (const QString text : {"貼り付け", "元に戻す", "やり直し"})
            for (QAction* action : menu->actions())
                if (action->text() == text)
                    states[text] = action->isEnabled();
        closeMenu();
        return states;
    }

    static HelpWindow* helpWindow(const TOndulaFrom& form)
    {
        // Returns null when there is no help window and also when there is more than one, so a
        // second window opened by F1 or the menu shows up as a failure.
        const auto windows = form.findChildren<HelpWindow*>();
        return windows.size() == 1 ? windows.front() : nullptr;
    }

    TOndulaFrom f;
};

TEST_F(Menu, ARightClickOnTheColumnsBackgroundShowsEveryActionWithItsShortcut)
{
    // Background points on panels and group boxes, and one on a label. Each should open the same
    // full menu.
    const std::pair<QWidget*, QPoint> places[] = {
        {f.Panel4, {5, 100}}, {f.Panel3, {5, 160}}, {f.GroupBox1, {5, 62}}, {f.GroupBox2, {140, 35}},
        {f.Panel4, {40, 50}}, // on a label, which takes no input
    };
    for (const auto& [surface, at] : places) {
        SCOPED_TRACE(surface->metaObject()->className() + QString::number(at.x()).toStdString());
        // Makes sure the point hits the surface itself and not a control inside it, which would
        // open no menu.
        ASSERT_EQ(f.childAt(surface->mapTo(&f, at)), surface); // the place is the surface itself
        rightClick(surface, at);
        QMenu* menu = shownMenu();
        ASSERT_TRUE(menu);
        // The menu opens at the clicked point. A Manhattan distance of less than 3 pixels allows
        // for rounding.
        EXPECT_LT((menu->pos() - surface->mapToGlobal(at)).manhattanLength(), 3);
        const QList<QAction*> actions = menu->actions();
        // The number of items must match the actions table, so the texts below and formActions()
        // can be read by the same index.
        ASSERT_EQ(actions.size(), qsizetype(formActions().size()));
        const char* texts[] = {"開く…", "画像の保存…", "印刷…", "コピー", "シーンをコピー", "貼り付け", "元に戻す", "やり直し", "縞の予測", "画面の端まで", "動き…", "再生", "遠目", "スペクトル…", "ヘルプ", "終了"};
        for (qsizetype i = 0; i < actions.size(); ++i) {
            EXPECT_EQ(actions[i]->text(), QString::fromUtf8(texts[i]));
            // Every item carries the table's shortcuts, at least one of them, and shows it in the
            // menu.
            EXPECT_EQ(actions[i]->shortcuts(), formActions()[i].keys);
            EXPECT_FALSE(actions[i]->shortcut().isEmpty());
            EXPECT_TRUE(actions[i]->isShortcutVisibleInContextMenu());
        }
        closeMenu();
    }
}

TEST_F(Menu, ARightClickOnAControlOrTheDrawingAreaOpensNoMenu)
{
    // Controls keep their own right-click handling, and the drawing area uses the right button to
    // turn, so none of these opens a menu.
    const std::pair<QWidget*, QPoint> places[] = {
        {f.tbRatio, {60, 7}},  {f.ListBox1->viewport(), {10, 5}}, {f.ColorButton2, {10, 10}},
        {f.CornerButton1, {10, 10}}, {f.pb1, {400, 300}},
    };
    for (const auto& [control, at] : places) {
        SCOPED_TRACE(control->metaObject()->className());
        rightClick(control, at);
        EXPECT_EQ(shownMenu(), nullptr);
        closeMenu();
    }
}

TEST_F(Menu, TheDrawingAreasRightButtonStillTurns)
{
    // A right-button drag on pb1 from (420, 300) to (320, 400), given in window coordinates
    // because it goes through the window handle.
    const QPoint from = f.pb1->mapTo(&f, QPoint(420, 300));
    const QPoint to = f.pb1->mapTo(&f, QPoint(320, 400));
    QTest::mousePress(f.windowHandle(), Qt::RightButton, {}, from);
    QTest::mouseMove(f.windowHandle(), to);
    EXPECT_EQ(shownMenu(), nullptr);
    QTest::mouseRelease(f.windowHandle(), Qt::RightButton, {}, to);
    // A nonzero rt2 shows the drag turned the figure. A false NowmouseDown shows the release ended
    // it.
    EXPECT_NE(FormProbe{f}.rt2(), 0.0f);
    EXPECT_FALSE(FormProbe{f}.NowmouseDown());
}

TEST_F(Menu, ShiftF10AndTheMenuKeyOpenItUnderTheFocusedControl)
{
    // Two keys times three focused controls gives six cases.
    const QKeyCombination keys[] = {Qt::SHIFT | Qt::Key_F10, QKeyCombination(Qt::Key_Menu)};
    QWidget* focused[] = {f.tbRatio, f.ListBox1, f.ColorButton3};
    for (QKeyCombination key : keys)
        for (QWidget* control : focused) {
            SCOPED_TRACE(control->metaObject()->className());
            control->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), control);
            // The ratio and the list row are kept so the test can show that the key opened the
            // menu and was not also used by the focused control.
            const float ratio = f.tbRatio->Value();
            const int row = f.ListBox1->currentRow();
            press(key);
            QMenu* menu = shownMenu();
            ASSERT_TRUE(menu);
            // The menu appears at the bottom-left corner of the focused control, within 3 pixels.
            EXPECT_LT((menu->pos() - control->mapToGlobal(QPoint(0, control->height()))).manhattanLength(), 3);
            EXPECT_EQ(f.tbRatio->Value(), ratio); // the control did not take the key
            EXPECT_EQ(f.ListBox1->currentRow(), row);
            closeMenu();
        }
}

TEST_F(Menu, UndoRedoAndPasteAreEnabledWhenTheyHaveSomethingToDo)
{
    using States = std::map<QString, bool>;
    // Builds the expected states in the order paste, undo, redo.
    const auto none = [](bool paste, bool undo, bool redo) {
        return States{{"貼り付け", paste}, {"元に戻す", undo}, {"やり直し", redo}};
    };
    // A fresh form has nothing to undo or redo, and SetUp emptied the clipboard.
    EXPECT_EQ(enabledStates(), none(false, false, false));

    QTest::keyClick(f.tbRatio, Qt::Key_Right);
    EXPECT_EQ(enabledStates(), none(false, true, false));

    // The undo key reaches the focused trackbar and still undoes, taking the ratio back to 0 and
    // making redo possible.
    press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(f.tbRatio->Value(), 0);
    EXPECT_EQ(enabledStates(), none(false, false, true));

    // A colour-panel session still open is a change to undo, whatever the
    // menu showed last, and it ends what could be redone.
    QTest::mouseClick(f.ColorButton2, Qt::LeftButton);
    ASSERT_TRUE(f.ColorPanel1->isVisible());
    // Clicks are placed from the corner of the colour field, so that they land inside it whatever
    // the panel's layout.
    const QPoint field = f.ColorPanel1->fieldRect().topLeft();
    QTest::mouseClick(f.ColorPanel1, Qt::LeftButton, {}, field + QPoint(70, 40));
    ASSERT_NE(f.ColorButton2->Color(), Scene{}.first.color);
    press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(f.ColorButton2->Color(), Scene{}.first.color);
    // After the undo, a second click in the same session changes the colour again. That leaves
    // undo enabled and redo disabled, whatever the menu showed last.
    QTest::mouseClick(f.ColorPanel1, Qt::LeftButton, {}, field + QPoint(20, 60));
    ASSERT_NE(f.ColorButton2->Color(), Scene{}.first.color);
    EXPECT_EQ(enabledStates(), none(false, true, false));
    QTest::mouseClick(f.Button1, Qt::LeftButton);

    struct Held {
        const char* what;
        std::function<void(QClipboard&)> fill;
        bool pasteable;
    };
    // Only a scene is pasteable, in either layout. JSON that is not a scene, or an image alone,
    // leaves paste disabled.
    const Held clipboards[] = {
        {"a scene", [](QClipboard& c) { c.setText(QString::fromUtf8(writeScene(Scene{}))); }, true},
        {"a scene on one line",
         [](QClipboard& c) { c.setText(QString::fromUtf8(writeScene(Scene{}, SceneLayout::OneLine))); }, true},
        {"other JSON", [](QClipboard& c) { c.setText(QStringLiteral("{\"fineness\": 12}")); }, false},
        {"a picture alone", [](QClipboard& c) { c.setImage(QImage(4, 4, QImage::Format_ARGB32)); }, false},
    };
    for (const Held& held : clipboards) {
        SCOPED_TRACE(held.what);
        held.fill(*QApplication::clipboard());
        EXPECT_EQ(enabledStates()["貼り付け"], held.pasteable);
    }
}

TEST_F(Menu, ChoosingAnItemRunsItsActionAndADisabledOneDoesNothing)
{
    // Clicks the item whose text matches. A disabled item ignores the click, so the same lambda
    // tests both cases.
    const auto choose = [&](const QString& text) {
        rightClick(f.Panel4, {5, 100});
        QMenu* menu = shownMenu();
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions())
            if (action->text() == text)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        // Lets the triggered action run before the menu is closed.
        QCoreApplication::processEvents();
        closeMenu();
    };
    choose(QStringLiteral("シーンをコピー"));
    // Copying the scene writes the one-line layout of the current scene.
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(writeScene(f.currentScene(), SceneLayout::OneLine)));

    QTest::keyClick(f.tbRatio, Qt::Key_Right);
    choose(QStringLiteral("元に戻す"));
    EXPECT_EQ(f.tbRatio->Value(), 0);
    // The second undo finds nothing left, so its item is disabled and the ratio stays at 0.
    choose(QStringLiteral("元に戻す")); // nothing left: disabled
    EXPECT_EQ(f.tbRatio->Value(), 0);
    choose(QStringLiteral("やり直し"));
    EXPECT_NE(f.tbRatio->Value(), 0);
}

// "画面の端まで" is a switch of the scene: its key and its menu item turn it
// on and off, the menu shows a check mark while it is on, each turn is a
// step to undo, and a copied scene carries it.
TEST_F(Menu, WholeAreaIsASwitchOfTheScene)
{
    // Returns the action while its menu is still open, so the caller can click it or read its
    // check mark and then close the menu.
    const auto item = [&]() -> QAction* {
        rightClick(f.Panel4, {5, 100});
        QMenu* menu = shownMenu();
        if (menu)
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("画面の端まで"))
                    return action;
        ADD_FAILURE() << "no item";
        return nullptr;
    };
    QAction* shown = item();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isCheckable());
    EXPECT_FALSE(shown->isChecked());
    QTest::mouseClick(shownMenu(), Qt::LeftButton, {}, shownMenu()->actionGeometry(shown).center());
    QCoreApplication::processEvents();
    closeMenu();
    EXPECT_TRUE(f.currentScene().wholeArea);
    EXPECT_TRUE(item()->isChecked());
    closeMenu();

    // The switch key is pressed while a control has focus, and still reaches the form.
    f.tbRatio->setFocus();
    press(Qt::CTRL | Qt::Key_E);
    EXPECT_FALSE(f.currentScene().wholeArea);
    EXPECT_FALSE(item()->isChecked());
    closeMenu();
    press(Qt::CTRL | Qt::Key_Z);
    EXPECT_TRUE(f.currentScene().wholeArea);
    EXPECT_TRUE(item()->isChecked());
    closeMenu();
    // The copied JSON carries the switch as it is now, on, after the undo.
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("\"wholeArea\":true")));
    // Turns the switch off, so that the paste below can only turn it back on from the copied
    // scene.
    press(Qt::CTRL | Qt::Key_Z);
    EXPECT_FALSE(f.currentScene().wholeArea);
    press(Qt::CTRL | Qt::Key_V); // the scene copied, with it on
    EXPECT_TRUE(f.currentScene().wholeArea);
}

// The menu's "縞の予測" has a check mark while the fringes are shown,
// however they were turned on or off.
TEST_F(Menu, TheFringesItemIsCheckedWhileTheyAreShown)
{
    // Gives false when no menu opens or the item is missing, and checks on the way that the item
    // is checkable.
    const auto checked = [&] {
        rightClick(f.Panel4, {5, 100});
        QMenu* menu = shownMenu();
        bool on = false;
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            if (action->text() == QStringLiteral("縞の予測")) {
                EXPECT_TRUE(action->isCheckable());
                on = action->isChecked();
            }
        closeMenu();
        return on;
    };
    EXPECT_FALSE(checked());
    press(QKeyCombination(Qt::Key_F2));
    EXPECT_TRUE(f.fringesShown());
    EXPECT_TRUE(checked());
    // Turned off by a direct call instead of a key, and the check mark still follows it.
    f.toggleFringes();
    EXPECT_FALSE(checked());
}

// Ctrl+Q ends the program as closing the window does, asking nothing.
TEST_F(Menu, CtrlQEndsTheProgram)
{
    f.tbRatio->setFocus();
    // A zero-delay timer sends the key from inside the event loop that exec starts below, so
    // closing the window can end that loop with 0.
    QTimer::singleShot(0, [&] { press(Qt::CTRL | Qt::Key_Q); });
    // Only if the key did nothing: the loop then ends with 1.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Menu, F1OpensOneHelpWindowNamingEveryKeyFormatAndTheVersion)
{
    // A fixed version, so the help text can be searched for it.
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    f.tbRatio->setFocus();
    press(QKeyCombination(Qt::Key_F1));
    HelpWindow* help = helpWindow(f);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->isModal());

    const QString text = help->text();
    EXPECT_TRUE(text.contains(QStringLiteral("9.8.7")));
    // It is the manual: each of its headings shows, as a heading, not as Markdown.
    static const QRegularExpression heading(QStringLiteral("^#+ (.+)$"), QRegularExpression::MultilineOption);
    // Wrapping the text in newlines lets a heading on the first or last line match as a whole
    // line, like the others.
    const QString lines = u'\n' + text + u'\n';
    // For each heading in the manual's source, its text must appear as a line of its own, and the
    // raw line with its # marks must not appear.
    for (const QRegularExpressionMatch& m : heading.globalMatch(sourceText(QStringLiteral("docs/manual.ja.md")))) {
        EXPECT_TRUE(lines.contains(u'\n' + m.captured(1) + u'\n')) << m.captured(1).toStdString();
        EXPECT_FALSE(text.contains(m.captured(0))) << m.captured(0).toStdString();
    }
    // The save dialog's rows, printing a page per family and the command line.
    for (const char* word : {"「大きさ」", "「幅を指定」", "「印刷の大きさ」", "「曲線」", "「別々のファイル」", "「トンボ」", "「プロッタ向け」", "「ペン幅」",
                             "「曲線ごとに1ページ」", "「用紙に合わせて印刷」", "ondula-render -h", "市松模様",
                             "中心を結ぶ線分を横切る縞", "最も近い縞"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
    for (const FormAction& action : formActions()) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(action.text))) << action.text;
        for (const QKeySequence& key : action.keys)
            EXPECT_TRUE(text.contains(key.toString(QKeySequence::NativeText))) << key.toString().toStdString();
    }
    for (const QKeySequence& key : contextMenuKeys())
        EXPECT_TRUE(text.contains(key.toString(QKeySequence::NativeText))) << key.toString().toStdString();
    // For each format, the help names it and lists its dotted extensions. It also names what the
    // format carries, except for scene formats.
    for (const FormatRow& format : formats()) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(format.name))) << format.name;
        for (const QString& extension : format.dottedExtensions())
            EXPECT_TRUE(text.contains(extension)) << extension.toStdString();
        if (format.carries && format.kind != FormatKind::Scene) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(format.carries))) << format.carries;
        }
    }

    help->hide();
    // Hiding the window and then choosing help from the menu must show the same window again, not
    // create a second one.
    rightClick(f.Panel4, {5, 100}); // ヘルプ from the menu shows the same window again
    QMenu* menu = shownMenu();
    ASSERT_TRUE(menu);
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("ヘルプ"))
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(helpWindow(f), help);
    EXPECT_TRUE(help->isVisible());
    press(QKeyCombination(Qt::Key_F1));
    EXPECT_EQ(helpWindow(f), help);
}

// The man page's keys, made from the manual, follow the actions' table.
TEST(ManualPage, NamesEveryActionsKeys)
{
    // Keeps only the keys section, from its .SH heading up to the next one.
    const QString page = manPage(QStringLiteral("ondula.1"));
    const qsizetype start = page.indexOf(QStringLiteral("\n.SH キー\n"));
    ASSERT_GE(start, 0);
    const QString keys = page.mid(start, page.indexOf(QStringLiteral("\n.SH "), start + 1) - start);
    QList<QKeySequence> all = contextMenuKeys();
    for (const FormAction& action : formActions())
        all += action.keys;
    // The man page names keys in their portable form, while the help window uses the native form.
    for (const QKeySequence& key : all)
        EXPECT_TRUE(keys.contains(key.toString(QKeySequence::PortableText))) << key.toString().toStdString();
}

} // namespace
