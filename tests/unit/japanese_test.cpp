// The open, save and print dialogs speak Japanese to a user whose system
// does not: this program runs under the C locale (its test's environment).
#include "japanese.h"
#include "opendialog.h"
#include "printdialog.h"
#include "savedialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

using namespace ondula::platform;

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Qt's lists of names: the printers, which are the user's own, and the
// paper sizes, whose trade names ("A4 Extra", "Super B") Qt's Japanese
// catalogue keeps as they are.
const QSet<QString> kNameLists{"printers", "pageSizeCombo"};

// The texts a user reads in `window` as it stands: titles, labels, buttons,
// fields, every entry of its lists, every page of its tabs, and the rows and
// column headings of its views. The names of files and folders (a view's
// first column where its rows are places on disk) and the lists of names
// above are left out.
QSet<QString> visibleTexts(QWidget& window)
{
    QSet<QString> texts{window.windowTitle()};
    const auto add = [&texts](const QString& text) {
        if (!text.isEmpty())
            texts << text;
    };
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(group->title());
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        else if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && !edit->parentWidget()->inherits("QAbstractSpinBox")) {
            add(edit->text());
            add(edit->placeholderText());
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
            add(spin->text());
        } else if (auto* list = qobject_cast<QComboBox*>(widget); list && !kNameLists.contains(list->objectName())) {
            add(list->placeholderText());
            for (int i = 0; i < list->count(); ++i)
                add(list->itemText(i));
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
            const QAbstractItemModel& model = *view->model();
            const QModelIndex root = view->rootIndex();
            for (int column = 0; column < model.columnCount(root); ++column)
                add(model.headerData(column, Qt::Horizontal).toString());
            for (int row = 0; row < model.rowCount(root); ++row)
                for (int column = 0; column < model.columnCount(root); ++column) {
                    const QModelIndex index = model.index(row, column, root);
                    // A file's path, or a place's URL in the side bar.
                    const bool place = column == 0 && index.data(Qt::UserRole + 1).isValid();
                    if (!place)
                        add(index.data().toString());
                }
        }
    }
    return texts;
}

// Every page of every tab widget in turn, so that each page's texts count.
QSet<QString> textsOnEveryPage(QWidget& window)
{
    QSet<QString> texts = visibleTexts(window);
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            texts += visibleTexts(window);
        }
    return texts;
}

// The English words in `text`. A word is a run of two or more ASCII letters
// with a lower-case one among them: all capitals are abbreviations and
// format names (PNG, PDF, OK). Not words either: an extension (the letters
// after "." or "*."), the program's name, the format name WebP, and the unit
// symbols, written so in Japanese too: mm, in, pt, pc (pica) and dpi.
QStringList englishWords(QString text)
{
    text.remove(u'&'); // a mnemonic's mark
    static const QRegularExpression word(QStringLiteral("(?<![.A-Za-z])[A-Za-z]*[a-z][A-Za-z]*"));
    static const QSet<QString> names{"Ondula", "WebP", "mm", "in", "pt", "pc", "dpi"};
    QStringList words;
    for (const QRegularExpressionMatch& m : word.globalMatch(text))
        if (m.capturedLength() > 1 && !names.contains(m.captured()))
            words << m.captured();
    return words;
}

// The texts of `texts` that hold English words, each with them. A path
// (a text beginning with "/") names a place on disk.
QStringList withEnglish(const QSet<QString>& texts)
{
    QStringList found;
    for (const QString& text : texts)
        if (const QStringList words = englishWords(text); !words.isEmpty() && !text.startsWith(u'/'))
            found << text + " [" + words.join(u' ') + ']';
    found.sort();
    return found;
}

// Shows `dialog` until its folder's list is read, then reads it and closes it.
int readAndCancel(QFileDialog& dialog, const QString& folder, QSet<QString>& texts)
{
    dialog.setDirectory(folder);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* view = dialog.findChild<QAbstractItemView*>("treeView");
    EXPECT_TRUE(view);
    EXPECT_TRUE(QTest::qWaitFor([view] { return view && view->model()->rowCount(view->rootIndex()) == 2; }));
    texts = textsOnEveryPage(dialog);
    dialog.reject();
    return dialog.result();
}

class JapaneseDialogs : public testing::Test {
protected:
    static void SetUpTestSuite() { speakJapanese(*qApp); }

    void SetUp() override
    {
        // A picture and a folder, so that the list shows a size, a date and
        // a type for each; named in Japanese, as names are not checked.
        ASSERT_TRUE(QDir(dir.path()).mkdir("模様"));
        QFile picture(dir.filePath("縞.png"));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write(QByteArray(300, 'x')); // "300 bytes" in English
    }

    QTemporaryDir dir;
};

TEST_F(JapaneseDialogs, LocaleIsJapaneseWhateverTheSystems)
{
    EXPECT_EQ(QLocale::system().name(), "C"); // the test's own environment
    EXPECT_EQ(QLocale().name(), "ja_JP");
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 17), QLocale::ShortFormat), "2026/12/17");
}

TEST_F(JapaneseDialogs, OpenDialogHasNoEnglish)
{
    OpenDialog open;
    open.addRecentFile(dir.filePath("縞.png"));
    QSet<QString> texts;
    open.setRunner([&](QFileDialog& dialog) { return readAndCancel(dialog, dir.path(), texts); });
    open.Execute(nullptr);
    // The folder's type, and the picture's size in the program's locale.
    EXPECT_TRUE(texts.contains("フォルダ"));
    EXPECT_TRUE(texts.contains("300 バイト"));
    EXPECT_EQ(withEnglish(texts), QStringList());
}

TEST_F(JapaneseDialogs, SaveDialogHasNoEnglish)
{
    SaveDialog save;
    save.setAreaSize({640, 600}, 1);
    QSet<QString> texts;
    save.setRunner([&](QFileDialog& dialog) { return readAndCancel(dialog, dir.path(), texts); });
    save.Execute(nullptr);
    EXPECT_TRUE(texts.contains("PNG (*.png)"));
    EXPECT_EQ(withEnglish(texts), QStringList());
}

// With its options shown (the page range, copies, duplex and our own page),
// and the printer's properties.
TEST_F(JapaneseDialogs, PrintDialogHasNoEnglish)
{
    PrintDialog print;
    QSet<QString> texts;
    print.setRunner([&](QPrintDialog& dialog) {
        dialog.show();
        const QString showOptions = QCoreApplication::translate("QPrintDialog", "&Options >>");
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == showOptions)
                button->click();
        texts = textsOnEveryPage(dialog);
        // The printer's properties, a dialog of their own over this one.
        auto* properties = dialog.findChild<QPushButton*>("properties");
        EXPECT_TRUE(properties && properties->isEnabled());
        if (properties) {
            QTimer::singleShot(0, [&texts] {
                QWidget* shown = QApplication::activeModalWidget();
                EXPECT_TRUE(shown && shown->inherits("QPrintPropertiesDialog"));
                if (auto* propertiesDialog = qobject_cast<QDialog*>(shown)) {
                    texts += textsOnEveryPage(*propertiesDialog);
                    propertiesDialog->reject();
                }
            });
            properties->click();
        }
        dialog.reject();
        return dialog.result();
    });
    print.Execute(nullptr);
    EXPECT_TRUE(texts.contains("模様"));
    EXPECT_TRUE(texts.contains("曲線ごとに1ページ"));
    EXPECT_EQ(withEnglish(texts), QStringList());
}

} // namespace
