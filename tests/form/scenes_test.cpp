/*
 * Drives the application window the way a user would, with key presses, pasted text, file dialogs
 * and drag-and-drop, and checks the scene it ends up holding, what it paints, what it writes out
 * and its undo history. The Scenes fixture shows one window per test, and its helpers send every
 * key to whatever widget has the focus, as a keyboard would. Scenes arrive from three sources: the
 * clipboard, the open dialog and a drop. Each must come through whole, or else be refused with a
 * single message that names its source and leaves the window unchanged. The later tests apply each
 * kind of change in kChanges, then undo and redo it.
 */
#include "carriedscene.h"
#include "colorbutton.h"
#include "drawnpattern.h"
#include "colorpanel.h"
#include "formprobe.h"
#include "opendialog.h"
#include "paintbox.h"
#include "paintcounter.h"
#include "recentfiles.h"
#include "panel.h"
#include "savedialog.h"
#include "scenepattern.h"
#include "scenereader.h"
#include "scenewriter.h"
#include "shownmessages.h"
#include "trackbar.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

using namespace ondula::render;
using namespace ondula::scene;
using namespace ondula::output;
using namespace ondula::platform;
using namespace ondula::app;

namespace {

// A scene far from the start one in every value.
Scene changedScene()
{
    // Every field here differs from a default Scene, so a value dropped or left unchanged on the
    // way in makes the comparison fail.
    Scene s;
    s.first = {Figure::Lines, 0x80123456, -37.25f, 12.5f, 0.75f};
    s.second = {Figure::Lines, 0xFF00FF00};
    s.background = 0xC0FFFFE0;
    s.fineness = 36;
    s.ratio = 0.3f;
    s.thickness = 0.25f;
    s.crossing = -5;
    return s;
}

// The scene as the history sees it: the drawing area's size is the window's.
Scene inThisWindow(Scene s)
{
    // 640 x 600 is the paint box size that SetUp asserts, so a scene taken in by this window
    // compares equal only once it carries these sizes.
    s.width = 640;
    s.height = 600;
    return s;
}

class Scenes : public testing::Test {
protected:
    void SetUp() override
    {
        // The window must be shown and active before any key press, since press() sends keys to
        // the focus widget.
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // The fixed sizes used by inThisWindow and by the clamping test only hold if the paint box
        // starts at exactly 640 x 600.
        ASSERT_EQ(f.pb1->size(), QSize(640, 600));
        // Throws away the paints caused by showing the window, so each test counts only the paints
        // that it causes itself.
        paints.paintsSinceLast();
        // Each test starts with an empty clipboard, so a paste never picks up text left by an
        // earlier test.
        QApplication::clipboard()->clear();
    }

    // A shortcut as the user types it, to whatever has the focus.
    void press(QKeyCombination keys)
    {
        // Shortcuts go only to the active window, so after a refusal message has taken activation
        // the window is activated again before the key is sent.
        if (!f.isActiveWindow()) { // back from a message box
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        }
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
    }

    void undo() { press(Qt::CTRL | Qt::Key_Z); }

    QString write(const QString& name, const QByteArray& bytes)
    {
        // The file goes inside the test's temporary directory, so it is removed when the fixture
        // ends.
        const QString path = dir.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; the path is still returned, and a failed write shows up as an error.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Ctrl+O, answering the dialog with `path`.
    void open(const QString& path)
    {
        // The runner has to be in place before Ctrl+O is pressed. It captures path by reference,
        // which holds because the dialog runs inside press() before open() returns.
        f.OpenDialog1->setRunner([&](QFileDialog& dialog) {
            dialog.selectFile(path);
            static_cast<QDialog&>(dialog).accept();
            return dialog.result();
        });
        press(Qt::CTRL | Qt::Key_O);
    }

    void drop(const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at(300, 300);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&f, &enter);
        // A drop is delivered only after the drag-enter event has been accepted, so a refused
        // enter would make the drop below test nothing.
        ASSERT_TRUE(enter.isAccepted());
        // The drop reuses the same mime data and position as the enter event, just as a real drag
        // would.
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&f, &dropped);
    }

    TOndulaFrom f;
    PaintCounter paints{f.pb1};
    ShownMessages messages;
    QTemporaryDir dir;
};

TEST_F(Scenes, AScenePastedOpenedOrDroppedIsShownAtOnceAndUndoneAsOneStep)
{
    // Each of the three ways loads the same scene and must end up with the same result, which lets
    // a difference between the paths show up.
    const Scene scene = changedScene();
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"pasted",
         [&] {
             // The clipboard carries the scene's text form; opening and dropping read the same
             // bytes from a file.
             QApplication::clipboard()->setText(QString::fromUtf8(writeScene(scene)));
             press(Qt::CTRL | Qt::Key_V);
         }},
        {"opened", [&] { open(write("a.ondula", writeScene(scene))); }},
        {"dropped", [&] { drop(write("b.ONDULA", writeScene(scene, SceneLayout::OneLine))); }},
    };
    // After each way, the redo and the final undo put the history back at the start scene, so the
    // next way starts from the same place.
    for (const auto& [what, take] : ways) {
        SCOPED_TRACE(what);
        take();
        // A scene that is accepted must produce no message at all.
        EXPECT_EQ(messages.take(), QStringList());
        EXPECT_EQ(f.currentScene(), inThisWindow(scene));
        // The window keeps its 800 x 600 size, which is the 640-wide drawing area plus the 160
        // pixels that the resize test shows lie beside it.
        EXPECT_EQ(f.size(), QSize(800, 600));
        // Exactly one paint shows the new scene, with no intermediate states drawn.
        EXPECT_EQ(paints.paintsSinceLast(), 1);
        // The first family's list follows the scene: here it shows row 1, and after the undo it
        // shows row 0.
        EXPECT_EQ(f.ListBox1->currentRow(), 1);
        undo();
        EXPECT_EQ(f.currentScene(), Scene{});
        EXPECT_EQ(f.ListBox1->currentRow(), 0);
        EXPECT_EQ(FormProbe{f}.figure1(), 0);
        // Ctrl+Shift+Z redoes the load as a single step, bringing back the whole scene at once.
        press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        EXPECT_EQ(f.currentScene(), inThisWindow(scene));
        undo();
    }
}

// Scenes hold any value within a slider's range, as animations make them;
// the window shows each as ondula-render draws it and writes it back as it
// came, until the user moves the slider.
TEST_F(Scenes, OffStepSliderValuesAreShownAndWrittenBackExactly)
{
    // Each entry changes one float member of a default scene to a value that lies between the
    // sliders' steps.
    const std::pair<float Scene::*, float> values[] = {
        {&Scene::fineness, 31},    {&Scene::fineness, 45.5f}, {&Scene::ratio, 0.33f},
        {&Scene::ratio, -0.999f},  {&Scene::thickness, 0.42f}, {&Scene::thickness, 0.1234f},
        {&Scene::crossing, 2.4f},  {&Scene::crossing, -12.5f},
    };
    for (const auto& [member, value] : values) {
        Scene scene;
        // A pointer-to-member assignment, so one loop can cover all four sliders.
        scene.*member = value;
        const QByteArray text = writeScene(scene);
        SCOPED_TRACE(text.toStdString());
        open(write("offstep.ondula", text));
        EXPECT_EQ(messages.take(), QStringList());
        EXPECT_EQ(f.currentScene(), scene);
        // Byte-for-byte equality shows that showing the value on a slider did not round it.
        EXPECT_EQ(writeScene(f.currentScene()), text);
        // Both images are converted to ARGB32 so that only the pixels are compared, not the way
        // each image stores them.
        EXPECT_EQ(f.pb1->grab().toImage().convertToFormat(QImage::Format_ARGB32),
                  drawn(patternOf(scene)).convertToFormat(QImage::Format_ARGB32));
    }
}

TEST_F(Scenes, TheCrossingPositionIsClampedToTheRangeOfThisDrawingArea)
{
    // With width 1760, fineness 46 and crossing -153, the scene lies outside what a 640-wide area
    // allows, so the crossing slider ends at its minimum of -55 rather than at -153.
    Scene wide; // from a window 1760 wide at the finest spacing
    wide.width = 1760;
    wide.fineness = 46;
    wide.crossing = -153;
    QApplication::clipboard()->setText(QString::fromUtf8(writeScene(wide)));
    press(Qt::CTRL | Qt::Key_V);
    EXPECT_EQ(f.tbBalance->Min(), -55);
    EXPECT_EQ(f.tbBalance->Max(), 55);
    EXPECT_EQ(f.tbBalance->Value(), -55);
}

TEST_F(Scenes, ARefusedSceneNamesItsSourceAndChangesNothing)
{
    // This key press is kept as a step in the history; the final undos check that no refused load
    // added a step or removed one.
    QTest::keyClick(f.tbRatio, Qt::Key_Right); // one step to keep in the history
    const Scene before = f.currentScene();
    Scene bad = changedScene();
    bad.thickness = 0.95f;
    const QString picture = dir.filePath("plain.png");
    {
        QImage plain(8, 8, QImage::Format_ARGB32);
        plain.fill(Qt::red);
        ASSERT_TRUE(plain.save(picture, "PNG"));
    }
    // The file holds just these eight bytes, which is the case named "picture cut short" below.
    const QString cut = write("cut.png", "\x89PNG\r\n\x1a\n");
    const QString folder = dir.filePath("folder.ondula");
    ASSERT_TRUE(QDir().mkdir(folder));
    // Builds the expected message from the file path and the reason text, in the same form that
    // every file refusal uses.
    const auto refusal = [](const QString& file, const char* fault) {
        return QStringLiteral("「%1」のシーンを読めません: %2").arg(file, QString::fromUtf8(fault));
    };
    const QString huge = write("huge.png", "\x89PNG\r\n\x1a\n");
    // Resizing makes the file one byte longer than kMaxSceneFileBytes without writing any data to
    // it.
    ASSERT_TRUE(QFile::resize(huge, kMaxSceneFileBytes + 1));
    const QString overCap =
        QStringLiteral("「%1」のシーンを読めません: 512 MiB を超えています (536870913 バイト)").arg(huge);
    const QString unreadable = dir.filePath("memory.png");
    // A link to /proc/self/mem, a file that opens but whose reads fail; this case needs a system
    // that provides that file.
    ASSERT_TRUE(QFile::link("/proc/self/mem", unreadable));
    const struct {
        const char* what;
        std::function<void()> take;
        QString message;
    } cases[] = {
        {"clipboard out of range",
         [&] {
             QApplication::clipboard()->setText(QString::fromUtf8(writeScene(bad)));
             press(Qt::CTRL | Qt::Key_V);
         },
         "「クリップボード」のシーンを読めません: 「thickness」が範囲外です: 0.95 (0.1 から 0.9 まで)"},
        {"empty clipboard",
         [&] {
             QApplication::clipboard()->clear();
             press(Qt::CTRL | Qt::Key_V);
         },
         "「クリップボード」のシーンを読めません: 文字列がありません"},
        {"file not JSON", [&] { open(write("bad.ondula", "{\"ondula\": 1,")); },
         QStringLiteral("「%1」のシーンを読めません: JSON として読めません (14 バイト目)").arg(dir.filePath("bad.ondula"))},
        {"file over 1 MiB", [&] { drop(write("big.ondula", writeScene(changedScene()) + QByteArray(kMaxSceneBytes, ' '))); },
         QStringLiteral("「%1」のシーンを読めません: 1 MiB を超えています (1048577 バイト)").arg(dir.filePath("big.ondula"))},
        {"picture without a scene", [&] { drop(picture); }, refusal(picture, "シーンを含む画像ではありません")},
        {"picture cut short", [&] { open(cut); }, refusal(cut, "画像が壊れているか途中で切れています")},
        {"empty scene file", [&] { open(write("empty.ondula", "")); },
         refusal(dir.filePath("empty.ondula"), "ファイルが空です")},
        {"empty picture", [&] { drop(write("empty.png", "")); }, refusal(dir.filePath("empty.png"), "ファイルが空です")},
        {"folder", [&] { drop(folder); }, refusal(folder, "ファイルではなくフォルダです")},
        // Sparse: no disk space taken, and refused before a byte is read.
        {"picture over the cap opened", [&] { open(huge); }, overCap},
        {"picture over the cap dropped", [&] { drop(huge); }, overCap},
        // Opens, and every read fails: the first page of memory is never mapped.
        {"read error", [&] { open(unreadable); },
         refusal(unreadable, "ファイルを読めません（入出力エラーです）")},
        // The open dialog itself says so, in Qt's words.
        {"file gone", [&] { open(dir.filePath("gone.ondula")); }, QString()},
        {"file gone when dropped", [&] { drop(dir.filePath("gone.ondula")); },
         refusal(dir.filePath("gone.ondula"), "ファイルがありません")},
    };
    // Resets the paint count after the key press above, so each case can require that nothing was
    // painted.
    paints.paintsSinceLast();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.take();
        const QStringList shown = messages.take();
        // Every refusal shows exactly one message. An empty expected text means only that count is
        // checked, because the dialog's own wording is not this program's.
        ASSERT_EQ(shown.size(), 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(shown[0], c.message);
        }
        // A refusal leaves the scene exactly as it was before the attempt.
        EXPECT_EQ(f.currentScene(), before);
        EXPECT_EQ(paints.paintsSinceLast(), 0);
    }
    // The history holds what it held: the key press, then the start.
    undo();
    EXPECT_EQ(f.currentScene(), Scene{});
    // The second undo finds nothing older, and stays at the start scene.
    undo();
    EXPECT_EQ(f.currentScene(), Scene{});
}

// Scenes opened or dropped are the open dialog's recent files, the last
// first; a refused file is not one of them, though its folder is the one the
// dialog starts in the next time.
TEST_F(Scenes, RemembersTheFilesOpenedOrDroppedAndNotTheRefusedOnes)
{
    // Files are opened and dropped twice each, in turn, to check that the list is ordered by last
    // use and holds no duplicates.
    const QString opened = write("a.ondula", writeScene(changedScene()));
    const QString dropped = write("b.ondula", writeScene(Scene{}));
    QDir().mkpath(dir.filePath("sub"));
    // A file that opens but fails to parse, placed in its own subfolder so the remembered folder
    // can be told apart from dir.
    const QString refused = write("sub/bad.ondula", "{");
    open(opened);
    drop(dropped);
    open(opened);
    drop(dropped);
    open(refused);
    EXPECT_EQ(messages.take().size(), 1);
    // The last accepted file comes first. After open, drop, open, drop the list is dropped then
    // opened, and the refused file is left out.
    EXPECT_EQ(RecentFiles().files(), QStringList({dropped, opened}));
    EXPECT_EQ(RecentFiles().folder(), dir.filePath("sub"));
}

TEST_F(Scenes, CopiesThePictureWithItsSceneAndTheSceneAsOneLine)
{
    // Pasting a changed scene first makes the copy differ from the start scene.
    QApplication::clipboard()->setText(QString::fromUtf8(writeScene(changedScene())));
    press(Qt::CTRL | Qt::Key_V);
    f.ListBox1->setFocus(); // a list's own Ctrl+C does not take the key
    press(Qt::CTRL | Qt::Key_C);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    // Ctrl+C puts both an image and the scene text on the clipboard.
    ASSERT_TRUE(copied->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(copied->imageData()).convertToFormat(QImage::Format_ARGB32),
              f.currentPicture().convertToFormat(QImage::Format_ARGB32));
    // The copied text must read back to the scene the window holds. The "t" is only the name given
    // to the text's source.
    EXPECT_EQ(readScene(copied->text().toUtf8(), "t").scene, f.currentScene());

    press(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    const QString line = QApplication::clipboard()->text();
    // Ctrl+Shift+C copies the scene as text with no line breaks in it.
    EXPECT_FALSE(line.contains('\n'));
    EXPECT_EQ(readScene(line.toUtf8(), "t").scene, f.currentScene());
}

TEST_F(Scenes, ASavedPictureOrSceneFileOpensAsThePictureItWas)
{
    QApplication::clipboard()->setText(QString::fromUtf8(writeScene(changedScene())));
    press(Qt::CTRL | Qt::Key_V);
    const Scene saved = f.currentScene();
    const QImage picture = f.currentPicture();
    // The list covers each extension the save dialog is fed here, including an upper-case one, and
    // each saved file must open back as the same scene.
    for (const char* name : {"saved.png", "saved.PNG", "saved.tif", "saved.jpg", "saved.gif", "saved.webp", "saved.svg",
                             "saved.pdf", "saved.eps", "saved.ondula"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(name);
        // Set again on each pass so the runner picks up this pass's path.
        f.SaveDialog1->setRunner([&](QFileDialog& dialog) {
            dialog.selectFile(path);
            static_cast<QDialog&>(dialog).accept();
            return dialog.result();
        });
        f.sbrwidth->setFocus(); // Ctrl+S from a slider
        press(Qt::CTRL | Qt::Key_S);
        ASSERT_TRUE(QFile::exists(path));
        // Saving is not a step: this undo takes back the paste on the first pass and the previous
        // pass's open on later passes, returning to the start scene.
        undo();
        // ASSERT, because if the window were not back at the start scene, the open below could
        // pass without reading anything.
        ASSERT_EQ(f.currentScene(), Scene{});
        open(path);
        EXPECT_EQ(messages.take(), QStringList());
        EXPECT_EQ(f.currentScene(), saved);
        // The picture must match pixel for pixel as well as the scene, so the file round trip
        // loses nothing that is drawn.
        EXPECT_EQ(f.currentPicture(), picture);
    }
}

// Each kind of change, from the start scene, as the user makes it.
struct Change {
    const char* what;
    std::function<void(TOndulaFrom&)> make;
};

void dragThumb(TrackBar* slider, std::initializer_list<int> xs)
{
    // The press is at the slider's centre; the moves then go through xs, and the release is at the
    // last of them.
    QTest::mousePress(slider, Qt::LeftButton, {}, {slider->width() / 2, slider->height() / 2});
    for (int x : xs)
        QTest::mouseMove(slider, {x, slider->height() / 2});
    QTest::mouseRelease(slider, Qt::LeftButton, {}, {*std::rbegin(xs), slider->height() / 2});
}

// A drag with the left button in the drawing area, which moves the first
// family as far as the pointer goes.
void dragInDrawingArea(TOndulaFrom& f, QPoint from, QPoint to)
{
    // The press, midpoint move, move and release are sent straight to Panel2, and the whole drag
    // must count as one step.
    QTest::mousePress(f.Panel2, Qt::LeftButton, {}, from);
    QTest::mouseMove(f.Panel2, (from + to) / 2);
    QTest::mouseMove(f.Panel2, to);
    QTest::mouseRelease(f.Panel2, Qt::LeftButton, {}, to);
}

// A session on a colour button's panel: a drag and a click in its field,
// then the panel closed.
std::function<void(TOndulaFrom&)> colourSession(ColorButton* TOndulaFrom::*button)
{
    // The button is captured by member pointer, so one helper serves all three colour buttons.
    return [button](TOndulaFrom& f) {
        QTest::mouseClick(f.*button, Qt::LeftButton);
        // Positions are offsets from the field's top-left corner, so they land inside the field.
        const QPoint at = f.ColorPanel1->fieldRect().topLeft();
        QTest::mousePress(f.ColorPanel1, Qt::LeftButton, {}, at + QPoint(5, 80));
        QTest::mouseMove(f.ColorPanel1, at + QPoint(40, 50));
        QTest::mouseRelease(f.ColorPanel1, Qt::LeftButton, {}, at + QPoint(40, 50));
        QTest::mouseClick(f.ColorPanel1, Qt::LeftButton, {}, at + QPoint(60, 20));
        // Clicking Button1 closes the panel, which ends the session.
        QTest::mouseClick(f.Button1, Qt::LeftButton);
    };
}

// Together they change every value of the scene.
const Change kChanges[] = {
    {"a slider's key press", [](TOndulaFrom& f) { QTest::keyClick(f.tbRatio, Qt::Key_Right); }},
    {"a thumb dragged", [](TOndulaFrom& f) { dragThumb(f.sbrwidth, {70, 90, 110}); }},
    {"a track clicked", [](TOndulaFrom& f) { dragThumb(f.sbrinterval, {120}); }},
    {"a list choice", [](TOndulaFrom& f) { QTest::keyClick(f.ListBox2, Qt::Key_Down); }},
    {"a colour-panel session", colourSession(&TOndulaFrom::ColorButton3)},
    {"a move in the drawing area", [](TOndulaFrom& f) { dragInDrawingArea(f, {300, 300}, {330, 340}); }},
    {"a turn in the drawing area",
     [](TOndulaFrom& f) {
         // A drag with the right button, which the test names a turn.
         QTest::mousePress(f.Panel2, Qt::RightButton, {}, {500, 300});
         QTest::mouseMove(f.Panel2, {480, 400});
         QTest::mouseMove(f.Panel2, {400, 500});
         QTest::mouseRelease(f.Panel2, Qt::RightButton, {}, {400, 500});
     }},
    {"a move straight across", [](TOndulaFrom& f) { dragInDrawingArea(f, {300, 300}, {340, 300}); }},
    {"a move straight down", [](TOndulaFrom& f) { dragInDrawingArea(f, {300, 300}, {300, 340}); }},
    {"the crossing's key press", [](TOndulaFrom& f) { QTest::keyClick(f.tbBalance, Qt::Key_Right); }},
    {"the first family's list", [](TOndulaFrom& f) { QTest::keyClick(f.ListBox1, Qt::Key_Down); }},
    {"the first family's colour", colourSession(&TOndulaFrom::ColorButton2)},
    {"the second family's colour", colourSession(&TOndulaFrom::ColorButton1)},
};

TEST_F(Scenes, EveryKindOfChangeIsOneStepUndoneAndRedone)
{
    // Each change starts from the state the previous loop left, which is the start scene again
    // after the final undo.
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        const Scene before = f.currentScene();
        change.make(f);
        const Scene after = f.currentScene();
        // A change that did nothing would make the undo check below meaningless, so it stops the
        // test.
        ASSERT_NE(after, before);
        paints.paintsSinceLast();
        undo();
        EXPECT_EQ(f.currentScene(), before);
        // An undo repaints exactly once.
        EXPECT_EQ(paints.paintsSinceLast(), 1);
        // Ctrl+Y redoes, just as Ctrl+Shift+Z does.
        press(Qt::CTRL | Qt::Key_Y);
        EXPECT_EQ(f.currentScene(), after);
        // Every change is undone again so the next one starts from the start scene.
        undo();
    }
    // Undone all the way: nothing further back.
    undo();
    EXPECT_EQ(f.currentScene(), Scene{});
}

TEST_F(Scenes, StepsFollowOneAnotherAndANewChangeDropsTheRedoableOnes)
{
    QTest::keyClick(f.tbRatio, Qt::Key_Right);
    // Two key presses on the same slider are kept as two steps, not merged into one.
    QTest::keyClick(f.tbRatio, Qt::Key_Right); // a second press, a second step
    // kChanges[5] is "a move in the drawing area".
    kChanges[5].make(f);
    const Scene moved = f.currentScene();
    undo();
    // The first undo removes only the move, so both ratio presses remain (0.2). The next undo
    // removes one press, leaving 0.1.
    EXPECT_EQ(f.tbRatio->Value(), 0.2f);
    EXPECT_EQ(FormProbe{f}.dx2(), 100);
    undo();
    EXPECT_EQ(f.tbRatio->Value(), 0.1f);
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    EXPECT_EQ(f.currentScene(), moved);
    undo();
    undo();
    // A new change made after two undos clears the two redoable steps, so the Ctrl+Y below does
    // nothing.
    QTest::keyClick(f.ListBox1, Qt::Key_Down);
    press(Qt::CTRL | Qt::Key_Y); // nothing to redo after a new change
    EXPECT_EQ(f.tbRatio->Value(), 0.1f);
    EXPECT_EQ(FormProbe{f}.figure1(), 1);
}

// The window keeps its size through undo and redo, so a resize between
// them is no step: undo still takes back the change before it, and what
// could be redone still can be.
TEST_F(Scenes, UndoAndRedoGoOnAcrossAResizeOfTheWindow)
{
    // Keeps a scene's values but takes the drawing area's current size, which undo does not
    // change.
    const auto valuesOf = [this](Scene s) {
        s.width = f.Panel2->width();
        s.height = f.Panel2->height();
        return s;
    };
    const QSize start = f.size();
    // The sizes change the height alone, then the width alone, then both.
    for (const QSize size : {QSize(start.width(), 450), QSize(start.width() + 200, start.height()), QSize(700, 500)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        const Scene before = f.currentScene();
        QTest::keyClick(f.tbRatio, Qt::Key_Right);
        const Scene after = f.currentScene();
        f.resize(size);
        // The drawing area is the window less 160 pixels of width; for 700 x 500 it is 540 x 500.
        ASSERT_EQ(f.Panel2->size(), size - QSize(160, 0));
        undo();
        EXPECT_EQ(f.currentScene(), valuesOf(before));
        f.resize(start);
        // Resizing the window back must not clear the redo, because a resize is not a step.
        EXPECT_TRUE(f.canRedo());
        press(Qt::CTRL | Qt::Key_Y);
        EXPECT_EQ(f.currentScene(), valuesOf(after));
    }
}

TEST_F(Scenes, UndoWithTheColourPanelOpenTakesBackItsSessionAndLeavesItOpen)
{
    QTest::mouseClick(f.ColorButton2, Qt::LeftButton);
    // A single click in the field changes the colour, and that click is the session that undo
    // takes back.
    QTest::mouseClick(f.ColorPanel1, Qt::LeftButton, {}, f.ColorPanel1->fieldRect().center());
    ASSERT_NE(f.ColorButton2->Color(), 0xFFFF0000u);
    undo();
    EXPECT_EQ(f.ColorButton2->Color(), 0xFFFF0000u);
    EXPECT_EQ(f.ColorPanel1->Color(), 0xFFFF0000u);
    EXPECT_FALSE(f.ColorPanel1->isHidden());
    // After the undo the button stays pressed and the panel stays shown, so the user can go on
    // editing.
    EXPECT_TRUE(f.ColorButton2->IsPressed());
}

} // namespace
