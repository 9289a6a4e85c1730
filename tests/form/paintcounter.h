#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QObject* target) { target->installEventFilter(this); }

    // Delivers what is pending (repaint requests included), then tells how
    // many paints have happened since the last call.
    int paintsSinceLast()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const int n = paints_;
        paints_ = 0;
        return n;
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints_;
        return false;
    }

private:
    int paints_ = 0;
};
