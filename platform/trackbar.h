#pragma once

#include <QWidget>

#include <functional>

namespace ondula::platform {

// A horizontal slider over float values. Unlike QSlider it is not integer
// valued: every new value is snapped to the nearest multiple of Frequency
// counted from 0 (ties to the even multiple; a Frequency of 0 snaps nothing)
// and then clamped to [Min, Max]. The keys follow the form's convention:
// Left and Up step one Frequency down, Right and Down one up, Page Up and
// Page Down a tenth of the range the same ways, Home and End go to the ends.
class TrackBar : public QWidget {
    Q_OBJECT
public:
    explicit TrackBar(QWidget* parent = nullptr);

    float Min() const { return min_; }
    float Max() const { return max_; }
    float Value() const { return value_; }
    float Frequency() const { return frequency_; }

    // The setters never emit changed(). A Min above Value or a Max below it
    // moves Value to that end; Min and Max never cross each other (the one
    // being set pushes the other along). Setting Min or Max to what it is
    // does nothing. A new Frequency applies to later values only.
    void setMin(float min);
    void setMax(float max);
    void setValue(float value);
    // Holds `value` as it is, between steps too (clamped to [Min, Max], no
    // signal), so that a value set elsewhere survives until the user moves
    // the thumb; the thumb shows where the value lies on the track, and a
    // key step or a drag goes on from it, snapped as ever.
    void holdValue(float value);
    void setFrequency(float frequency);
    // What an assistive tool asks for on the user's behalf: snapped and
    // clamped like a key step, emitting changed() when Value moves.
    void setValueAsUser(float value);

    // How a value reads to the user; the plain number until one is set.
    void setValueText(std::function<QString(float)> text);
    QString valueText() const;
    // The tool tip as it shows: toolTip() with the current value's text
    // beneath it, kept up to date while it shows.
    QString shownToolTip() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user changed the stored Value: by dragging the thumb (while it
    // moves), pressing on the track or a key. Not emitted when the action
    // leaves Value as it was.
    void changed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    float snappedAndClamped(long double value) const;
    void setValueByUser(long double value);
    // What Page Up and Page Down move the value by.
    long double pageStep() const;
    void rangeChanged();
    void storeValue(float value);

    qreal trackLeft() const;
    qreal trackSpan() const;
    qreal thumbCentre() const;
    QRectF thumbRect() const;
    long double valueAt(qreal x) const;

    float min_ = 0;
    float max_ = 10;
    float value_ = 0;
    float frequency_ = 1;
    std::function<QString(float)> valueText_;

    bool dragging_ = false;
    qreal grabOffset_ = 0; // pointer x minus thumb centre at the press
};

} // namespace ondula::platform
