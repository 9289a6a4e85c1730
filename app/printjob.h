#pragma once

#include "printoptions.h"
#include "scene.h"

#include <QRectF>
#include <QString>

class QPrinter;

namespace ondula::app {

// Where a picture lands on the printer's paper, in the printer's device
// pixels from the paper's corner, and whether the paper cuts it.
struct PrintPlacement {
    QRectF picture;
    bool cut = false;
};

// A picture of `logical` size printed at `logicalDpi` logical pixels per
// inch: at that size centred on the paper, or, fitted, as large as the
// printable area holds it with its shape kept, centred there.
PrintPlacement placementOf(QSizeF logical, double logicalDpi, const QPrinter& printer, bool fitToPage);

// Prints `scene` as vectors onto `printer`, placed as placementOf says:
// the whole picture on one page, or with pagePerFamily the first family
// alone on page 1 and the second on page 2, over no background and with
// the registration marks on both; of these, the pages of the printer's
// page range when it has one (none at all outside it). False, with the reason in `error`, when
// the printer fails.
bool printScene(const scene::Scene& scene, double logicalDpi, const platform::PrintChoices& choices,
                QPrinter& printer, QString& error);

} // namespace ondula::app
