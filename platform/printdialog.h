#pragma once

#include "printoptions.h"

#include <QString>

#include <functional>
#include <memory>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace ondula::platform {

// Qt's print dialog with an options page of our own (printoptions.h). It
// keeps its printer, and with it the user's printer, paper and other
// settings, and the last confirmed choices for as long as it lives; a
// cancel changes no choice.
class PrintDialog {
public:
    // Shows the configured dialog and returns its QDialog::DialogCode; the
    // default one runs it modally. Tests replace it to answer without a window.
    using Runner = std::function<int(QPrintDialog&)>;
    // What the user answers when the picture is larger than the paper: fit
    // it to the paper, print it cut at the paper's edges, or print nothing.
    enum class Oversize { Fit, Cut, Cancel };
    // Asks that question, `text` saying what is cut.
    using Question = std::function<Oversize(QWidget* parent, const QString& text)>;

    PrintDialog();
    ~PrintDialog();

    // True when the user confirmed printing.
    bool Execute(QWidget* parent);
    // The last confirmed choices; none until the first confirmation.
    PrintChoices Choices() const;
    // What to print on, as the dialog last left it.
    QPrinter& printer();
    // Tells the user that the paper cuts the picture about to print, and
    // asks whether to fit it, print it so or cancel.
    Oversize AskOversize(QWidget* parent, const QString& text) const;

    void setRunner(Runner runner);
    void setQuestion(Question question);

private:
    std::unique_ptr<QPrinter> printer_;
    PrintChoices choices_;
    Runner runner_;
    Question question_;
};

} // namespace ondula::platform
