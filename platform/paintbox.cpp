#include "paintbox.h"

#include "accessibility.h"
#include "checkerboard.h"
#include "failuremessage.h"
#include "picture.h"

#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <exception>
#include <new>
#include <utility>

namespace ondula::platform {

using render::BandPool;
using render::Canvas;
using render::deviceSize;
using render::renderPicture;

PaintBox::PaintBox(QWidget* parent, BandPool& pool) : QWidget(parent), pool_(pool)
{
    installAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::paintEvent(QPaintEvent* /*event*/)
{
    try {
        render();
    } catch (...) {
        report(failureMessage(std::current_exception()));
    }
    QPainter painter(this);
    if (frameOpaque_ && frameSize_ == size()) {
        // Every pixel is the frame's: copied, not blended.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), frame_);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        // What the picture leaves transparent, or a frame kept from another
        // size leaves uncovered, shows over a checkerboard, as in an image
        // editor, not over the black of the window's own pixels.
        paintCheckerboard(painter, rect());
        painter.drawImage(QPointF(0, 0), frame_);
    }
    drawLabel(painter, label_, Qt::AlignLeft);
    drawLabel(painter, badge_, Qt::AlignRight);
}

// Black on a pale box, so that it reads over any picture.
void PaintBox::drawLabel(QPainter& painter, const QString& text, Qt::Alignment corner) const
{
    if (text.isEmpty())
        return;
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const QRectF area(6, 4, width() - 12, height());
    const QRectF box = painter.boundingRect(area, corner | Qt::AlignTop, text);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRect(box.adjusted(-4, -2, 4, 2));
    painter.setPen(Qt::black);
    painter.drawText(box, corner | Qt::AlignTop, text);
}

void PaintBox::render()
{
    const qreal ratio = devicePixelRatioF();
    const QSize device = deviceSize(size(), ratio);
    // The frame's ratio makes the painter put it on screen pixel for pixel;
    // a frame of the right size kept from another ratio would be scaled.
    if (scratch_.size() != device || scratch_.devicePixelRatio() != ratio) {
        scratch_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
        if (scratch_.isNull())
            throw std::bad_alloc();
        scratch_.setDevicePixelRatio(ratio);
    }
    const render::raster::DeviceMap map{ratio, 0};
    const std::unique_ptr<render::RowOverlay> overlay = frameOverlay_ ? frameOverlay_(scratch_, map) : nullptr;
    const auto compose = [this](Canvas& canvas) { emit paint(canvas); };
    if (frameFilter_) {
        renderPicture(scratch_, pool_, compose, {.map = map});
        frameFilter_(scratch_, map, pool_, overlay.get());
    } else {
        renderPicture(scratch_, pool_, compose, {.map = map, .overlay = overlay.get()});
    }
    std::swap(frame_, scratch_);
    frameOpaque_ = opaqueNext_;
    frameSize_ = size();
}

// Paints that fail while a failure is being shown (a message box paints
// the window beneath it) add no second one.
void PaintBox::report(const QString& message)
{
    if (reporting_)
        return;
    reporting_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            emit failed(message);
            reporting_ = false;
        },
        Qt::QueuedConnection);
}

// A window moved to a screen of another pixel ratio is drawn anew at that
// ratio.
void PaintBox::showEvent(QShowEvent* /*event*/)
{
    if (QWindow* shown = window()->windowHandle())
        connect(shown, &QWindow::screenChanged, this, qOverload<>(&QWidget::update),
                Qt::UniqueConnection);
}

} // namespace ondula::platform
