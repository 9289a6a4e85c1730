#pragma once

#include "canvas.h"

#include <QWidget>

// The drawing surface of a window: it takes no pointer input (that passes
// through to its parent) and asks for its picture at every paint.
class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(QWidget* parent);

signals:
    // Raised once per paint, with a canvas covering the paint box and
    // clipped to it.
    void paint(Canvas& canvas);

protected:
    void paintEvent(QPaintEvent* event) override;
};
