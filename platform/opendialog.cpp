#include "opendialog.h"

#include "fileformat.h"
#include "filelistlocale.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <utility>

namespace ondula::platform {

using output::FormatRow;
using output::formats;

namespace {

// "*.png *.gif …": every file that may hold a scene.
QString sceneFilePatterns()
{
    QStringList patterns;
    for (const FormatRow& format : formats())
        if (format.carriesScene())
            for (const QString& extension : format.dottedExtensions())
                patterns << u'*' + extension;
    return patterns.join(u' ');
}

// The folders to offer again, most recent first: the folder last confirmed
// in, then the recent files' folders. Qt's history list takes them oldest
// first and shows the last first.
QStringList historyOf(const QStringList& files, const QString& folder)
{
    QStringList folders;
    if (!folder.isEmpty())
        folders << folder;
    for (const QString& file : files)
        folders << QFileInfo(file).absolutePath();
    folders.removeDuplicates();
    std::reverse(folders.begin(), folders.end());
    return folders;
}

// Adds the row of recent files below the type row of Qt's own dialog, label
// on the left with the others, reached by Alt+R and next after the type list
// by Tab. Choosing a file selects it, as a click on it in the list would.
void addRecentRow(QFileDialog& dialog, const QStringList& files)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    auto* choice = new QComboBox(&dialog);
    choice->setObjectName(QStringLiteral("recentFilesCombo"));
    choice->setPlaceholderText(QStringLiteral("最近開いたファイルから選ぶ"));
    for (const QString& file : files)
        choice->addItem(QDir::toNativeSeparators(file), file);
    choice->setCurrentIndex(-1);
    auto* label = new QLabel(QStringLiteral("最近のファイル(&R):"), &dialog);
    label->setBuddy(choice);
    const int at = grid->rowCount();
    grid->addWidget(label, at, 0);
    grid->addWidget(choice, at, 1);
    if (auto* types = dialog.findChild<QComboBox*>("fileTypeCombo")) {
        QWidget* afterRow = types->nextInFocusChain();
        QWidget::setTabOrder(types, choice);
        QWidget::setTabOrder(choice, afterRow);
    }
    QObject::connect(choice, &QComboBox::activated, &dialog,
                     [&dialog, choice](int row) { dialog.selectFile(choice->itemData(row).toString()); });
}

} // namespace

OpenDialog::OpenDialog() : runner_([](QFileDialog& dialog) { return dialog.exec(); }) {}

QString OpenDialog::Execute(QWidget* parent)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("シーンと画像 (%1)").arg(sceneFilePatterns()), QStringLiteral("すべてのファイル (*)")});
    // The same dialog as for saving.
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    listFilesInProgramLocale(dialog);
    const QString folder = recent_.folder();
    const QStringList files = recent_.files();
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.setHistory(historyOf(files, folder));
    if (!files.isEmpty())
        addRecentRow(dialog, files);
    if (runner_(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString fileName = dialog.selectedFiles().constFirst();
    recent_.setFolder(QFileInfo(fileName).absolutePath());
    return fileName;
}

void OpenDialog::addRecentFile(const QString& fileName) { recent_.addFile(fileName); }

void OpenDialog::setRunner(Runner runner) { runner_ = std::move(runner); }

} // namespace ondula::platform
