#include "savedialog.h"

#include "fileformat.h"
#include "filelistlocale.h"
#include "picturesizerow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>

#include <algorithm>
#include <vector>
#include <utility>

namespace ondula::platform {

using output::FileFormat;
using output::FormatRow;
using output::PlotterRow;
using output::PictureSize;
using output::formatFor;
using output::formats;
using output::plotterFormatFor;
using output::plotterFormats;

namespace {

// One type the dialog offers: its filter, "PNG (*.png)", with the
// extension a name typed without one gets.
struct FileType {
    QString filter;
    QLatin1String suffix;
    FileFormat format; // as the size row takes it
    bool plotter;      // a file a pen plotter takes
    bool plotterOnly;  // and no other program
};

// Every format's type, then those of the plotters' files that no format
// has (HPGL), which only the plotter choice writes and which, like SVG, are
// drawn from the scene.
const std::vector<FileType>& fileTypes()
{
    static const std::vector<FileType> types = [] {
        std::vector<FileType> all;
        for (const FormatRow& format : formats()) {
            const QLatin1String suffix(format.extensions[0]);
            all.push_back({QStringLiteral("%1 (*.%2)").arg(QString::fromUtf8(format.filterLabel), suffix), suffix,
                           format.id, plotterFormatFor(QStringLiteral("a.") + suffix) != nullptr, false});
        }
        for (const PlotterRow& plotter : plotterFormats()) {
            if (formatFor(QStringLiteral("a.") + QLatin1String(plotter.extensions[0])) != FileFormat::Png)
                continue;
            QStringList patterns;
            for (const char* extension : plotter.extensions)
                if (extension)
                    patterns << QStringLiteral("*.") + QLatin1String(extension);
            all.push_back({QStringLiteral("%1 (%2)").arg(QLatin1String(plotter.name), patterns.join(u' ')),
                           QLatin1String(plotter.extensions[0]), FileFormat::Svg, true, true});
        }
        return all;
    }();
    return types;
}

const QStringList& filters()
{
    static const QStringList list = [] {
        QStringList all;
        for (const FileType& type : fileTypes())
            all << type.filter;
        return all;
    }();
    return list;
}

// The type of a filter; the first for one that is none.
const FileType& typeOf(const QString& filter)
{
    return fileTypes()[std::size_t(std::max<qsizetype>(filters().indexOf(filter), 0))];
}

// Qt's dialog appends one default suffix, whatever type is selected; this
// one appends the selected type's, set as the dialog is confirmed. A size
// typed so that it does not read is said, and the dialog stays open for it
// to be put right.
class TypedSaveDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    const PictureSizeRow* sizeRow = nullptr;

    void accept() override
    {
        if (const QString problem = sizeRow ? sizeRow->problem() : QString(); !problem.isEmpty()) {
            QMessageBox::warning(this, QStringLiteral("画像の保存"), problem);
            return;
        }
        setDefaultSuffix(typeOf(selectedNameFilter()).suffix);
        QFileDialog::accept();
    }
};

// Adds the size row below the type row of Qt's own dialog: label on the
// left with the others, the choice under the type list, reached by Alt+Z and
// next after the type list by Tab.
PictureSizeRow* addSizeRow(QFileDialog& dialog, const PictureSize& size, QSize area, double screenScale)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    auto* row = new PictureSizeRow(size, area, screenScale, &dialog);
    auto* label = new QLabel(QStringLiteral("大きさ(&Z):"), &dialog);
    const QWidgetList controls = row->controls();
    label->setBuddy(controls.first());
    const int at = grid->rowCount();
    grid->addWidget(label, at, 0);
    grid->addWidget(row, at, 1);
    if (auto* types = dialog.findChild<QComboBox*>("fileTypeCombo")) {
        QWidget* afterRow = types->nextInFocusChain();
        QWidget* before = types;
        for (QWidget* control : controls)
            QWidget::setTabOrder(std::exchange(before, control), control);
        QWidget::setTabOrder(before, afterRow);
        const auto setType = [row](const QString& filter) { row->setFileType(typeOf(filter).format); };
        QObject::connect(types, &QComboBox::currentTextChanged, row, setType);
        setType(types->currentText());
    }
    if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) {
        QObject::connect(name, &QLineEdit::textChanged, row, &PictureSizeRow::setFileName);
        row->setFileName(name->text());
    }
    return row;
}

// The pen widths the box takes, millimetres; whether the pattern can be
// drawn with one is the writer's to say.
constexpr double kLeastPenMm = 0.01, kWidestPenMm = 10;

// The layer row's choices, in the order of LayerChoice.
constexpr const char* kLayerTexts[] = {"両方", "曲線1だけ", "曲線2だけ", "別々のファイル", "プロッタ向け"};

struct LayerRows {
    QComboBox* layers;
    QCheckBox* marks;
    QDoubleSpinBox* pen;
};

// Adds the families' row, the marks' check box and the pen's width below
// the size row, reached by Alt+L and Alt+P and next after the size row by
// Tab. The pen's width applies to the plotter's file alone; choosing that
// file picks a type a plotter takes, choosing HPGL, which only a plotter
// takes, picks that file, and leaving it leaves HPGL for the first type.
LayerRows addLayerRows(QFileDialog& dialog, QWidget* afterSize, SaveDialog::LayerChoice layers, bool marks,
                       double penMm)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    auto* choice = new QComboBox(&dialog);
    choice->setObjectName(QStringLiteral("layerChoice"));
    for (const char* text : kLayerTexts)
        choice->addItem(QString::fromUtf8(text));
    choice->setCurrentIndex(static_cast<int>(layers));
    auto* label = new QLabel(QStringLiteral("曲線(&L):"), &dialog);
    label->setBuddy(choice);
    auto* check = new QCheckBox(QStringLiteral("トンボ"), &dialog);
    check->setObjectName(QStringLiteral("marksCheck"));
    check->setChecked(marks);
    auto* pen = new QDoubleSpinBox(&dialog);
    pen->setObjectName(QStringLiteral("penWidth"));
    pen->setRange(kLeastPenMm, kWidestPenMm);
    pen->setDecimals(2);
    pen->setSingleStep(0.05);
    pen->setSuffix(QStringLiteral(" mm"));
    pen->setValue(penMm);
    auto* penLabel = new QLabel(QStringLiteral("ペン幅(&P):"), &dialog);
    penLabel->setBuddy(pen);
    const int at = grid->rowCount();
    grid->addWidget(label, at, 0);
    grid->addWidget(choice, at, 1, Qt::AlignLeft);
    grid->addWidget(check, at + 1, 1);
    grid->addWidget(penLabel, at + 2, 0);
    grid->addWidget(pen, at + 2, 1, Qt::AlignLeft);
    QWidget::setTabOrder(afterSize, choice);
    QWidget::setTabOrder(choice, check);
    QWidget::setTabOrder(check, pen);

    const auto plotterChosen = [choice] { return choice->currentIndex() == int(SaveDialog::LayerChoice::Plotter); };
    const auto showPen = [=] {
        pen->setEnabled(plotterChosen());
        penLabel->setEnabled(plotterChosen());
    };
    QObject::connect(choice, &QComboBox::currentIndexChanged, pen, [=, &dialog] {
        showPen();
        const FileType& type = typeOf(dialog.selectedNameFilter());
        if (plotterChosen() && !type.plotter)
            dialog.selectNameFilter(filters().value(int(FileFormat::Svg)));
        else if (!plotterChosen() && type.plotterOnly)
            dialog.selectNameFilter(filters().constFirst());
    });
    if (auto* types = dialog.findChild<QComboBox*>("fileTypeCombo"))
        QObject::connect(types, &QComboBox::currentTextChanged, choice, [=](const QString& filter) {
            if (typeOf(filter).plotterOnly)
                choice->setCurrentIndex(int(SaveDialog::LayerChoice::Plotter));
        });
    showPen();
    return {choice, check, pen};
}

} // namespace

SaveDialog::SaveDialog() : runner_([](QFileDialog& dialog) { return dialog.exec(); }) {}

bool SaveDialog::Execute(QWidget* parent)
{
    TypedSaveDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters());
    // Qt's own dialog looks and behaves the same on every desktop.
    dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
    listFilesInProgramLocale(dialog);
    dialog.setSizeGripEnabled(true);
    // The type first: choosing a type rewrites the extension of a name
    // already in the box, and the name is to come back exactly.
    dialog.selectNameFilter(filters().value(filterIndex_ - 1));
    dialog.setDefaultSuffix(typeOf(dialog.selectedNameFilter()).suffix);
    if (!fileName_.isEmpty())
        dialog.selectFile(fileName_);
    const PictureSizeRow* sizeRow = addSizeRow(dialog, size_, area_, screenScale_);
    dialog.sizeRow = sizeRow;
    const LayerRows layerRows = addLayerRows(dialog, sizeRow->controls().constLast(), layers_, marks_, penMm_);

    if (runner_(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = dialog.selectedFiles().constFirst();
    filterIndex_ = static_cast<int>(filters().indexOf(dialog.selectedNameFilter())) + 1;
    size_ = sizeRow->value();
    layers_ = static_cast<LayerChoice>(layerRows.layers->currentIndex());
    marks_ = layerRows.marks->isChecked();
    penMm_ = layerRows.pen->value();
    return true;
}

QString SaveDialog::FileName() const { return fileName_; }

int SaveDialog::FilterIndex() const { return filterIndex_; }

PictureSize SaveDialog::Size() const { return size_; }

void SaveDialog::setAreaSize(QSize area, double screenScale)
{
    area_ = area;
    screenScale_ = screenScale;
}

SaveDialog::LayerChoice SaveDialog::Layers() const { return layers_; }

bool SaveDialog::Marks() const { return marks_; }

double SaveDialog::PenMm() const { return penMm_; }

void SaveDialog::setRunner(Runner runner) { runner_ = std::move(runner); }

} // namespace ondula::platform
