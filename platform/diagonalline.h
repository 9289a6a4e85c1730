#pragma once

#include <QColor>
#include <QWidget>

namespace ondula::platform {

// A mark: one stroke from the box's top-left to its bottom-right corner.
class DiagonalLine : public QWidget {
    Q_OBJECT
public:
    DiagonalLine(QColor color, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

} // namespace ondula::platform
