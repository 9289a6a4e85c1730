// The window's actions and their keyboard shortcuts. All of the shortcuts
// hold Ctrl or are function keys, so the keys the sliders, lists and colour
// buttons use stay theirs.
#include "formactions.h"
#include "ondulafrom.h"

#include "opendialog.h"

#include <QAction>

#include <array>

namespace ondula::app {

// Each row holds the UTF-8 menu text, its keys, what it runs on the window, and optional tests for
// whether it can run and whether it shows as checked. Rows with four entries leave the checked
// test empty. The array is static, so the returned span stays valid for the whole program.
std::span<const FormAction> formActions()
{
    using F = TOndulaFrom;
    static const std::array<FormAction, 16> rows{{
        {"開く…", {QKeySequence(Qt::CTRL | Qt::Key_O)},
         [](F& f) {
             // An empty name opens nothing and leaves the recent files as they were.
             const QString fileName = f.OpenDialog1->Execute(&f);
             if (!fileName.isEmpty())
                 f.openScene(fileName);
         },
         nullptr},
        {"画像の保存…", {QKeySequence(Qt::CTRL | Qt::Key_S)}, [](F& f) { f.CornerButton1Click(&f); }, nullptr},
        {"印刷…", {QKeySequence(Qt::CTRL | Qt::Key_P)}, [](F& f) { f.printPicture(); }, nullptr},
        {"コピー", {QKeySequence(Qt::CTRL | Qt::Key_C)}, [](F& f) { f.copyPicture(); }, nullptr},
        {"シーンをコピー", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, [](F& f) { f.copyScene(); }, nullptr},
        {"貼り付け", {QKeySequence(Qt::CTRL | Qt::Key_V)}, [](F& f) { f.pasteScene(); },
         [](const F& f) { return f.canPaste(); }},
        {"元に戻す", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [](F& f) { f.undo(); },
         [](const F& f) { return f.canUndo(); }},
        {"やり直し", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
         [](F& f) { f.redo(); }, [](const F& f) { return f.canRedo(); }},
        {"縞の予測", {QKeySequence(Qt::Key_F2)}, [](F& f) { f.toggleFringes(); }, nullptr,
         [](const F& f) { return f.fringesShown(); }},
        {"画面の端まで", {QKeySequence(Qt::CTRL | Qt::Key_E)}, [](F& f) { f.toggleWholeArea(); }, nullptr,
         [](const F& f) { return f.currentScene().wholeArea; }},
        {"動き…", {QKeySequence(Qt::CTRL | Qt::Key_M)}, [](F& f) { f.editMotion(); }, nullptr},
        {"再生", {QKeySequence(Qt::Key_F5)}, [](F& f) { f.togglePlaying(); }, nullptr,
         [](const F& f) { return f.playing(); }},
        {"遠目", {QKeySequence(Qt::Key_F3)}, [](F& f) { f.toggleFarView(); }, nullptr,
         [](const F& f) { return f.farViewShown(); }},
        {"スペクトル…", {QKeySequence(Qt::Key_F4)}, [](F& f) { f.showSpectrum(); }, nullptr},
        {"ヘルプ", {QKeySequence(Qt::Key_F1)}, [](F& f) { f.showHelp(); }, nullptr},
        // As the window's own close: nothing is asked.
        {"終了", {QKeySequence(Qt::CTRL | Qt::Key_Q)}, [](F& f) { f.close(); }, nullptr},
    }};
    return rows;
}

QList<QKeySequence> contextMenuKeys() { return {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}; }

void TOndulaFrom::addShortcuts()
{
    for (const FormAction& row : formActions()) {
        auto* action = new QAction(QString::fromUtf8(row.text), this);
        action->setShortcuts(row.keys);
        action->setShortcutVisibleInContextMenu(true);
        // Only rows with a checked test become checkable toggles; every other row is a plain
        // command.
        action->setCheckable(row.on != nullptr);
        // The row's function is captured by value along with the window. Because the action is the
        // window's child, the connection goes away with the window.
        connect(action, &QAction::triggered, this, [this, run = row.run] { run(*this); });
        addAction(action);
        // Each action is kept with the row's two tests, so the enabled and checked states can be
        // worked out again from them.
        actions_.push_back({action, row.available, row.on});
    }
    // This action has no text and no row in the table. Shift+F10 and the Menu key only open the
    // context menu at the focus.
    auto* menuKeys = new QAction(this);
    menuKeys->setShortcuts(contextMenuKeys());
    connect(menuKeys, &QAction::triggered, this, &TOndulaFrom::popupContextMenuAtFocus);
    addAction(menuKeys);
    // The context menu is built last, after every row's action has been added to the window.
    buildContextMenu();
    // Without this, Qt never delivers the drag-enter and drop events that open a dropped scene
    // file.
    setAcceptDrops(true);
}

} // namespace ondula::app
