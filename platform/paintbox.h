#pragma once

#include "canvas.h"

#include <QImage>
#include <QWidget>

// The drawing surface of a window: it takes no pointer input (that passes
// through to its parent) and asks for its whole picture at every paint.
// The picture is rasterised into a frame kept between paints (scratch
// memory, reused, never shown again) and put on screen with one blit.
class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(QWidget* parent);

signals:
    // Raised once per paint, with a canvas covering the paint box.
    void paint(Canvas& canvas);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame_;
};
