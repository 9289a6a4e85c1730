#include "picturesizerow.h"

#include "fileformat.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace ondula::platform {

using output::FileFormat;
using output::FormatKind;
using output::PictureSize;
using output::formatFor;
using output::formatRow;
using output::picturePixels;

namespace {

// The choices in the order the list shows them.
constexpr PictureSize::Kind kKinds[] = {PictureSize::Kind::Screen, PictureSize::Kind::Double,
                                        PictureSize::Kind::Quadruple, PictureSize::Kind::Width};

// Wide enough for a large poster; what a format or the memory cannot hold is
// said when the user confirms.
constexpr int kLargestWidth = 1000000;

} // namespace

PictureSizeRow::PictureSizeRow(const PictureSize& size, QSize area, QWidget* parent)
    : QWidget(parent), area_(area), choice_(new QComboBox(this)), width_(new QSpinBox(this)),
      pixels_(new QLabel(this)), note_(new QLabel(QStringLiteral("ベクター形式は大きさによらず同じです"), this))
{
    choice_->setObjectName("pictureSize");
    choice_->addItems({QStringLiteral("画面と同じ"), QStringLiteral("×2"), QStringLiteral("×4"),
                       QStringLiteral("幅を指定")});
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
    layout->addWidget(pixels_);
    layout->addWidget(note_, 1);
    note_->setObjectName("vectorNote");
    note_->hide();

    connect(choice_, &QComboBox::currentIndexChanged, this, &PictureSizeRow::showPixels);
    connect(width_, &QSpinBox::valueChanged, this, &PictureSizeRow::showPixels);
    showPixels();
}

PictureSize PictureSizeRow::value() const
{
    return {kKinds[choice_->currentIndex()], width_->value()};
}

QWidget* PictureSizeRow::first() const { return choice_; }

QWidget* PictureSizeRow::last() const { return width_; }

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
    width_->setEnabled(value().kind == PictureSize::Kind::Width);
    const QSize pixels = picturePixels(value(), area_);
    pixels_->setText(QStringLiteral("%1 × %2 ピクセル").arg(pixels.width()).arg(pixels.height()));
}

} // namespace ondula::platform
