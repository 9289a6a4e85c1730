#pragma once

#include <QColor>
#include <QWidget>

namespace ondula::platform {

// A plain panel: a filled rectangle with a 1-wide border. It reports pointer
// input as a panel that does not capture the pointer would: when the
// pointer leaves its rectangle while a button is held, it reports the leave
// at once and no motion outside; Qt's implicit grab would otherwise keep
// delivering motion and delay the leave until the release. Only the left,
// right and middle buttons are reported.
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent, QColor fill = Qt::white, QColor border = QColor(0xFF8E8E8E));

    // Moves and sizes the panel, its resize event delivered at once even
    // while the panel is hidden.
    void setBounds(const QRect& bounds);

signals:
    // From the panel's resize event, whatever changed its size.
    void resized();
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF pos);
    void mouseMoved(Qt::KeyboardModifiers modifiers, QPointF pos);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF pos);
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    static bool isKnownButton(Qt::MouseButton button);
    bool contains(QPointF pos) const;
    void reportLeave();

    QColor fill_;
    QColor border_;
    bool pointerInside_ = false;
};

} // namespace ondula::platform
