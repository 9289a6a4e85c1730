#include "picturesizerow.h"

#include "fileformat.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <cmath>
#include <optional>

namespace ondula::platform {

using output::FileFormat;
using output::FormatKind;
using output::PictureSize;
using output::formatFor;
using output::plotterFormatFor;
using output::formatRow;
using output::kLogicalDpi;
using output::kMillimetresPerInch;
using output::picturePixels;
using output::printPixelsWide;

namespace {

// The choices in the order the list shows them.
constexpr PictureSize::Kind kKinds[] = {PictureSize::Kind::Screen, PictureSize::Kind::Double,
                                        PictureSize::Kind::Quadruple, PictureSize::Kind::Width,
                                        PictureSize::Kind::Print};

// Wide enough for a large poster; what a format or the memory cannot hold is
// said when the user confirms.
constexpr int kLargestWidth = 1000000;

// A line box's frame and Qt's own margins inside it, with room for the
// cursor.
constexpr int kBoxMargins = 14;

// A positive finite number as typed, in the C locale's digits.
std::optional<double> positiveNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) && value > 0 ? std::optional(value) : std::nullopt;
}

// A whole number of pixels, 1 or more, as typed.
std::optional<int> positiveWhole(const QString& text)
{
    bool ok = false;
    const int value = QLocale::c().toInt(text.trimmed(), &ok);
    return ok && value > 0 ? std::optional(value) : std::nullopt;
}

QString numberText(double value) { return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest); }

// A box wide enough for `widest` whole, whatever room the dialog has, so
// that no digit of a large size is cut off.
QLineEdit* numberBox(const char* name, const QString& accessibleName, const QString& text, const char* widest,
                     QWidget* parent)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QLatin1String(widest)) + kBoxMargins);
    box->setMaximumWidth(box->minimumWidth());
    return box;
}

} // namespace

PictureSizeRow::PictureSizeRow(const PictureSize& size, QSize area, double screenScale, QWidget* parent)
    : QWidget(parent), area_(area), screenScale_(screenScale), choice_(new QComboBox(this)),
      width_(numberBox("pictureWidth", QStringLiteral("幅"),
                       QString::number(size.width > 0 ? size.width : std::max(1, area.width())), "10000000", this)),
      // Until one is typed, the width the drawing area has at the convention's
      // 96 logical pixels per inch, in whole millimetres.
      printWidth_(numberBox("printWidth", QStringLiteral("印刷の幅"),
                            numberText(size.widthMm > 0
                                           ? size.widthMm
                                           : std::round(area.width() / kLogicalDpi * kMillimetresPerInch)),
                            "100000.0", this)),
      printDpi_(numberBox("printDpi", QStringLiteral("印刷の解像度"), numberText(size.dpi), "10000.0", this)),
      pixels_(new QLabel(this)), note_(new QLabel(QStringLiteral("ベクター形式は大きさによらず同じです"), this))
{
    choice_->setObjectName("pictureSize");
    choice_->addItems({QStringLiteral("画面と同じ"), QStringLiteral("×2"), QStringLiteral("×4"),
                       QStringLiteral("幅を指定"), QStringLiteral("印刷の大きさ")});
    choice_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    choice_->setCurrentIndex(int(std::find(std::begin(kKinds), std::end(kKinds), size.kind) - kKinds));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(choice_);
    layout->addWidget(width_);
    layout->addWidget(new QLabel(QStringLiteral("ピクセル"), this));
    layout->addWidget(printWidth_);
    layout->addWidget(new QLabel(QStringLiteral("mm"), this));
    layout->addWidget(printDpi_);
    layout->addWidget(new QLabel(QStringLiteral("dpi"), this));
    layout->addWidget(pixels_);
    layout->addWidget(note_);
    layout->addStretch(1);
    pixels_->setObjectName("pixelCount");
    note_->setObjectName("vectorNote");
    note_->hide();

    connect(choice_, &QComboBox::currentIndexChanged, this, &PictureSizeRow::showPixels);
    connect(width_, &QLineEdit::textChanged, this, &PictureSizeRow::showPixels);
    connect(printWidth_, &QLineEdit::textChanged, this, &PictureSizeRow::showPixels);
    connect(printDpi_, &QLineEdit::textChanged, this, &PictureSizeRow::showPixels);
    showPixels();
}

PictureSize PictureSizeRow::value() const
{
    return {kKinds[choice_->currentIndex()], positiveWhole(width_->text()).value_or(0),
            positiveNumber(printWidth_->text()).value_or(0), positiveNumber(printDpi_->text()).value_or(0)};
}

// A size that is no size is refused for every file; one too wide to draw
// only for a file of pixels, since a vector or scene file draws none.
QString PictureSizeRow::problem() const
{
    const PictureSize size = value();
    const bool pixels = formatRow(format()).kind == FormatKind::Raster;
    if (size.kind == PictureSize::Kind::Width) {
        if (size.width <= 0)
            return QStringLiteral("幅「%1」は 1 以上の整数（ピクセル）ではありません。").arg(width_->text());
        if (pixels && size.width > kLargestWidth)
            return QStringLiteral("幅 %1 ピクセルは 1 から %2 ピクセルの外です。").arg(size.width).arg(kLargestWidth);
        return {};
    }
    if (size.kind != PictureSize::Kind::Print)
        return {};
    if (size.widthMm <= 0)
        return QStringLiteral("印刷の幅「%1」は正の数（ミリメートル）ではありません。").arg(printWidth_->text());
    if (size.dpi <= 0)
        return QStringLiteral("印刷の解像度「%1」は正の数（dpi）ではありません。").arg(printDpi_->text());
    if (const double wide = printPixelsWide(size.widthMm, size.dpi); pixels && (wide > kLargestWidth || wide < 1))
        return QStringLiteral("%1 mm を %2 dpi で印刷する画像は幅 %3 ピクセルになり、1 から %4 ピクセルの外です。")
            .arg(printWidth_->text().trimmed(), printDpi_->text().trimmed(), QString::number(wide, 'f', 0))
            .arg(kLargestWidth);
    return {};
}

QWidgetList PictureSizeRow::controls() const { return {choice_, width_, printWidth_, printDpi_}; }

void PictureSizeRow::setFileType(FileFormat type)
{
    type_ = type;
    showPixels();
}

void PictureSizeRow::setFileName(const QString& name)
{
    name_ = name;
    showPixels();
}

// A plotter's file no format has (HPGL) is drawn from the scene, as SVG is.
FileFormat PictureSizeRow::format() const
{
    if (QFileInfo(name_).suffix().isEmpty())
        return type_;
    return plotterFormatFor(name_) ? FileFormat::Svg : formatFor(name_);
}

// A vector file has no pixels to count, and says so in their place.
void PictureSizeRow::showPixels()
{
    const PictureSize::Kind kind = value().kind;
    width_->setEnabled(kind == PictureSize::Kind::Width);
    printWidth_->setEnabled(kind == PictureSize::Kind::Print);
    printDpi_->setEnabled(kind == PictureSize::Kind::Print);
    const FormatKind file = formatRow(format()).kind;
    note_->setVisible(file == FormatKind::Vector);
    pixels_->setVisible(file == FormatKind::Raster);
    if (!problem().isEmpty()) {
        pixels_->setText(QStringLiteral("? ピクセル"));
        return;
    }
    const QSize pixels = picturePixels(value(), area_, screenScale_);
    pixels_->setText(QStringLiteral("%1 × %2 ピクセル").arg(pixels.width()).arg(pixels.height()));
}

} // namespace ondula::platform
