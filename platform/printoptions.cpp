/*
 * Builds the print dialog's options page and reads it back: the constructor sets one check box per
 * PrintChoices field from the choices given, and value() returns the boxes' current states as a
 * new PrintChoices.
 */
#include "printoptions.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace ondula::platform {

PrintOptions::PrintOptions(const PrintChoices& choices, QWidget* parent)
    : QWidget(parent), fitToPage_(new QCheckBox(QStringLiteral("用紙に合わせる"), this)),
      pagePerFamily_(new QCheckBox(QStringLiteral("曲線ごとに1ページ"), this))
{
    // The dialog names its page after the widget's title.
    setWindowTitle(QStringLiteral("模様"));
    fitToPage_->setObjectName(QStringLiteral("fitToPage"));
    pagePerFamily_->setObjectName(QStringLiteral("pagePerFamily"));
    fitToPage_->setChecked(choices.fitToPage);
    pagePerFamily_->setChecked(choices.pagePerFamily);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fitToPage_);
    layout->addWidget(pagePerFamily_);
    layout->addStretch();
}

// Braced in field order, fitToPage then pagePerFamily; reordering the struct's fields would swap
// the two answers.
PrintChoices PrintOptions::value() const { return {fitToPage_->isChecked(), pagePerFamily_->isChecked()}; }

} // namespace ondula::platform
