#pragma once

#include <QDialog>

class QTextBrowser;

namespace ondula::platform {

// A window beside its parent that shows one page of help, written in Markdown.
// It does not block the parent: the user reads it while working.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    HelpWindow(const QString& title, const QString& markdown, QWidget* parent);

    QString text() const;

private:
    QTextBrowser* page_;
};

} // namespace ondula::platform
