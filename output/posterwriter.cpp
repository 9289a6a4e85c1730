#include "posterwriter.h"

#include "bandencoders.h"
#include "fileformat.h"
#include "picturewriter.h"
#include "resolution.h"
#include "savestream.h"
#include "scenewriter.h"
#include "sheet.h"
#include "straightcolours.h"
#include "systemreason.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <new>

namespace ondula::output {

using scene::writeScene;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("PosterWriter", text); }

// About this many bytes of pixels are drawn at a time: few enough bands that
// setting up each costs little, small enough that memory stays modest.
constexpr qint64 kBandBytes = qint64(32) << 20;

// The bands of the picture, premultiplied as drawn, one after the other.
class Bands final : public BandSource {
public:
    Bands(QSize size, const BandPainter& paint) : size_(size), paint_(paint)
    {
        rows_ = static_cast<int>(std::clamp<qint64>(kBandBytes / (qint64(size.width()) * 4), 1, size.height()));
    }

    // The next band, or a null image after the last or when the painter
    // stops.
    const QImage* next() override
    {
        if (top_ >= size_.height() || stopped_)
            return nullptr;
        const int rows = std::min(rows_, size_.height() - top_);
        if (band_.height() != rows)
            band_ = QImage(size_.width(), rows, QImage::Format_ARGB32_Premultiplied);
        if (band_.isNull())
            throw std::bad_alloc();
        stopped_ = !paint_(band_, top_);
        if (stopped_)
            return nullptr;
        top_ += rows;
        return &band_;
    }

    bool stopped() const override { return stopped_; }

private:
    QSize size_;
    const BandPainter& paint_;
    int rows_;
    int top_ = 0;
    bool stopped_ = false;
    QImage band_;
};

// The format's row names the encoder that takes the bands.
bool writeBands(QSize size, Bands& bands, const Picture& picture, FileFormat format, SaveStream& file, QString& fault)
{
    const FormatRow& row = formatRow(format);
    if (!row.bandEncoder) {
        fault = tr("%1 は帯ごとには書けません").arg(QString::fromUtf8(row.name));
        return false;
    }
    const render::PatternSettings pattern = sheetOf(picture, row.alpha).pattern;
    const StraightColours colours = patternColours(pattern);
    // A translucent background, or none (a family alone), shows through
    // between the members.
    const BandedFile banded{file.device(), size, writeScene(picture.scene),
                            rasterPixelsPerInch(picture.logicalDpi, size.width(), picture.scene.width), colours,
                            qAlpha(pattern.background) == 255};
    return row.bandEncoder(banded, bands, fault);
}

} // namespace

bool drawnInBands(FileFormat format, QSize pixels)
{
    return formatRow(format).bands && qint64(pixels.width()) * pixels.height() * 4 > kWholePictureBytes;
}

WriteResult writePoster(QSize size, const BandPainter& paint, const Picture& picture, const QString& fileName,
                        const std::function<bool()>& mayStore)
{
    return writePoster(size, paint, picture, fileName, formatFor(fileName), mayStore);
}

WriteResult writePoster(QSize size, const BandPainter& paint, const Picture& picture, const QString& fileName,
                        FileFormat format, const std::function<bool()>& mayStore)
{
    QString fault;
    if (size.isEmpty()) {
        fault = tr("画像が空です（幅か高さがありません）");
    } else {
        try {
            SaveStream file(fileName);
            Bands bands(size, paint);
            if (!file.open()) {
                fault = file.fault();
            } else if (writeBands(size, bands, picture, format, file, fault)) {
                if (mayStore && !mayStore())
                    return {false, {}};
                if (file.commit())
                    return {true, {}};
            }
            if (bands.stopped())
                return {false, {}};
            // The file's own fault (a full disk, a folder gone) says more
            // than the encoder's.
            if (fault.isEmpty() || file.failed())
                fault = file.fault();
        } catch (const std::bad_alloc&) {
            fault = tr("画像を描くためのメモリが足りません");
        } catch (const std::exception& e) {
            fault = exceptionReason(e);
        }
    }
    return {false, saveFailure(fileName, fault)};
}

} // namespace ondula::output
