// The context menu of the control column and the help window: what the
// window can do, shown where a new user looks for it.
#include "helptext.h"
#include "ondulafrom.h"

#include "diagonalline.h"
#include "groupbox.h"
#include "helpwindow.h"
#include "panel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>

namespace ondula::app {

void TOndulaFrom::buildContextMenu()
{
    contextMenu_ = new QMenu(this);
    for (const BoundAction& bound : actions_)
        contextMenu_->addAction(bound.action);
    connect(contextMenu_, &QMenu::aboutToShow, this, [this] {
        for (const BoundAction& bound : actions_) {
            bound.action->setEnabled(!bound.available || bound.available(*this));
            if (bound.on)
                bound.action->setChecked(bound.on(*this));
        }
    });
    // The shortcuts stay enabled outside the menu, so that a key does what it
    // always did: one with nothing to do does nothing, and one pressed while
    // a change is going on settles that change first.
    connect(contextMenu_, &QMenu::aboutToHide, this, [this] {
        for (const BoundAction& bound : actions_)
            bound.action->setEnabled(true);
    });
}

bool TOndulaFrom::isColumnBackground(const QWidget* widget) const
{
    const QWidget* const surfaces[] = {Panel1, Panel3, Panel4, GroupBox1, GroupBox2, Line1, Image1};
    for (const QWidget* surface : surfaces)
        if (widget == surface)
            return true;
    return false;
}

// Controls ignore the event and it comes up to the window, so the widget
// under the pointer decides; the drawing area's right button turns.
void TOndulaFrom::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Mouse)
        return popupContextMenuAtFocus();
    if (!isColumnBackground(childAt(mapFromGlobal(event->globalPos()))))
        return event->ignore();
    popupContextMenu(event->globalPos());
}

void TOndulaFrom::popupContextMenu(QPoint globalPos) { contextMenu_->popup(globalPos); }

void TOndulaFrom::popupContextMenuAtFocus()
{
    const QWidget* focused = focusWidget();
    if (focused && focused != this && focused->isVisible())
        popupContextMenu(focused->mapToGlobal(QPoint(0, focused->height())));
    else
        popupContextMenu(Panel1->mapToGlobal(QPoint(0, 0)));
}

void TOndulaFrom::showHelp()
{
    if (!helpWindow_)
        helpWindow_ = new platform::HelpWindow(QStringLiteral("Ondula のヘルプ"),
                                               helpMarkdown(QCoreApplication::applicationVersion()), this);
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

} // namespace ondula::app
