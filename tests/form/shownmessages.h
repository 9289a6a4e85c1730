#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <utility>

// Closes every message box soon after it opens and keeps its text, so that
// a handler that warns the user goes on without one.
class ShownMessages {
public:
    ShownMessages()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
                    texts_ << box->text();
                    box->accept();
                }
        });
        timer_.start(10);
    }

    // The texts shown since the last call.
    QStringList take() { return std::exchange(texts_, {}); }

private:
    QTimer timer_;
    QStringList texts_;
};
