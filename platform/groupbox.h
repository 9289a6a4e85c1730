#pragma once

#include <QWidget>

namespace ondula::platform {

// A group box: a rounded outline inset from the box, interrupted at the top
// by its caption.
class GroupBox : public QWidget {
    Q_OBJECT
public:
    GroupBox(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

} // namespace ondula::platform
