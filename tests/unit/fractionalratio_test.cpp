// On a screen of 1.25 device pixels per logical pixel (the test runs with
// QT_SCALE_FACTOR=1.25), where a widget's sides seldom come to whole device
// pixels: the device size the program renders at is the one Qt gives the
// widget, and the paint box shows that picture pixel for pixel.
#include "paintbox.h"
#include "pattern.h"
#include "patternexamples.h"
#include "picture.h"
#include "testpool.h"

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

using namespace ondula::render;
using namespace ondula::platform;

// Lets GoogleTest show sizes as numbers.
void PrintTo(QSize size, std::ostream* os) { *os << size.width() << "x" << size.height(); }

namespace {

constexpr qreal kRatio = 1.25;
constexpr QRgb kWindowColour = 0xFF00FF00;

// Logical sizes whose sides at 1.25 end a quarter, a half and three
// quarters into a device pixel, or on one.
const QSize kSizes[] = {{483, 301}, {482, 302}, {481, 303}, {640, 600}};

// A window in one colour for a child at its top-left corner, and what its
// backing store holds once both have painted.
class Window : public QWidget {
public:
    explicit Window(QSize child)
    {
        resize(child + QSize(20, 20));
        setAutoFillBackground(true);
        setPalette(QPalette(kWindowColour));
    }

    QImage shown()
    {
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
        repaint();
        QPaintDevice* device = backingStore()->paintDevice();
        if (device->devType() != QInternal::Image) {
            ADD_FAILURE() << "the backing store holds no image";
            return {};
        }
        return static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
    }
};

// Paints red far beyond its own rectangle: what shows of it is what Qt
// clips the widget to.
class Probe : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter(this).fillRect(-100, -100, 100000, 100000, Qt::red);
    }
};

// The red run along the top row and down the left column.
QSize redExtent(const QImage& image)
{
    QSize extent(0, 0);
    while (extent.width() < image.width() && image.pixel(extent.width(), 0) == 0xFFFF0000)
        extent.rwidth()++;
    while (extent.height() < image.height() && image.pixel(0, extent.height()) == 0xFFFF0000)
        extent.rheight()++;
    return extent;
}

TEST(FractionalRatio, TheDeviceSizeIsTheOneQtGivesTheWidget)
{
    for (const QSize size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        Window window(size);
        Probe probe(&window);
        probe.resize(size);
        const QImage shown = window.shown();
        ASSERT_EQ(probe.devicePixelRatioF(), kRatio);
        EXPECT_EQ(redExtent(shown), deviceSize(QSizeF(size), kRatio));
    }
}

TEST(FractionalRatio, ThePaintBoxShowsThePictureRenderedAtThatSize)
{
    for (const QSize size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        PatternSettings s = startSettings();
        s.width = float(size.width());
        s.height = float(size.height());
        const auto compose = [&s](Canvas& canvas) { composePattern(canvas, s); };
        Window window(size);
        PaintBox box(&window, testPool());
        box.resize(size);
        QObject::connect(&box, &PaintBox::paint, compose);
        const QImage shown = window.shown();

        QImage expected(deviceSize(QSizeF(size), kRatio), QImage::Format_ARGB32_Premultiplied);
        renderPicture(expected, testPool(), compose, {.map = {kRatio, 0}});
        EXPECT_TRUE(shown.copy({{0, 0}, expected.size()}) == expected.convertToFormat(QImage::Format_RGB32))
            << "the screen's drawing area is not the picture rendered at " << expected.width() << "x"
            << expected.height();
    }
}

} // namespace
