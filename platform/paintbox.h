#pragma once

#include "bandpool.h"
#include "canvas.h"
#include "rasteroptions.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;

namespace ondula::platform {

// The drawing surface of a window: it takes no pointer input (that passes
// through to its parent) and asks for its whole picture at every paint.
// The picture is rendered at the window's device pixel ratio into a frame
// kept between paints and put on screen pixel for pixel: as it is where it
// is opaque, over a checkerboard that shows what it leaves transparent where
// it may not be. A
// paint whose rendering fails shows the last frame that did not, and says
// why through `failed`, which nothing is thrown through.
class PaintBox : public QWidget {
    Q_OBJECT
public:
    // `pool` renders the frames; it must outlive the paint box's paints.
    PaintBox(QWidget* parent, render::BandPool& pool);

    // What each frame has written over its picture by the threads that draw
    // it, where the frame alone holds it: made for each frame, given the
    // frame and where the paint box's logical pixels land in it, just before
    // the frame's picture is asked for; none where it gives none.
    using FrameOverlay =
        std::function<std::unique_ptr<render::RowOverlay>(QImage& frame, render::raster::DeviceMap map)>;
    void setFrameOverlay(FrameOverlay overlay) { frameOverlay_ = std::move(overlay); }

    // What each frame's finished picture goes through before it is shown,
    // given the frame, where the paint box's logical pixels land in it, the
    // paint box's threads and the frame's overlay, which it draws over its
    // result; none when empty, and the overlay is drawn with the picture.
    using FrameFilter = std::function<void(QImage& frame, render::raster::DeviceMap map, render::BandPool& pool,
                                           render::RowOverlay* overlay)>;
    void setFrameFilter(FrameFilter filter) { frameFilter_ = std::move(filter); }

    // A few words drawn small in the top left corner over the picture; empty
    // for none. Set by the frame overlay, it shows in the same paint.
    void setLabel(const QString& text) { label_ = text; }
    const QString& label() const { return label_; }
    // The same in the top right corner: what state the drawing area is in.
    void setBadge(const QString& text) { badge_ = text; }
    const QString& badge() const { return badge_; }

    // Whether the frames to come are opaque in every pixel, which then
    // needs no checkerboard under it (none are, until this says so). Set by
    // the frame overlay, it counts for the frame drawn in the same paint.
    void setFrameOpaque(bool opaque) { opaqueNext_ = opaque; }

signals:
    // Raised once per paint, with a canvas covering the paint box in
    // logical pixels.
    void paint(render::Canvas& canvas);
    // A paint could not render its frame, for the reason `message` gives
    // in the words the user reads. Raised from the event loop after the
    // paint, never inside it (where no message box may open), and not again
    // until its receivers have returned.
    void failed(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void report(const QString& message);
    void drawLabel(QPainter& painter, const QString& text, Qt::Alignment corner) const;

    render::BandPool& pool_;
    QImage frame_;   // the last picture rendered whole
    QImage scratch_; // the next one, until it is
    // Whether frame_ was said to be opaque, and the size it was drawn at.
    bool frameOpaque_ = false;
    QSize frameSize_;
    bool opaqueNext_ = false;
    bool reporting_ = false;
    FrameOverlay frameOverlay_;
    FrameFilter frameFilter_;
    QString label_;
    QString badge_;
};

} // namespace ondula::platform
