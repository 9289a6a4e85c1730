#include "savedialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Lets GoogleTest show paths as text.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const QStringList kTypes{"PNG (*.png)", "BMP (*.bmp)", "GIF (*.gif)", "JPG (*.jpg)", "TIF (*.tif)"};

// What the dialog offered when it opened.
struct Proposal {
    QString file; // the folder alone when no name is proposed
    QString type;
};

// Answers the dialog as a user would: notes what it proposes, picks `type`,
// types `file`, then confirms or cancels.
SaveDialog::Runner answer(const QString& file, const QString& type, bool confirm, Proposal& seen)
{
    return [=, &seen](QFileDialog& dialog) {
        seen = {dialog.selectedFiles().value(0), dialog.selectedNameFilter()};
        dialog.selectNameFilter(type);
        dialog.selectFile(file);
        if (confirm)
            static_cast<QDialog&>(dialog).accept(); // QFileDialog's own checks run
        else
            dialog.reject();
        return dialog.result();
    };
}

TEST(SaveDialog, OpensAsSaveDialogForTheFiveTypes)
{
    SaveDialog saveDialog;
    bool ran = false;
    saveDialog.setRunner([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters(), kTypes);
        EXPECT_EQ(dialog.defaultSuffix(), "png");
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(dialog.isSizeGripEnabled());
        ran = true;
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(saveDialog.Execute(nullptr));
    EXPECT_TRUE(ran);
}

TEST(SaveDialog, ProposesNothingUntilConfirmedAndCancelChangesNothing)
{
    QTemporaryDir dir;
    SaveDialog saveDialog;
    Proposal seen;

    saveDialog.setRunner(answer(dir.filePath("typed.gif"), kTypes[2], false, seen));
    EXPECT_FALSE(saveDialog.Execute(nullptr));
    EXPECT_TRUE(QFileInfo(seen.file).isDir()) << seen.file.toStdString();
    EXPECT_EQ(seen.type, kTypes[0]);
    EXPECT_EQ(saveDialog.FileName(), "");
    EXPECT_EQ(saveDialog.FilterIndex(), 1);

    EXPECT_FALSE(saveDialog.Execute(nullptr));
    EXPECT_TRUE(QFileInfo(seen.file).isDir()) << seen.file.toStdString();
    EXPECT_EQ(seen.type, kTypes[0]);
}

TEST(SaveDialog, ProposesTheLastConfirmedPathAndType)
{
    QTemporaryDir dir;
    SaveDialog saveDialog;
    Proposal seen;

    // A name typed without an extension gets "png", whatever the type.
    saveDialog.setRunner(answer(dir.filePath("picture"), kTypes[3], true, seen));
    ASSERT_TRUE(saveDialog.Execute(nullptr));
    EXPECT_EQ(saveDialog.FileName(), dir.filePath("picture.png"));
    EXPECT_EQ(saveDialog.FilterIndex(), 4);

    saveDialog.setRunner(answer(dir.filePath("other.bmp"), kTypes[1], false, seen));
    EXPECT_FALSE(saveDialog.Execute(nullptr));
    EXPECT_EQ(seen.file, dir.filePath("picture.png"));
    EXPECT_EQ(seen.type, kTypes[3]);
    EXPECT_EQ(saveDialog.FileName(), dir.filePath("picture.png"));
    EXPECT_EQ(saveDialog.FilterIndex(), 4);

    saveDialog.setRunner(answer(dir.filePath("third.TIF"), kTypes[4], true, seen));
    ASSERT_TRUE(saveDialog.Execute(nullptr));
    EXPECT_EQ(seen.file, dir.filePath("picture.png"));
    EXPECT_EQ(seen.type, kTypes[3]);
    EXPECT_EQ(saveDialog.FileName(), dir.filePath("third.TIF"));
    EXPECT_EQ(saveDialog.FilterIndex(), 5);
}

} // namespace
