#include "picturesizerow.h"

#include "fileformat.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>

#include <cmath>
#include <optional>

namespace ondula::platform {

using output::FileFormat;
using output::FormatKind;
using output::PictureSize;
using output::formatFor;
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

// A positive finite number as typed, in the C locale's digits.
std::optional<double> positiveNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) && value > 0 ? std::optional(value) : std::nullopt;
}

QString numberText(double value) { return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest); }

QLineEdit* numberBox(const char* name, const QString& accessibleName, double value, QWidget* parent)
{
    auto* box = new QLineEdit(numberText(value), parent);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000.00")) + 12);
    return box;
}

} // namespace

PictureSizeRow::PictureSizeRow(const PictureSize& size, QSize area, double screenScale, QWidget* parent)
    : QWidget(parent), area_(area), screenScale_(screenScale), choice_(new QComboBox(this)),
      width_(new QSpinBox(this)),
      // Until one is typed, the width the drawing area has at the convention's
      // 96 logical pixels per inch, in whole millimetres.
      printWidth_(numberBox("printWidth", QStringLiteral("印刷の幅"),
                            size.widthMm > 0 ? size.widthMm
                                             : std::round(area.width() / kLogicalDpi * kMillimetresPerInch),
                            this)),
      printDpi_(numberBox("printDpi", QStringLiteral("印刷の解像度"), size.dpi, this)), pixels_(new QLabel(this)),
      note_(new QLabel(QStringLiteral("ベクター形式は大きさによらず同じです"), this))
{
    choice_->setObjectName("pictureSize");
    choice_->addItems({QStringLiteral("画面と同じ"), QStringLiteral("×2"), QStringLiteral("×4"),
                       QStringLiteral("幅を指定"), QStringLiteral("印刷の大きさ")});
    choice_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    choice_->setCurrentIndex(int(std::find(std::begin(kKinds), std::end(kKinds), size.kind) - kKinds));
    width_->setObjectName("pictureWidth");
    width_->setRange(1, kLargestWidth);
    width_->setSuffix(QStringLiteral(" ピクセル"));
    width_->setValue(size.width > 0 ? size.width : std::max(1, area.width()));
    width_->setAccessibleName(QStringLiteral("幅"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(choice_);
    layout->addWidget(width_);
    layout->addWidget(printWidth_);
    layout->addWidget(new QLabel(QStringLiteral("mm"), this));
    layout->addWidget(printDpi_);
    layout->addWidget(new QLabel(QStringLiteral("dpi"), this));
    layout->addWidget(pixels_);
    layout->addWidget(note_, 1);
    note_->setObjectName("vectorNote");
    note_->hide();

    connect(choice_, &QComboBox::currentIndexChanged, this, &PictureSizeRow::showPixels);
    connect(width_, &QSpinBox::valueChanged, this, &PictureSizeRow::showPixels);
    connect(printWidth_, &QLineEdit::textChanged, this, &PictureSizeRow::showPixels);
    connect(printDpi_, &QLineEdit::textChanged, this, &PictureSizeRow::showPixels);
    showPixels();
}

PictureSize PictureSizeRow::value() const
{
    return {kKinds[choice_->currentIndex()], width_->value(), positiveNumber(printWidth_->text()).value_or(0),
            positiveNumber(printDpi_->text()).value_or(0)};
}

QString PictureSizeRow::problem() const
{
    const PictureSize size = value();
    if (size.kind != PictureSize::Kind::Print)
        return {};
    if (size.widthMm <= 0)
        return QStringLiteral("印刷の幅「%1」は正の数（ミリメートル）ではありません。").arg(printWidth_->text());
    if (size.dpi <= 0)
        return QStringLiteral("印刷の解像度「%1」は正の数（dpi）ではありません。").arg(printDpi_->text());
    if (const double pixels = printPixelsWide(size.widthMm, size.dpi); pixels > kLargestWidth || pixels < 1)
        return QStringLiteral("%1 mm を %2 dpi で印刷する画像は幅 %3 ピクセルになり、1 から %4 ピクセルの外です。")
            .arg(printWidth_->text().trimmed(), printDpi_->text().trimmed(), QString::number(pixels, 'f', 0))
            .arg(kLargestWidth);
    return {};
}

QWidgetList PictureSizeRow::controls() const { return {choice_, width_, printWidth_, printDpi_}; }

void PictureSizeRow::setFileType(FileFormat type)
{
    type_ = type;
    showNote();
}

void PictureSizeRow::setFileName(const QString& name)
{
    name_ = name;
    showNote();
}

void PictureSizeRow::showNote()
{
    const FileFormat format = QFileInfo(name_).suffix().isEmpty() ? type_ : formatFor(name_);
    note_->setVisible(formatRow(format).kind == FormatKind::Vector);
}
void PictureSizeRow::showPixels()
{
    const PictureSize::Kind kind = value().kind;
    width_->setEnabled(kind == PictureSize::Kind::Width);
    printWidth_->setEnabled(kind == PictureSize::Kind::Print);
    printDpi_->setEnabled(kind == PictureSize::Kind::Print);
    if (!problem().isEmpty()) {
        pixels_->setText(QStringLiteral("? ピクセル"));
        return;
    }
    const QSize pixels = picturePixels(value(), area_, screenScale_);
    pixels_->setText(QStringLiteral("%1 × %2 ピクセル").arg(pixels.width()).arg(pixels.height()));
}

} // namespace ondula::platform
