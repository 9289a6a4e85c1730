#include "slimscrollbar.h"

#include <QAbstractScrollArea>
#include <QProxyStyle>
#include <QScrollBar>

namespace ondula::platform {

namespace {

// The application's style with a narrower scroll bar, whose handle may be
// as short as it is wide: the style's own minimum would fill the whole
// groove of a bar two rows high, and show nothing move. A proxy without a
// base of its own follows whatever style the application has.
class SlimScrollBarStyle : public QProxyStyle {
public:
    explicit SlimScrollBarStyle(int width) : width_(width) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ScrollBarExtent || metric == PM_ScrollBarSliderMin)
            return width_;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int width_;
};

} // namespace

void useSlimScrollBar(QAbstractScrollArea* area, int width)
{
    // The area lays its scroll bar out by the bar's own size hint, which
    // asks the bar's style.
    auto* style = new SlimScrollBarStyle(width);
    style->setParent(area);
    area->verticalScrollBar()->setStyle(style);
}

} // namespace ondula::platform
