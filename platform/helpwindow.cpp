/*
 * Shows a Markdown page in a margin-free text browser inside a non-modal dialog, at a default size
 * of 600 by 640.
 */
#include "helpwindow.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace ondula::platform {

HelpWindow::HelpWindow(const QString& title, const QString& markdown, QWidget* parent)
    : QDialog(parent), page_(new QTextBrowser(this))
{
    setWindowTitle(title);
    setModal(false);
    page_->setMarkdown(markdown);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    resize(600, 640);
}

// The rendered page's text with its Markdown markup removed.
QString HelpWindow::text() const { return page_->toPlainText(); }

} // namespace ondula::platform
