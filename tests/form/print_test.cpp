#include "ondulafrom.h"
#include "paintbox.h"
#include "panel.h"
#include "printdialog.h"
#include "savedialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ondula::app;
using ondula::platform::PrintDialog;

namespace {

class Print : public testing::Test {
protected:
    void SetUp() override
    {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        ASSERT_EQ(f.pb1->size(), QSize(640, 600)); // 6⅔ × 6¼ inches at 96 per inch
        f.PrintDialog1->setQuestion([this](QWidget*, const QString& text) {
            questions << text;
            return answerToOversize;
        });
    }

    // Answers the print dialog as a user would: a PDF file on paper `paper`
    // points large, "用紙に合わせる" ticked when `fit`, then confirms or
    // cancels. Notes the options page's boxes and their starting states.
    void answer(const QString& file, QSizeF paper, bool fit, bool confirm = true)
    {
        f.PrintDialog1->setRunner([=, this](QPrintDialog& dialog) {
            ++opened;
            boxes.clear();
            for (const QString name : {"fitToPage", "pagePerFamily"})
                if (const auto* box = dialog.findChild<QCheckBox*>(name))
                    boxes[name] = {box->text(), box->isChecked()};
            QPrinter& printer = *dialog.printer();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setPageLayout(QPageLayout(QPageSize(paper, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                              QPageLayout::Portrait, {}, QPageLayout::Point));
            if (auto* box = dialog.findChild<QCheckBox*>("fitToPage"); box && box->isChecked() != fit)
                box->click();
            return confirm ? QDialog::Accepted : QDialog::Rejected;
        });
    }

    void pressCtrlP()
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        QTest::keyClick(target, Qt::Key_P, Qt::ControlModifier);
    }

    static bool isPdf(const QString& file)
    {
        QFile pdf(file);
        return pdf.open(QIODevice::ReadOnly) && pdf.read(5) == "%PDF-";
    }

    TOndulaFrom f;
    QTemporaryDir dir;
    int opened = 0;
    std::map<QString, std::pair<QString, bool>> boxes;
    QStringList questions;
    PrintDialog::Oversize answerToOversize = PrintDialog::Oversize::Cut;
};

TEST_F(Print, CtrlPAndTheMenuOpenThePrintDialogWithItsOptions)
{
    const QSizeF letter(612, 792);
    answer(dir.filePath("cancelled.pdf"), letter, false, false);
    pressCtrlP();
    EXPECT_EQ(opened, 1);
    using Boxes = std::map<QString, std::pair<QString, bool>>;
    EXPECT_EQ(boxes, (Boxes{{"fitToPage", {"用紙に合わせる", false}}, {"pagePerFamily", {"曲線ごとに1ページ", false}}}));
    EXPECT_FALSE(QFile::exists(dir.filePath("cancelled.pdf")));

    answer(dir.filePath("menu.pdf"), letter, false);
    const QPoint at = f.Panel4->mapTo(&f, QPoint(5, 100));
    QTest::mousePress(f.windowHandle(), Qt::RightButton, {}, at);
    QTest::mouseRelease(f.windowHandle(), Qt::RightButton, {}, at);
    QCoreApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QAction* print = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("印刷…"))
            print = action;
    ASSERT_TRUE(print);
    EXPECT_EQ(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(print).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(isPdf(dir.filePath("menu.pdf")));
    EXPECT_TRUE(questions.isEmpty()); // the picture fits on letter paper
}

// The PDF's bytes but for when it was made.
QByteArray withoutDate(const QString& file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = pdf.readAll();
    const qsizetype at = bytes.indexOf("/CreationDate");
    return at < 0 ? bytes : bytes.remove(at, bytes.indexOf('\n', at) - at);
}

// A picture larger than the paper: the question says what is cut, the
// marks too when there are any, and offers to fit the picture, which prints
// it as "用紙に合わせる" does.
TEST_F(Print, APictureLargerThanThePaperAsksWhetherToFitCutOrCancel)
{
    using Oversize = PrintDialog::Oversize;
    struct Case {
        const char* name;
        QSizeF paper;
        bool fit;
        Oversize answer;
        bool asked;
        bool printed;
    };
    const QSizeF small(300, 300), large(480, 450); // 480 × 450 points: exactly the picture
    const Case cases[] = {
        {"cancelled", small, false, Oversize::Cancel, true, false},
        {"printed cut", small, false, Oversize::Cut, true, true},
        {"fitted when asked", small, false, Oversize::Fit, true, true},
        {"fitted", small, true, Oversize::Cancel, false, true},
        {"fits", large, false, Oversize::Cancel, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromUtf8(c.name) + ".pdf");
        answer(file, c.paper, c.fit);
        answerToOversize = c.answer;
        pressCtrlP();
        const QStringList asked = std::exchange(questions, {});
        EXPECT_EQ(asked.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_TRUE(asked.front().contains(QStringLiteral("用紙に合わせて印刷しますか"))) << asked.front().toStdString();
            EXPECT_FALSE(asked.front().contains(QStringLiteral("トンボ"))) << asked.front().toStdString();
        }
        EXPECT_EQ(isPdf(file), c.printed);
        EXPECT_EQ(QFile::exists(file), c.printed);
    }
    EXPECT_EQ(withoutDate(dir.filePath("fitted when asked.pdf")), withoutDate(dir.filePath("fitted.pdf")));
    EXPECT_NE(withoutDate(dir.filePath("printed cut.pdf")), withoutDate(dir.filePath("fitted.pdf")));
    // The last dialog opened with the choice confirmed before it.
    EXPECT_TRUE(boxes["fitToPage"].second);

    // A page per family has marks at the corners, which the paper cuts too.
    f.PrintDialog1->setRunner([&](QPrintDialog& dialog) {
        if (auto* box = dialog.findChild<QCheckBox*>("pagePerFamily"))
            box->click();
        if (auto* box = dialog.findChild<QCheckBox*>("fitToPage"); box && box->isChecked())
            box->click();
        dialog.printer()->setOutputFileName(dir.filePath("sheets.pdf"));
        dialog.printer()->setPageLayout(QPageLayout(QPageSize(small, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                                    QPageLayout::Portrait, {}, QPageLayout::Point));
        return int(QDialog::Accepted);
    });
    answerToOversize = Oversize::Cancel;
    pressCtrlP();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.front().contains(QStringLiteral("四隅のトンボも用紙の外に出る"))) << questions.front().toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("sheets.pdf")));
}

// A print size chosen in the save dialog is the size the picture prints at:
// the drawing area exactly fills a 480 × 450 point paper at 96 per inch, and
// is cut by it at 254 mm (720 points) across.
TEST_F(Print, APrintSizeChosenForSavingIsTheSizePrinted)
{
    EXPECT_EQ(f.printDpi(), 96);
    answer(dir.filePath("at96.pdf"), QSizeF(480, 450), false);
    pressCtrlP();
    EXPECT_TRUE(questions.isEmpty());

    f.SaveDialog1->setRunner([this](QFileDialog& dialog) {
        QTest::keyClick(dialog.findChild<QComboBox*>("pictureSize"), Qt::Key_End);
        for (const auto& [name, text] : {std::pair{"printWidth", "254"}, std::pair{"printDpi", "300"}}) {
            auto* box = dialog.findChild<QLineEdit*>(name);
            box->clear();
            QTest::keyClicks(box, text);
        }
        dialog.selectFile(dir.filePath("saved.png"));
        static_cast<QDialog&>(dialog).accept();
        return dialog.result();
    });
    ASSERT_TRUE(f.SaveDialog1->Execute(&f));
    EXPECT_DOUBLE_EQ(f.printDpi(), 64); // 640 logical pixels over 10 inches

    answerToOversize = PrintDialog::Oversize::Cancel;
    const QString cut = dir.filePath("at254mm.pdf");
    answer(cut, QSizeF(480, 450), false);
    pressCtrlP();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_FALSE(QFile::exists(cut));
}

} // namespace
