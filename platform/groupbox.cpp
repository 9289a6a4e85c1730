/*
 * Paints a rounded outline with the caption text set into its top edge. The caption's rectangle is
 * cut out of the clip region, so the outline stops on either side of the text.
 */
#include "groupbox.h"

#include <QPainter>
#include <QPainterPath>

namespace ondula::platform {

namespace {

// The caption starts 17 px from the left at the very top, so it straddles the outline's top edge
// at y 8.
constexpr QPoint kCaptionAt{17, 0};
constexpr int kSideInset = 2;
constexpr int kTopInset = 8;
constexpr qreal kCornerRadius = 4;
const QColor kOutline(0xFFD5DFE5);
const QColor kCaption(0xFF040404);

} // namespace

GroupBox::GroupBox(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption)
{
}

void GroupBox::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // The caption box is exactly the size of its one line of text, and it is the gap cut from the
    // outline.
    const QRect captionRect(kCaptionAt, metrics.size(Qt::TextSingleLine, caption_));

    // The outline is not drawn beneath the caption.
    painter.save();
    QRegion clip(rect());
    clip -= QRegion(captionRect);
    painter.setClipRegion(clip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kOutline, 1));
    // The outline is inset 2 px at the sides and bottom and 8 px at the top, offset by half a
    // pixel for a crisp 1 px stroke.
    const QRectF outline = QRectF(rect()).adjusted(kSideInset + 0.5, kTopInset + 0.5,
                                                   -kSideInset - 0.5, -kSideInset - 0.5);
    painter.drawRoundedRect(outline, kCornerRadius, kCornerRadius);
    // Restoring drops the clip, so the caption itself draws where the outline was cut.
    painter.restore();

    painter.setPen(kCaption);
    painter.drawText(captionRect, Qt::TextSingleLine, caption_);
}

} // namespace ondula::platform
