#pragma once

#include "pattern.h"
#include "picture.h"
#include "testpool.h"

#include <QImage>

// The pattern drawn off screen at its own size, by the renderer the window
// and the export use.
inline QImage drawn(const PatternSettings& s)
{
    QImage image(static_cast<int>(s.width), static_cast<int>(s.height), QImage::Format_ARGB32_Premultiplied);
    renderPicture(image, testPool(), [&](Canvas& canvas) { composePattern(canvas, s); });
    return image;
}
