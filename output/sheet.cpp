/*
 * Builds the Sheet, its pattern and paper, that one file of a picture shows, and draws it band by
 * band. sheetOf takes the pattern from the picture's scene and layer through patternOf, passing
 * whether the format lacks alpha, and the paper from the picture's dpi, marks and pen. sheetFor
 * finds that alpha flag from the file name's format. drawSheetBand paints the pattern and then the
 * marks into the same band, and layerFileName names each layer's file.
 */
#include "sheet.h"

#include "fileformat.h"
#include "marks.h"
#include "penpaths.h"
#include "picture.h"
#include "resolution.h"
#include "scenepattern.h"

#include <QFileInfo>
#include <QImage>
#include <QString>

namespace ondula::output {

using render::Canvas;
using render::Layer;

Sheet sheetOf(const Picture& picture, bool alpha)
{
    render::PatternSettings pattern = scene::patternOf(picture.scene, picture.layer, !alpha);
    // The fringe line comes from the picture, not the scene, so it replaces whatever patternOf
    // set.
    pattern.fringeLine = picture.fringeLine;
    return {pattern, {picture.logicalDpi, picture.marks, picture.penMm}};
}

Sheet sheetFor(const Picture& picture, const QString& fileName)
{
    return sheetOf(picture, formatRow(formatFor(fileName)).alpha);
}

QString penOmissionsOf(const Picture& picture)
{
    // A pen width of zero means no plotter file, so there is nothing to report.
    if (picture.penMm == 0)
        return {};
    const Sheet sheet = sheetOf(picture, true);
    return penOmissions(sheet.pattern, sheet.paper);
}

void drawSheetBand(render::BandPool& pool, const Sheet& sheet, double scale, QImage& band, int top)
{
    render::drawBand(pool, sheet.pattern, scale, band, top);
    if (sheet.paper.marks)
        render::renderPicture(
            band, pool,
            [&sheet](Canvas& canvas) {
                // The map gives the marks the same scale and top row as drawBand used, so they
                // land on the same pixels as the pattern.
                render::drawRegistrationMarks(canvas, sheet.pattern.width, sheet.pattern.height,
                                              sheet.paper.pixelsPerMm());
            },
            {.map = {scale, static_cast<double>(top)}});
}

QString layerFileName(const QString& fileName, Layer layer)
{
    const QString number = layer == Layer::Second ? QStringLiteral("-2") : QStringLiteral("-1");
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.isEmpty())
        return fileName + number;
    // "frame-%03d.png" with Layer::Second gives "frame-%03d-2.png"; QFileInfo takes only the last
    // suffix, so "a.tar.gz" with the first layer gives "a.tar-1.gz".
    return fileName.chopped(suffix.size() + 1) + number + u'.' + suffix;
}

} // namespace ondula::output
