#pragma once

#include <QKeySequence>
#include <QList>

#include <span>

namespace ondula::app {

class TOndulaFrom;

// What the window can do beyond its controls, one row each: the keyboard
// shortcuts, the context menu and the help window all read this table, so a
// new action is one row.
struct FormAction {
    const char* text;          // the menu's text, UTF-8
    QList<QKeySequence> keys;  // the first is the one the menu shows
    void (*run)(TOndulaFrom& form);
    // Whether the action has anything to do now; null for always.
    bool (*available)(const TOndulaFrom& form);
    // For an action that turns something on and off, whether it is on: the
    // menu shows a check mark then; null for an action that is no switch.
    bool (*on)(const TOndulaFrom& form) = nullptr;
};

std::span<const FormAction> formActions();

// The keys that open the context menu from the keyboard.
QList<QKeySequence> contextMenuKeys();

} // namespace ondula::app
