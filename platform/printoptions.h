#pragma once

#include <QWidget>

class QCheckBox;

namespace ondula::platform {

// What the print dialog's options page chooses beyond Qt's own settings.
struct PrintChoices {
    bool fitToPage = false;     // scaled to the printable area, keeping the shape
    bool pagePerFamily = false; // each family alone on a page of its own
    bool operator==(const PrintChoices&) const = default;
};

// The options page of the print dialog: one check box per choice, started
// from the choices given.
class PrintOptions : public QWidget {
public:
    explicit PrintOptions(const PrintChoices& choices, QWidget* parent = nullptr);

    PrintChoices value() const;

private:
    QCheckBox* fitToPage_;
    QCheckBox* pagePerFamily_;
};

} // namespace ondula::platform
