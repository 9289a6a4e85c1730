#include "printdialog.h"

#include <QDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <utility>

namespace ondula::platform {

namespace {

// Fitting first, as what the user most likely wants.
PrintDialog::Oversize askOversize(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, parent ? parent->windowTitle() : QString(), text, QMessageBox::NoButton,
                    parent);
    QPushButton* fit = box.addButton(QStringLiteral("用紙に合わせて印刷"), QMessageBox::AcceptRole);
    QPushButton* cut = box.addButton(QStringLiteral("このまま印刷"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(fit);
    box.exec();
    return box.clickedButton() == fit ? PrintDialog::Oversize::Fit
           : box.clickedButton() == cut ? PrintDialog::Oversize::Cut
                                        : PrintDialog::Oversize::Cancel;
}

} // namespace

PrintDialog::PrintDialog()
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      runner_([](QPrintDialog& dialog) { return dialog.exec(); }),
      question_(askOversize)
{
    // Names the file when the user prints to one.
    printer_->setDocName(QStringLiteral("ondula"));
}

PrintDialog::~PrintDialog() = default;

bool PrintDialog::Execute(QWidget* parent)
{
    QPrintDialog dialog(printer_.get(), parent);
    // Every page is the whole picture or one family of it: there is no
    // selection or current page to print, and at most two pages.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(1, 2);
    auto* options = new PrintOptions(choices_, &dialog);
    dialog.setOptionTabs({options});
    if (runner_(dialog) != QDialog::Accepted)
        return false;
    choices_ = options->value();
    return true;
}

PrintChoices PrintDialog::Choices() const { return choices_; }

QPrinter& PrintDialog::printer() { return *printer_; }

PrintDialog::Oversize PrintDialog::AskOversize(QWidget* parent, const QString& text) const
{
    return question_(parent, text);
}

void PrintDialog::setRunner(Runner runner) { runner_ = std::move(runner); }

void PrintDialog::setQuestion(Question question) { question_ = std::move(question); }

} // namespace ondula::platform
