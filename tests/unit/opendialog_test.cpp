#include "opendialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

using namespace ondula::platform;

void PrintTo(const QString& text, std::ostream* os);

namespace {

// Every file that may carry a scene, and no BMP, which has no place for one.
TEST(OpenDialog, OffersTheFilesThatCarryAScene)
{
    OpenDialog openDialog;
    QStringList filters;
    openDialog.setRunner([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        filters = dialog.nameFilters();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(openDialog.Execute(nullptr).isEmpty());
    EXPECT_EQ(filters, QStringList({"シーンと画像 (*.png *.gif *.jpg *.jpeg *.tif *.tiff *.webp *.svg *.pdf *.eps *.ondula)",
                                    "すべてのファイル (*)"}));
}

QString touch(const QDir& dir, const QString& name)
{
    dir.mkpath(QFileInfo(dir.filePath(name)).absolutePath());
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return file.fileName();
}

// The next dialog, even in the next run, starts in the folder last confirmed
// in, lists the folders of what was opened in its history and offers the
// files themselves in a row of their own.
TEST(OpenDialog, ShowsWhatWasOpenedBeforeInTheNextDialog)
{
    const QTemporaryDir scratch;
    const QDir dir(scratch.path());
    const QString x = touch(dir, "a/x.ondula");
    const QString y = touch(dir, "b/y.png");
    const QString z = touch(dir, "b/z.png");
    {
        OpenDialog first;
        first.setRunner([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.findChild<QComboBox*>("recentFilesCombo"), nullptr);
            dialog.selectFile(x);
            static_cast<QDialog&>(dialog).accept();
            return dialog.result();
        });
        ASSERT_EQ(first.Execute(nullptr), x);
        // What the program opened, through this dialog or dropped.
        for (const QString& file : {x, y, z})
            first.addRecentFile(file);
    }
    OpenDialog second;
    QStringList shown;
    second.setRunner([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().path(), dir.filePath("a"));
        EXPECT_EQ(dialog.history(), QStringList({dir.filePath("b"), dir.filePath("a")}));
        auto* recent = dialog.findChild<QComboBox*>("recentFilesCombo");
        if (!recent)
            return int(QDialog::Rejected);
        for (int row = 0; row < recent->count(); ++row)
            shown << recent->itemText(row);
        EXPECT_EQ(recent->currentIndex(), -1);
        QTest::keyClick(recent, Qt::Key_Down);
        QTest::keyClick(recent, Qt::Key_Down);
        static_cast<QDialog&>(dialog).accept();
        return dialog.result();
    });
    EXPECT_EQ(second.Execute(nullptr), y);
    EXPECT_EQ(shown, QStringList({z, y, x}));
}

} // namespace
