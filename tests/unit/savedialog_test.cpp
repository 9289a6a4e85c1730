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

// One opening of the dialog: what the user does in it, what it must have
// proposed, and what it remembers afterwards. Names are inside a test folder;
// an empty name is no name at all.
struct Step {
    const char* typed;
    int type; // 1-based, as FilterIndex counts
    bool confirm;
    const char* proposedName;
    int proposedType;
    const char* rememberedName;
    int rememberedType;
};

TEST(SaveDialog, ProposesTheLastConfirmedPathAndType)
{
    QTemporaryDir dir;
    const auto inDir = [&](const char* name) { return *name ? dir.filePath(name) : QString(); };
    SaveDialog saveDialog;
    Proposal seen;
    const Step steps[] = {
        {"typed.gif", 3, false, "", 1, "", 1},
        // A name typed without an extension gets "png", whatever the type.
        {"picture", 4, true, "", 1, "picture.png", 4},
        {"other.bmp", 2, false, "picture.png", 4, "picture.png", 4},
        {"third.TIF", 5, true, "picture.png", 4, "third.TIF", 5},
        {"", 1, false, "third.TIF", 5, "third.TIF", 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        saveDialog.setRunner(answer(inDir(step.typed), kTypes[step.type - 1], step.confirm, seen));

        EXPECT_EQ(saveDialog.Execute(nullptr), step.confirm);

        if (*step.proposedName)
            EXPECT_EQ(seen.file, inDir(step.proposedName));
        else
            EXPECT_TRUE(QFileInfo(seen.file).isDir()) << seen.file.toStdString();
        EXPECT_EQ(seen.type, kTypes[step.proposedType - 1]);
        EXPECT_EQ(saveDialog.FileName(), inDir(step.rememberedName));
        EXPECT_EQ(saveDialog.FilterIndex(), step.rememberedType);
    }
}

} // namespace
