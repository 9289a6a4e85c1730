#pragma once

class QPainter;
class QRect;

namespace ondula::platform {

// Paints a light and dark grey checkerboard into `rect`, so that a colour
// painted over it shows how transparent it is.
void paintCheckerboard(QPainter& painter, const QRect& rect);

} // namespace ondula::platform
