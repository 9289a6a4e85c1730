#pragma once

#include "canvas.h"

#include <QWidget>

namespace ondula::platform {

// Edits a colour by hue, saturation, luminance and opacity (each 0 to 1):
// a saturation (left to right) by luminance (bottom to top) field at the
// current hue, a hue bar to its right (red at the top, round the circle to
// red at the bottom) and an opacity bar along the bottom (transparent at the
// left). Pressing or dragging with the left button in any of them emits
// changed() at every step that changes the colour; setColor() moves them
// and emits nothing.
class ColorPanel final : public QWidget {
    Q_OBJECT

public:
    enum class Part { None, Field, HueBar, OpacityBar };

    explicit ColorPanel(QWidget* parent = nullptr);

    // The colour last set by code until the user changes something, so that
    // loading a colour and reading it back never alters it; after a change,
    // the colour built from hue, saturation, luminance and opacity.
    render::TAlphaColor Color() const { return color_; }
    void setColor(render::TAlphaColor color);

    // Where the three parts lie for the panel's current size.
    QRect fieldRect() const;
    QRect hueBarRect() const;
    QRect opacityBarRect() const;
    QRect rectOf(Part part) const;
    Part partAt(QPoint pos) const;

    float Hue() const { return hue_; }
    float Saturation() const { return saturation_; }
    float Luminance() const { return luminance_; }
    float Opacity() const { return opacity_; }

    // What a part sets, for assistive tools, and what it does, for its tool
    // tip; the window words them.
    void setPartTexts(Part part, const QString& name, const QString& toolTip);
    QString partName(Part part) const;
    QString partToolTip(Part part) const;

    QSize sizeHint() const override;

signals:
    void changed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct PartTexts {
        QString name;
        QString toolTip;
    };
    static constexpr int kParts = 4; // None included, so a Part indexes it

    void announceValues();
    // Takes the value under `pos` for the part being dragged; `pos` may lie
    // outside it, the value is then clamped to the part's edge.
    void pickAt(QPointF pos);

    void paintField(QPainter& painter) const;
    void paintHueBar(QPainter& painter) const;
    void paintOpacityBar(QPainter& painter) const;

    float hue_ = 0;
    float saturation_ = 0;
    float luminance_ = 1;
    float opacity_ = 1;
    render::TAlphaColor color_ = 0xFFFFFFFF;
    Part dragged_ = Part::None;
    PartTexts texts_[kParts];
};

} // namespace ondula::platform
