#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>
#include <vector>

namespace ondula::platform {

// A small plot of a function of one variable, sampled over an interval and
// scaled to fill the widget, with its lowest and highest value written at
// the left edge. It draws whatever it is given and knows nothing of what
// the function means.
class CurvePlot : public QWidget {
public:
    static constexpr int kSamples = 121;

    explicit CurvePlot(QWidget* parent = nullptr);

    // Samples `f` at kSamples evenly spaced points from `from` to `to`.
    void plot(const std::function<double(double)>& f, double from, double to);
    // Nothing to plot: the frame alone.
    void clear();
    // The points plotted, in x order.
    const std::vector<QPointF>& samples() const { return samples_; }

    QSize sizeHint() const override { return {220, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QPointF> samples_;
};

} // namespace ondula::platform
