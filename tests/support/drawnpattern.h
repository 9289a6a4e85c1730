#pragma once

#include "pattern.h"
#include "picture.h"
#include "testpool.h"

#include <QImage>

// The pattern drawn off screen at its own size, by the renderer the window
// and the export use.
inline QImage drawn(const ondula::render::PatternSettings& s)
{
    using ondula::render::Canvas;
    QImage image(static_cast<int>(s.width), static_cast<int>(s.height), QImage::Format_ARGB32_Premultiplied);
    ondula::render::renderPicture(image, testPool(), [&](Canvas& canvas) { ondula::render::composePattern(canvas, s); });
    return image;
}
