#pragma once

#include "canvas.h"

#include <QWidget>

namespace ondula::platform {

// A push button whose face is a swatch of its colour, drawn over a
// checkerboard so that transparency shows. With StaysPressed on, the left
// button going down toggles IsPressed and releasing it over the button then
// clicks, so the new state is already in place when clicked() arrives;
// releasing it elsewhere undoes the toggle and does not click.
// Enter, Return and Space click without toggling. Writes from code emit
// nothing.
class ColorButton final : public QWidget {
    Q_OBJECT

public:
    explicit ColorButton(QWidget* parent = nullptr);

    render::TAlphaColor Color() const { return color_; }
    void setColor(render::TAlphaColor color);

    bool StaysPressed() const { return staysPressed_; }
    // Turning it off also releases the button: only a button that stays
    // pressed has a pressed state.
    void setStaysPressed(bool on);

    bool IsPressed() const { return isPressed_; }
    // Takes effect only while StaysPressed is on.
    void setIsPressed(bool pressed);

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void storePressed(bool pressed);

    render::TAlphaColor color_ = 0xFF000000;
    bool staysPressed_ = false;
    bool isPressed_ = false;
    // The left button went down on this button and is still held.
    bool leftHeld_ = false;
};

} // namespace ondula::platform
