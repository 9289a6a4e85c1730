// Dragging in the drawing area: the left button moves the first family,
// the right button (or the middle one with Shift) turns it about the centre.
#include "ondulafrom.h"

#include "numbers.h"
#include "paintbox.h"
#include "panel.h"

#include <cmath>

namespace ondula::app {

using render::Wide;

namespace {

constexpr Wide kHalfPi = 1.57079632679489661923132169163975144L;
constexpr Wide kPi = 3.14159265358979323846264338327950288L;

} // namespace

// The point's angle about the drawing area's centre, clockwise from the
// right, in [0, 2 pi].
float TOndulaFrom::gettheta(float x, float y)
{
    const auto dx = static_cast<float>(2 * Wide{x} - Panel2->width());
    const auto dy = static_cast<float>(2 * Wide{y} - Panel2->height());
    Wide t;
    if (dx == 0)
        t = kHalfPi;
    else if (dy == 0 && dx < 0)
        t = kPi;
    else
        t = std::atan(Wide{dy} / dx);
    if (t < 0)
        t += kPi;
    if (dy < 0)
        t += kPi;
    return static_cast<float>(t);
}

void TOndulaFrom::Panel2MouseDown(QObject* /*Sender*/, Qt::MouseButton Button,
                                  Qt::KeyboardModifiers Shift, float X, float Y)
{
    NowmouseDown = true;
    Lon = NowmouseDown && Button == Qt::LeftButton;
    Ron = NowmouseDown && (Button == Qt::RightButton || Shift.testFlag(Qt::ShiftModifier));
    Mx = X;
    My = Y;
    rtb = gettheta(X, Y);
}

void TOndulaFrom::Panel2MouseMove(QObject* /*Sender*/, Qt::KeyboardModifiers /*Shift*/, float X,
                                  float Y)
{
    if (!Lon && !Ron)
        return;
    if (Lon) {
        // The pointer's displacement, turned back into the family's frame,
        // so that the family follows the pointer whatever its turn.
        const float dx = X - Mx;
        const float dy = Y - My;
        const auto cs = static_cast<float>(std::cos(Wide{rt2}));
        const auto sn = static_cast<float>(std::sin(Wide{rt2}));
        dx2 = static_cast<float>(Wide{cs} * dx + dx2 + Wide{sn} * dy);
        dy2 = static_cast<float>(Wide{dy2} - Wide{sn} * dx + Wide{cs} * dy);
        Mx = X;
        My = Y;
    } else {
        const float t = gettheta(X, Y);
        rt2 = static_cast<float>(Wide{rt2} + t - rtb);
        rtb = t;
    }
    pb1->update();
}

void TOndulaFrom::Panel2MouseUp(QObject* Sender, Qt::MouseButton /*Button*/,
                                Qt::KeyboardModifiers /*Shift*/, float /*X*/, float /*Y*/)
{
    Panel2MouseLeave(Sender);
}

void TOndulaFrom::Panel2MouseLeave(QObject* /*Sender*/)
{
    NowmouseDown = false;
    Lon = false;
    Ron = false;
}

} // namespace ondula::app
