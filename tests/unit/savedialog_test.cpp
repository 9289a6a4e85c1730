#include "picturesizerow.h"
#include "savedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace ondula::output;
using namespace ondula::platform;

// Lets GoogleTest show paths as text.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The five image types first, in their order, then the formats added since,
// then the plotters' own.
const QStringList kTypes{"PNG (*.png)",  "BMP (*.bmp)", "GIF (*.gif)", "JPG (*.jpg)",       "TIF (*.tif)",
                         "WebP (*.webp)", "SVG (*.svg)", "PDF (*.pdf)", "EPS (*.eps)", "シーン (*.ondula)",
                         "HPGL (*.hpgl *.plt)"};

// What the dialog offered when it opened.
struct Proposal {
    QString file; // the folder alone when no name is proposed
    QString type;
};

// Names `file` and confirms, or cancels, as the user closes the dialog.
int closeOn(QFileDialog& dialog, const QString& file, bool confirm)
{
    dialog.selectFile(file);
    if (confirm)
        static_cast<QDialog&>(dialog).accept(); // QFileDialog's own checks run
    else
        dialog.reject();
    return dialog.result();
}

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

TEST(SaveDialog, OpensAsSaveDialogForEveryType)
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
        // A name typed without an extension gets the selected type's.
        {"picture", 4, true, "", 1, "picture.jpg", 4},
        {"other.bmp", 2, false, "picture.jpg", 4, "picture.jpg", 4},
        {"third.TIF", 5, true, "picture.jpg", 4, "third.TIF", 5},
        {"", 1, false, "third.TIF", 5, "third.TIF", 5},
        {"fourth", 6, true, "third.TIF", 5, "fourth.webp", 6},
        {"fifth", 10, true, "fourth.webp", 6, "fifth.ondula", 10},
        {"sixth", 1, true, "fifth.ondula", 10, "sixth.png", 1},
        {"seventh", 11, true, "sixth.png", 1, "seventh.hpgl", 11},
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

// The size row as the user sees it in one opening of the dialog.
struct SizeRow {
    QComboBox* choice;
    QLineEdit* width;
    QString pixels; // the label of the size the choice comes to

    explicit SizeRow(QFileDialog& dialog)
        : choice(dialog.findChild<QComboBox*>("pictureSize")), width(dialog.findChild<QLineEdit*>("pictureWidth")),
          pixels(dialog.findChild<QLabel*>("pixelCount")->text())
    {
    }
};

TEST(SaveDialog, OffersTheSizeBelowTheTypeReachedByKeyboard)
{
    SaveDialog saveDialog;
    saveDialog.setAreaSize({640, 600});
    saveDialog.setRunner([&](QFileDialog& dialog) {
        const SizeRow row(dialog);
        EXPECT_EQ(row.choice->count(), 5);
        EXPECT_EQ(row.choice->currentText(), QStringLiteral("画面と同じ"));
        EXPECT_FALSE(row.width->isEnabled());
        EXPECT_EQ(row.pixels, QStringLiteral("640 × 600 ピクセル"));
        // Tab goes from the type list to the size and on to the width.
        EXPECT_EQ(dialog.findChild<QComboBox*>("fileTypeCombo")->nextInFocusChain(), row.choice);
        EXPECT_EQ(row.choice->nextInFocusChain(), row.width);
        // Alt+Z goes to the size.
        const auto labels = dialog.findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
            return label->text() == QStringLiteral("大きさ(&Z):") && label->buddy() == row.choice;
        }));
        return int(QDialog::Rejected);
    });
    saveDialog.Execute(nullptr);
}

// A vector file is the same at every size, and the row says so while the
// name typed, or the type chosen for a name without an extension, is one.
TEST(SaveDialog, NotesThatAVectorFileIsTheSameAtEverySize)
{
    SaveDialog saveDialog;
    saveDialog.setAreaSize({640, 600});
    saveDialog.setRunner([&](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        const auto* note = dialog.findChild<QLabel*>("vectorNote");
        EXPECT_EQ(note->text(), QStringLiteral("ベクター形式は大きさによらず同じです"));
        const struct {
            const char* typed;
            bool noted;
        } cases[] = {{"picture.svg", true}, {"picture.PDF", true}, {"picture.eps", true}, {"picture.png", false},
                     {"picture.ondula", false}, {"picture", false}};
        for (const auto& c : cases) {
            name->clear();
            QTest::keyClicks(name, c.typed);
            EXPECT_EQ(note->isVisibleTo(&dialog), c.noted) << c.typed;
        }
        dialog.selectNameFilter("SVG (*.svg)");
        EXPECT_TRUE(note->isVisibleTo(&dialog));
        // and no pixels beside it, which a vector file has none of
        EXPECT_FALSE(dialog.findChild<QLabel*>("pixelCount")->isVisibleTo(&dialog));
        QTest::keyClicks(name, ".png");
        EXPECT_FALSE(note->isVisibleTo(&dialog));
        return int(QDialog::Rejected);
    });
    saveDialog.Execute(nullptr);
}

// The size row's fields hold their largest sizes whole, and the row keeps
// the dialog inside a screen 1024 wide, with a pixel count or with the
// vector note.
TEST(SaveDialog, TheSizeRowShowsEveryDigitWithinAScreensWidth)
{
    SaveDialog saveDialog;
    saveDialog.setAreaSize({640, 600});
    saveDialog.setRunner([&](QFileDialog& dialog) {
        dialog.show();
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        for (const char* typed : {"picture.png", "picture.svg"}) {
            SCOPED_TRACE(typed);
            name->setText(QString::fromLatin1(typed));
            for (const auto& [box, text] : {std::pair{"pictureWidth", "1000000"}, std::pair{"printWidth", "100000"},
                                            std::pair{"printDpi", "2400"}}) {
                auto* field = dialog.findChild<QLineEdit*>(box);
                field->setText(QString::fromLatin1(text));
                QCoreApplication::processEvents();
                // 4 for the frame, 4 for Qt's own margin inside it
                EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->text()) + 8) << box;
            }
            EXPECT_LE(dialog.minimumSizeHint().width(), 1024);
        }
        return int(QDialog::Rejected);
    });
    saveDialog.Execute(nullptr);
}

TEST(SaveDialog, RemembersTheConfirmedSize)
{
    QTemporaryDir dir;
    SaveDialog saveDialog;
    saveDialog.setAreaSize({640, 600});
    QString shown;
    // Picks the size `index` (typing `width` for a chosen width), notes the
    // pixels shown, then confirms or cancels.
    const auto answer = [&](int index, const char* width, bool confirm) {
        saveDialog.setRunner([=, &dir, &shown](QFileDialog& dialog) {
            SizeRow row(dialog);
            QTest::keyClick(row.choice, Qt::Key_Home);
            for (int i = 0; i < index; ++i)
                QTest::keyClick(row.choice, Qt::Key_Down);
            if (*width) {
                QTest::keyClick(row.width, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(row.width, width);
            }
            shown = SizeRow(dialog).pixels;
            dialog.selectFile(dir.filePath("picture.png"));
            if (confirm)
                static_cast<QDialog&>(dialog).accept();
            else
                dialog.reject();
            return dialog.result();
        });
        saveDialog.Execute(nullptr);
    };
    using Kind = PictureSize::Kind;
    answer(2, "", true);
    EXPECT_EQ(shown, QStringLiteral("2560 × 2400 ピクセル"));
    EXPECT_EQ(saveDialog.Size().kind, Kind::Quadruple);

    // 600 × 1000 / 640 = 937.5, halves rounded up.
    answer(3, "1000", false);
    EXPECT_EQ(shown, QStringLiteral("1000 × 938 ピクセル"));
    EXPECT_EQ(saveDialog.Size().kind, Kind::Quadruple);

    answer(3, "1000", true);
    EXPECT_EQ(saveDialog.Size().kind, Kind::Width);
    EXPECT_EQ(saveDialog.Size().width, 1000);

    // The next dialog opens on the width last confirmed.
    saveDialog.setRunner([&](QFileDialog& dialog) {
        const SizeRow row(dialog);
        EXPECT_EQ(row.choice->currentText(), QStringLiteral("幅を指定"));
        EXPECT_TRUE(row.width->isEnabled());
        EXPECT_EQ(row.width->text(), "1000");
        return int(QDialog::Rejected);
    });
    saveDialog.Execute(nullptr);
}

// A print size is a width in millimetres at a resolution, 300 dpi unless
// told; the pixels follow, and the next dialog proposes what was confirmed.
TEST(SaveDialog, OffersAPrintSizeAndRemembersIt)
{
    QTemporaryDir dir;
    SaveDialog saveDialog;
    saveDialog.setAreaSize({640, 600});
    saveDialog.setRunner([&](QFileDialog& dialog) {
        SizeRow row(dialog);
        auto* width = dialog.findChild<QLineEdit*>("printWidth");
        auto* dpi = dialog.findChild<QLineEdit*>("printDpi");
        EXPECT_FALSE(width->isEnabled());
        QTest::keyClick(row.choice, Qt::Key_End);
        EXPECT_EQ(row.choice->currentText(), QStringLiteral("印刷の大きさ"));
        EXPECT_TRUE(width->isEnabled() && dpi->isEnabled());
        EXPECT_EQ(dpi->text(), "300");
        width->clear();
        QTest::keyClicks(width, "180");
        // 180 mm at 300 dpi: 2125.98 pixels across; 2126 × 600 / 640 = 1993.1 down.
        EXPECT_EQ(SizeRow(dialog).pixels, QStringLiteral("2126 × 1993 ピクセル"));
        dpi->clear();
        QTest::keyClicks(dpi, "600");
        EXPECT_EQ(SizeRow(dialog).pixels, QStringLiteral("4252 × 3986 ピクセル"));
        dialog.selectFile(dir.filePath("picture.png"));
        static_cast<QDialog&>(dialog).accept();
        return dialog.result();
    });
    ASSERT_TRUE(saveDialog.Execute(nullptr));
    EXPECT_EQ(saveDialog.Size().kind, PictureSize::Kind::Print);
    EXPECT_EQ(saveDialog.Size().widthMm, 180);
    EXPECT_EQ(saveDialog.Size().dpi, 600);

    saveDialog.setRunner([&](QFileDialog& dialog) {
        EXPECT_EQ(SizeRow(dialog).choice->currentText(), QStringLiteral("印刷の大きさ"));
        EXPECT_EQ(dialog.findChild<QLineEdit*>("printWidth")->text(), "180");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("printDpi")->text(), "600");
        return int(QDialog::Rejected);
    });
    saveDialog.Execute(nullptr);
}

// As on screen is the pixels a screen of that scale shows.
TEST(SaveDialog, AsOnScreenCountsTheScreensOwnPixels)
{
    SaveDialog saveDialog;
    saveDialog.setAreaSize({640, 600}, 1.25);
    saveDialog.setRunner([&](QFileDialog& dialog) {
        EXPECT_EQ(SizeRow(dialog).pixels, QStringLiteral("800 × 750 ピクセル"));
        return int(QDialog::Rejected);
    });
    saveDialog.Execute(nullptr);
}

// The families and the marks: below the size, reached by Alt+L and Tab,
// both and no marks at first, kept from one confirmation to the next and
// left as they were by a cancel.
TEST(SaveDialog, OffersTheFamiliesAndTheMarksAndKeepsThem)
{
    QTemporaryDir dir;
    SaveDialog saveDialog;
    saveDialog.setAreaSize({640, 600});
    // Checks what the dialog proposes, then picks `layer` and `marks` and
    // confirms or cancels.
    const auto answer = [&](int proposedLayer, bool proposedMarks, int layer, bool marks, bool confirm) {
        saveDialog.setRunner([=, &dir](QFileDialog& dialog) {
            auto* choice = dialog.findChild<QComboBox*>("layerChoice");
            auto* check = dialog.findChild<QCheckBox*>("marksCheck");
            EXPECT_TRUE(choice && check);
            if (!choice || !check)
                return int(QDialog::Rejected);
            EXPECT_EQ(choice->currentIndex(), proposedLayer);
            EXPECT_EQ(check->isChecked(), proposedMarks);
            choice->setCurrentIndex(layer);
            check->setChecked(marks);
            return closeOn(dialog, dir.filePath("picture.png"), confirm);
        });
        saveDialog.Execute(nullptr);
    };
    saveDialog.setRunner([](QFileDialog& dialog) {
        auto* choice = dialog.findChild<QComboBox*>("layerChoice");
        auto* check = dialog.findChild<QCheckBox*>("marksCheck");
        EXPECT_TRUE(choice && check);
        if (!choice || !check)
            return int(QDialog::Rejected);
        QStringList texts;
        for (int i = 0; i < choice->count(); ++i)
            texts << choice->itemText(i);
        EXPECT_EQ(texts, (QStringList{"両方", "曲線1だけ", "曲線2だけ", "別々のファイル", "プロッタ向け"}));
        EXPECT_EQ(check->text(), QStringLiteral("トンボ"));
        const auto labels = dialog.findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
            return label->text() == QStringLiteral("曲線(&L):") && label->buddy() == choice;
        }));
        // Tab: the size row's width, then the families, then the marks.
        QList<QWidget*> chain;
        for (QWidget* w = dialog.findChild<QComboBox*>("fileTypeCombo"); chain.size() < 100; w = w->nextInFocusChain())
            chain << w;
        const qsizetype width = chain.indexOf(SizeRow(dialog).width);
        EXPECT_GE(width, 0);
        EXPECT_GT(chain.indexOf(choice), width);
        EXPECT_EQ(choice->nextInFocusChain(), check);
        return int(QDialog::Rejected);
    });
    saveDialog.Execute(nullptr);
    EXPECT_EQ(saveDialog.Layers(), SaveDialog::LayerChoice::Both);
    EXPECT_FALSE(saveDialog.Marks());

    answer(0, false, 3, true, true);
    EXPECT_EQ(saveDialog.Layers(), SaveDialog::LayerChoice::Separate);
    EXPECT_TRUE(saveDialog.Marks());
    answer(3, true, 1, false, false);
    EXPECT_EQ(saveDialog.Layers(), SaveDialog::LayerChoice::Separate);
    EXPECT_TRUE(saveDialog.Marks());
    answer(3, true, 2, false, true);
    EXPECT_EQ(saveDialog.Layers(), SaveDialog::LayerChoice::Second);
    EXPECT_FALSE(saveDialog.Marks());
}

// The plotter's file: its pen's width, in millimetres, only where it
// applies, 0.3 at first and kept like the other rows; choosing it takes a
// type a plotter reads, and HPGL, which only a plotter reads, takes it.
TEST(SaveDialog, OffersThePlottersFileWithItsPensWidth)
{
    QTemporaryDir dir;
    SaveDialog saveDialog;
    saveDialog.setAreaSize({640, 600});
    saveDialog.setRunner([&](QFileDialog& dialog) {
        auto* choice = dialog.findChild<QComboBox*>("layerChoice");
        auto* pen = dialog.findChild<QDoubleSpinBox*>("penWidth");
        EXPECT_TRUE(choice && pen);
        if (!choice || !pen)
            return int(QDialog::Rejected);
        EXPECT_EQ(pen->value(), 0.3);
        EXPECT_EQ(pen->suffix(), " mm");
        EXPECT_FALSE(pen->isEnabled());
        const auto labels = dialog.findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
            return label->text() == QStringLiteral("ペン幅(&P):") && label->buddy() == pen;
        }));
        EXPECT_EQ(dialog.findChild<QCheckBox*>("marksCheck")->nextInFocusChain(), pen);

        // PNG is no plotter's: the choice takes SVG, and the pen applies.
        QTest::keyClick(choice, Qt::Key_End);
        EXPECT_EQ(choice->currentText(), QStringLiteral("プロッタ向け"));
        EXPECT_TRUE(pen->isEnabled());
        EXPECT_EQ(dialog.selectedNameFilter(), "SVG (*.svg)");
        // Back to both families: the pen no longer applies.
        QTest::keyClick(choice, Qt::Key_Home);
        EXPECT_FALSE(pen->isEnabled());
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        types->setCurrentText("HPGL (*.hpgl *.plt)");
        EXPECT_EQ(choice->currentText(), QStringLiteral("プロッタ向け"));
        // HPGL is a plotter's alone: both families go back to the first type.
        QTest::keyClick(choice, Qt::Key_Home);
        EXPECT_EQ(dialog.selectedNameFilter(), "PNG (*.png)");
        types->setCurrentText("HPGL (*.hpgl *.plt)");
        EXPECT_EQ(choice->currentText(), QStringLiteral("プロッタ向け"));
        // A name typed without an extension gets HPGL's.
        pen->setValue(0.5);
        dialog.selectFile(dir.filePath("plot"));
        static_cast<QDialog&>(dialog).accept();
        return dialog.result();
    });
    ASSERT_TRUE(saveDialog.Execute(nullptr));
    EXPECT_EQ(saveDialog.Layers(), SaveDialog::LayerChoice::Plotter);
    EXPECT_EQ(saveDialog.PenMm(), 0.5);
    EXPECT_EQ(saveDialog.FileName(), dir.filePath("plot.hpgl"));

    saveDialog.setRunner([&](QFileDialog& dialog) {
        auto* pen = dialog.findChild<QDoubleSpinBox*>("penWidth");
        EXPECT_EQ(pen->value(), 0.5);
        EXPECT_TRUE(pen->isEnabled());
        // An HPGL file is drawn from the scene: no pixels to count.
        EXPECT_TRUE(dialog.findChild<QLabel*>("vectorNote")->isVisibleTo(&dialog));
        pen->setValue(1);
        dialog.reject();
        return dialog.result();
    });
    EXPECT_FALSE(saveDialog.Execute(nullptr));
    EXPECT_EQ(saveDialog.PenMm(), 0.5);
}

} // namespace
