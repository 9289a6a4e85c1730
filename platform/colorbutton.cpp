/*
 * A swatch push button drawn on the style's command-button panel. The press and release handlers
 * track the held left button and, when the button stays pressed, toggle its state through
 * storePressed, which repaints and notifies assistive tools. A colour change repaints and raises a
 * description change, because the accessible description carries the colour.
 */
#include "colorbutton.h"

#include "accessibility.h"
#include "checkerboard.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace ondula::platform {

using render::TAlphaColor;

namespace {
// Space between the bevel's outer edge and the swatch.
constexpr int kSwatchInset = 4;
}

ColorButton::ColorButton(QWidget* parent) : QWidget(parent)
{
    // Installed before Qt can ask for this widget's interface.
    installAccessibility();
    setFocusPolicy(Qt::StrongFocus);
}

void ColorButton::setColor(TAlphaColor color)
{
    // An unchanged colour neither repaints nor raises an accessibility event.
    if (color == color_)
        return;
    color_ = color;
    update();
    // Assistive tools read the colour in the description.
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void ColorButton::setStaysPressed(bool on)
{
    staysPressed_ = on;
    if (!on)
        storePressed(false);
    update();
}

void ColorButton::setIsPressed(bool pressed)
{
    if (!staysPressed_)
        return;
    storePressed(pressed);
}

// The one place isPressed_ changes. The event's state names the checked flag as the one that
// changed, and tools read the new value back.
void ColorButton::storePressed(bool pressed)
{
    if (pressed == isPressed_)
        return;
    isPressed_ = pressed;
    update();
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent changed(this, checked);
    QAccessible::updateAccessibility(&changed);
}

QSize ColorButton::sizeHint() const { return {48, 22}; }

void ColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    // A button that does not stay pressed still sinks while it is held.
    const bool sunken = isPressed_ || (leftHeld_ && !staysPressed_);
    // Sunken also sets State_On, so the style draws a latched button as pressed.
    option.state |= sunken ? QStyle::State_Sunken | QStyle::State_On : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);

    QRect swatch = rect().adjusted(kSwatchInset, kSwatchInset, -kSwatchInset, -kSwatchInset);
    if (sunken)
        swatch.translate(1, 1);
    paintCheckerboard(painter, swatch);
    painter.fillRect(swatch, QColor::fromRgba(color_));
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));

    // Drawn for any focus, not only the keyboard's as the style would.
    if (hasFocus()) {
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(swatch.adjusted(-2, -2, 1, 1));
    }
}

void ColorButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    leftHeld_ = true;
    // The toggle happens on press. The release handler either keeps it by clicking or reverts it.
    if (staysPressed_)
        storePressed(!isPressed_);
    update();
}

void ColorButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no press that began here, or from another button, is passed on unhandled.
    if (event->button() != Qt::LeftButton || !leftHeld_) {
        event->ignore();
        return;
    }
    leftHeld_ = false;
    update();
    if (rect().contains(event->position().toPoint()))
        emit clicked();
    else if (staysPressed_)
        storePressed(!isPressed_); // moving away before the release cancels the press
}

void ColorButton::keyPressEvent(QKeyEvent* event)
{
    // Keys emit clicked without touching the pressed state, even when the button stays pressed.
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Space:
        emit clicked();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace ondula::platform
