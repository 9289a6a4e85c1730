#include "savedialog.h"

#include "fileformat.h"
#include "filelistlocale.h"
#include "picturesizerow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace ondula::platform {

using output::FormatRow;
using output::PictureSize;
using output::formats;

namespace {

// "PNG (*.png)": each format's label and the extension a name typed
// without one gets.
QString filterOf(const FormatRow& format)
{
    return QStringLiteral("%1 (*.%2)").arg(QString::fromUtf8(format.filterLabel), QLatin1String(format.extensions[0]));
}

const QStringList& filters()
{
    static const QStringList list = [] {
        QStringList all;
        for (const FormatRow& format : formats())
            all << filterOf(format);
        return all;
    }();
    return list;
}

// The format of the type chosen; the first for a type that is none.
const FormatRow& formatOf(const QString& filter)
{
    return formats()[std::max<qsizetype>(filters().indexOf(filter), 0)];
}

// The extension of the type chosen, for a name typed without one.
QString suffixOf(const QString& filter) { return QLatin1String(formatOf(filter).extensions[0]); }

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
        setDefaultSuffix(suffixOf(selectedNameFilter()));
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
        const auto setType = [row](const QString& filter) { row->setFileType(formatOf(filter).id); };
        QObject::connect(types, &QComboBox::currentTextChanged, row, setType);
        setType(types->currentText());
    }
    if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) {
        QObject::connect(name, &QLineEdit::textChanged, row, &PictureSizeRow::setFileName);
        row->setFileName(name->text());
    }
    return row;
}

// The layer row's choices, in the order of LayerChoice.
constexpr const char* kLayerTexts[] = {"両方", "曲線1だけ", "曲線2だけ", "別々のファイル"};

struct LayerRows {
    QComboBox* layers;
    QCheckBox* marks;
};

// Adds the families' row and the marks' check box below the size row,
// reached by Alt+L and next after the size row by Tab.
LayerRows addLayerRows(QFileDialog& dialog, QWidget* afterSize, SaveDialog::LayerChoice layers, bool marks)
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
    const int at = grid->rowCount();
    grid->addWidget(label, at, 0);
    grid->addWidget(choice, at, 1, Qt::AlignLeft);
    grid->addWidget(check, at + 1, 1);
    QWidget::setTabOrder(afterSize, choice);
    QWidget::setTabOrder(choice, check);
    return {choice, check};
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
    dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
    if (!fileName_.isEmpty())
        dialog.selectFile(fileName_);
    const PictureSizeRow* sizeRow = addSizeRow(dialog, size_, area_, screenScale_);
    dialog.sizeRow = sizeRow;
    const LayerRows layerRows = addLayerRows(dialog, sizeRow->controls().constLast(), layers_, marks_);

    if (runner_(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = dialog.selectedFiles().constFirst();
    filterIndex_ = static_cast<int>(filters().indexOf(dialog.selectedNameFilter())) + 1;
    size_ = sizeRow->value();
    layers_ = static_cast<LayerChoice>(layerRows.layers->currentIndex());
    marks_ = layerRows.marks->isChecked();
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

void SaveDialog::setRunner(Runner runner) { runner_ = std::move(runner); }

} // namespace ondula::platform
