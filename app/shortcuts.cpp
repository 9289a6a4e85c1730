// The window's keyboard shortcuts. All of them hold Ctrl, so the keys the
// sliders, lists and colour buttons use stay theirs.
#include "ondulafrom.h"

#include "opendialog.h"

#include <QAction>
#include <QKeySequence>

namespace ondula::app {

void TOndulaFrom::addShortcuts()
{
    const auto add = [this](const QString& name, const QList<QKeySequence>& keys, auto handler) {
        auto* action = new QAction(name, this);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    add(QStringLiteral("開く"), {QKeySequence(Qt::CTRL | Qt::Key_O)}, [this] {
        const QString fileName = OpenDialog1->Execute(this);
        if (!fileName.isEmpty())
            openScene(fileName);
    });
    add(QStringLiteral("画像の保存"), {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { CornerButton1Click(this); });
    add(QStringLiteral("画像のコピー"), {QKeySequence(Qt::CTRL | Qt::Key_C)}, [this] { copyPicture(); });
    add(QStringLiteral("シーンのコピー"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, [this] { copyScene(); });
    add(QStringLiteral("シーンの貼り付け"), {QKeySequence(Qt::CTRL | Qt::Key_V)}, [this] { pasteScene(); });
    add(QStringLiteral("元に戻す"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { undo(); });
    add(QStringLiteral("やり直す"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        [this] { redo(); });
    setAcceptDrops(true);
}

} // namespace ondula::app
