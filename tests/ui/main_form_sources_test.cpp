// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window's run reads each photo from, and what it does with files
// that exist already: real windows (offscreen), real files, and kobaru-batch
// as the yardstick of the bytes.
#include "test_pictures.h"
#include "ui/message_box.h"
#include "ui/message_form.h"
#include "ui_test_fixture.h"

#include <QAction>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using namespace kobaru::testing;

class MainFormSourcesTest : public UiTest {
  protected:
    QString folder(const QString& name) {
        const QString p = path(name);
        QDir().mkpath(p);
        return p;
    }
    QStringList outputs(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    // Each picture different, so that a file converted from the wrong
    // folder shows in its bytes.
    void photo(const QString& name, int seed) {
        writeFile(path(name), jpegOf(randomPicture(120 + seed, 90, static_cast<std::uint32_t>(seed))));
    }
    // Answers the overwrite question with `button` each time it is shown;
    // records the question's text.
    void answerWith(std::function<QPushButton*()> button) {
        whenShown(main->overwriteDialog, [this, button] {
            asked.append(main->overwriteDialog->questionLabel->text());
            button()->click();
            QTimer::singleShot(0, main, [this, button] { answerWith(button); });
        });
    }
    QStringList asked;
};

// Files of three folders, named on the command line (relative ones among
// them) or dropped together: each is converted from its own folder, not
// from the load folder, and the outputs are kobaru-batch's bytes.
TEST_F(MainFormSourcesTest, FilesOfThreeFoldersConvertEachFromItsOwnAsKobaruBatchDoes) {
    for (const char* name : {"dA", "dB", "dC", "window", "dropped", "batch"}) {
        folder(QString::fromUtf8(name));
    }
    photo(u"dA/p1.jpg"_s, 1);
    photo(u"dA/p2.jpg"_s, 2);  // the same name as dB's, never asked for
    photo(u"dB/p2.jpg"_s, 3);
    photo(u"dC/p3.jpg"_s, 4);
    photo(u"dC/p4.jpg"_s, 5);
    const QStringList sources = {path(u"dB/p2.jpg"_s), path(u"dA/p1.jpg"_s), path(u"dC"_s)};

    QProcess batch;
    batch.start(QStringLiteral(KOBARU_BATCH_PATH), QStringList{u"-o"_s, path(u"batch"_s)} + sources);
    ASSERT_TRUE(batch.waitForFinished(60000));
    ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    const QStringList expected = {u"p1-s.jpg"_s, u"p2-s.jpg"_s, u"p3-s.jpg"_s, u"p4-s.jpg"_s};
    ASSERT_EQ(outputs(path(u"batch"_s)), expected);

    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path(u"dB"_s)));
    start({u"p2.jpg"_s, u"../dA/p1.jpg"_s, path(u"dC"_s)});
    QDir::setCurrent(started);
    EXPECT_EQ(main->state().files.size(), 4u);
    editState([&](ToolState& s) { s.saveFolder = path(u"window"_s); });
    runConversion();
    stop();

    start();
    main->dropPaths(sources);
    listed();
    EXPECT_EQ(main->state().loadFolder, dir.path());
    EXPECT_TRUE(main->loadFolderLabel->text().endsWith(u" 以下の複数のフォルダ"_s))
        << main->loadFolderLabel->text().toStdString();
    // The detail dialog's sample (and the preview) is the entry's own file.
    main->fileList->selectionModel()->setCurrentIndex(main->fileList->model()->index(1, 0),
                                                      QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(main->detailsSamplePath(), path(u"dB/p2.jpg"_s));
    editState([&](ToolState& s) { s.saveFolder = path(u"dropped"_s); });
    runConversion();

    for (const QString& run : {u"window"_s, u"dropped"_s}) {
        ASSERT_EQ(outputs(path(run)), expected) << run.toStdString();
        for (const QString& name : expected) {
            EXPECT_EQ(readFile(path(run + u'/' + name)), readFile(path(u"batch/"_s + name)))
                << run.toStdString() << ": " << name.toStdString();
        }
    }
    EXPECT_TRUE(messages.empty());
}

// p.jpg of two folders both become p-s.jpg: named before the run, as two
// files of one folder are.
TEST_F(MainFormSourcesTest, OutputNamesSharedAcrossFoldersAreAskedAboutBeforeTheRun) {
    folder(u"dA"_s);
    folder(u"dB"_s);
    const QString out = folder(u"out"_s);
    photo(u"dA/p.jpg"_s, 1);
    photo(u"dB/p.jpg"_s, 2);
    start();
    main->dropPaths({path(u"dA/p.jpg"_s), path(u"dB/p.jpg"_s)});
    listed();
    editState([&](ToolState& s) { s.saveFolder = out; });
    QStringList questions;
    QuestionBoxOverride answer([&](const ShownMessage& question) {
        questions.append(question.text);
        return false;
    });
    runConversion();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(path(u"dA/p.jpg"_s)) && questions[0].contains(path(u"dB/p.jpg"_s)))
        << questions[0].toStdString();
    EXPECT_TRUE(outputs(out).isEmpty());
}

// "全てスキップ" keeps the file asked about and every later existing one;
// the menu's choice keeps them all without a question and is remembered.
TEST_F(MainFormSourcesTest, SkipAllKeepsEveryLaterExistingFile) {
    const QString in = folder(u"in"_s);
    const QString out = folder(u"out"_s);
    for (int i = 1; i <= 4; ++i) {
        photo(u"in/%1.jpg"_s.arg(i), i);
    }
    for (const char* name : {"/2-s.jpg", "/3-s.jpg", "/4-s.jpg"}) {
        writeFile(out + QLatin1String(name), "old");
    }
    start({in});
    editState([&](ToolState& s) { s.saveFolder = out; });
    answerWith([this] { return main->overwriteDialog->skipAllButton; });
    runConversion();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(readFile(out + u"/1-s.jpg"_s).isEmpty());
    for (const char* name : {"/2-s.jpg", "/3-s.jpg", "/4-s.jpg"}) {
        EXPECT_EQ(readFile(out + QLatin1String(name)), "old") << name;
    }

    main->existingFilesActions[static_cast<std::size_t>(ExistingFilePolicy::KeepAll)]->trigger();
    stop();
    start({in});
    EXPECT_EQ(main->state().existingFiles, ExistingFilePolicy::KeepAll);
    EXPECT_TRUE(main->existingFilesActions[static_cast<std::size_t>(ExistingFilePolicy::KeepAll)]
                    ->isChecked());
    editState([&](ToolState& s) { s.saveFolder = out; });
    asked.clear();
    QFile::remove(out + u"/1-s.jpg"_s);
    runConversion();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(readFile(out + u"/1-s.jpg"_s).isEmpty());
    EXPECT_EQ(readFile(out + u"/3-s.jpg"_s), "old");
}

// With an empty suffix into the photos' own folder every output is its own
// source: the question says so, offers neither 上書する nor 全て上書, keeps
// the photo on Enter, and comes even under the menu's 全て上書; only its own
// button replaces the photo.
TEST_F(MainFormSourcesTest, ASourceIsReplacedOnlyThroughItsOwnAnswer) {
    const QString in = folder(u"in"_s);
    photo(u"in/1.jpg"_s, 1);
    photo(u"in/2.jpg"_s, 2);
    const QByteArray first = readFile(in + u"/1.jpg"_s);
    const QByteArray second = readFile(in + u"/2.jpg"_s);
    start({in});
    editState([&](ToolState& s) {
        s.saveFolder = in;
        s.options.AddName.clear();
        s.existingFiles = ExistingFilePolicy::ReplaceAll;
    });
    bool ordinaryAnswersShown = true;
    int question = 0;
    whenShown(main->overwriteDialog, [&] {
        TFileCheckForm* dialog = main->overwriteDialog;
        asked.append(dialog->questionLabel->text());
        ordinaryAnswersShown = dialog->yesButton->isVisible() || dialog->allButton->isVisible();
        QTest::keyClick(dialog, Qt::Key_Y);  // no answer to this question
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);  // the default: keep it
        ++question;
        QTimer::singleShot(0, main, [&] {
            whenShown(main->overwriteDialog,
                      [&] { main->overwriteDialog->replaceSourceButton->click(); });
        });
    });
    runConversion();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(question, 1);
    EXPECT_EQ(asked[0], u"は、変換する元の画像です。置き換えますか？"_s);
    EXPECT_FALSE(ordinaryAnswersShown);
    EXPECT_EQ(readFile(in + u"/1.jpg"_s), first);
    EXPECT_NE(readFile(in + u"/2.jpg"_s), second);
    EXPECT_EQ(QDir(in).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace kobaru
