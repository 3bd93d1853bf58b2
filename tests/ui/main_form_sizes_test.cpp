// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's sides "枠内" and "倍率", its presets menu and the summary
// at the end of a run, driven as a user drives them.
#include "controls/sa_num_edit.h"
#include "core/run/batch_run.h"
#include "core/formats/photo_image.h"
#include "messages/run_summary_text.h"
#include "reference_decode.h"
#include "settings/presets.h"
#include "test_pictures.h"
#include "ui/desktop_notification.h"
#include "ui/input_box.h"
#include "ui/message_form.h"
#include "ui/presets_menu.h"
#include "ui/radio_group.h"
#include "ui/run_summary_box.h"
#include "ui/url_opener.h"
#include "ui_test_fixture.h"
#include "unreadable_photos.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using namespace kobaru::testing;

class MainFormSizesTest : public UiTest {
  protected:
    QString folder(const QString& name) {
        QDir().mkpath(path(name));
        return path(name);
    }
    void showActive() {
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
    // Types into a field and leaves it, as a user does.
    void type(TSaNumEdit* field, const QString& text) {
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
        field->SelectAll();
        QTest::keyClicks(field, text);
        main->fileList->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->fileList->hasFocus(); }));
    }
    bool shown(const QWidget* widget) const { return widget->isVisibleTo(main); }
    QSize sizeOf(const QString& file) const {
        PhotoImage image;
        image.loadFromFile(file);
        return {image.width(), image.height()};
    }
};

TEST_F(MainFormSizesTest, TheBoxAndThePercentAreSidesOfTheGroupAndTheMenu) {
    start();
    showActive();
    EXPECT_EQ(main->sizeSideGroup->count(), 6);
    EXPECT_FALSE(shown(main->boxHeightField));
    EXPECT_EQ(main->sizeRangeTo->text(), u"3999)"_s);

    main->sizeSideGroup->button(4)->click();  // 枠内
    EXPECT_EQ(main->state().options.SizePos, SizeMode::smFitBox);
    EXPECT_TRUE(shown(main->boxHeightField));
    EXPECT_TRUE(shown(main->boxTimesLabel));
    EXPECT_FALSE(shown(main->sizeRangeFrom));
    EXPECT_EQ(main->boxHeightField->GetText(), u"120"_s);
    emit main->sizeSideMenu->aboutToShow();
    EXPECT_TRUE(main->sideBoxAction->isChecked());
    type(main->sizeField, u"1920"_s);
    type(main->boxHeightField, u"1080"_s);
    EXPECT_EQ(main->state().options.BoxHeight, 1080);
    type(main->boxHeightField, u"5"_s);
    EXPECT_EQ(main->boxHeightField->GetText(), u"8"_s);
    type(main->boxHeightField, u"1080"_s);

    main->sideScaleAction->trigger();  // 倍率: the size reads as percent
    EXPECT_EQ(main->sizeSideGroup->ItemIndex(), 5);
    EXPECT_FALSE(shown(main->boxHeightField));
    EXPECT_EQ(main->sizeField->GetText(), u"100"_s);
    EXPECT_EQ(main->sizeField->RightMark(), u"%"_s);
    EXPECT_EQ(main->sizeRangeFrom->text() + main->sizeRangeTo->text(), u"(1～100%)"_s);
    type(main->sizeField, u"150"_s);
    EXPECT_EQ(main->sizeField->GetText(), u"100"_s);
    type(main->sizeField, u"50"_s);
    EXPECT_EQ(main->state().sizeText, u"50"_s);

    main->sizeSideGroup->button(4)->click();  // back to pixels: the box as it was
    EXPECT_EQ(main->sizeField->GetText(), u"1920"_s);
    EXPECT_TRUE(main->sizeField->RightMark().isEmpty());
    stop();

    start();  // remembered
    EXPECT_EQ(main->sizeSideGroup->ItemIndex(), 4);
    EXPECT_EQ(main->sizeField->GetText(), u"1920"_s);
    EXPECT_EQ(main->boxHeightField->GetText(), u"1080"_s);
    EXPECT_TRUE(shown(main->boxHeightField));
}

// Typed under each kind of side, kept while another kind is shown, by the
// group and the menu alike.
TEST_F(MainFormSizesTest, EachKindOfSideKeepsWhatWasTypedUnderIt) {
    start();
    showActive();
    type(main->sizeField, u"1920"_s);  // 長辺
    main->sizeSideGroup->button(5)->click();
    EXPECT_EQ(main->sizeField->GetText(), u"100"_s);
    main->sizeSideGroup->button(2)->click();
    EXPECT_EQ(main->sizeField->GetText(), u"1920"_s);

    main->sideScaleAction->trigger();
    type(main->sizeField, u"25"_s);
    main->sideBoxAction->trigger();
    type(main->sizeField, u"640"_s);
    main->sideHeightAction->trigger();
    EXPECT_EQ(main->sizeField->GetText(), u"1920"_s);
    main->sizeSideGroup->button(5)->click();
    EXPECT_EQ(main->sizeField->GetText(), u"25"_s);
    main->sizeSideGroup->button(4)->click();
    EXPECT_EQ(main->sizeField->GetText(), u"640"_s);
    EXPECT_EQ(main->state().sizeText, u"640"_s);
}

class RunFromTheWindowTest : public MainFormSizesTest {
  protected:
    void SetUp() override {
        in = folder(u"in"_s);
        out = folder(u"out"_s);
        for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) {
            writeFile(in + u'/' + QLatin1String(name), jpegOf(gradientPicture(64, 48)));
        }
    }
    void startWithList() {
        start({in});
        editState([&](ToolState& s) { s.saveFolder = out; });
    }
    void emptyOut() const {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
    }
    QString in, out;
    std::vector<DesktopNotice> notices;
    DesktopNotifierOverride noticeCapture{
        [this](const DesktopNotice& notice) { notices.push_back(notice); }};
};

// "1.jpg" and "1.png" both become "1-s.jpg": the window names them and asks
// before the run; No converts nothing, Yes lets the later one (the PNG) win.
TEST_F(RunFromTheWindowTest, SameOutputNamesAreAskedAboutBeforeTheRun) {
    programOutput(u"convert"_s, {u"-size"_s, u"64x32"_s, u"gradient:red-blue"_s, in + u"/1.png"_s});
    startWithList();
    for (const bool go : {false, true}) {
        QStringList asked;
        QuestionBoxOverride answer([&](const ShownMessage& question) {
            asked.append(question.text);
            return go;
        });
        runConversion();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(u"1.jpg, 1.png → "_s + out + u"/1-s.jpg"_s))
            << asked[0].toStdString();
        EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), go ? 3 : 0);
    }
    EXPECT_EQ(sizeOf(out + u"/1-s.jpg"_s), QSize(160, 80));
    EXPECT_TRUE(messages.empty());
}

TEST_F(RunFromTheWindowTest, TheBoxAndThePercentGiveTheRunsSizes) {
    startWithList();
    main->sideScaleAction->trigger();
    editState([&](ToolState& s) { s.sizeText = u"50"_s; });
    runConversion();
    EXPECT_EQ(sizeOf(out + u"/1-s.jpg"_s), QSize(32, 24));

    emptyOut();
    main->sideBoxAction->trigger();
    editState([&](ToolState& s) { s.sizeText = u"40"_s; });
    editState([&](ToolState& s) { s.options.BoxHeight = 20; });
    runConversion();
    EXPECT_EQ(sizeOf(out + u"/2-s.jpg"_s), QSize(27, 20));  // 64x48 meets the box's height
    EXPECT_TRUE(messages.empty());

    // A percent out of range (stored by hand) is the run's error, in its words.
    emptyOut();
    editState([&](ToolState& s) {
        s.options.SizePos = SizeMode::smScale;
        s.sizeText = u"150"_s;
    });
    runConversion();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"倍率 150% は 1～100% の範囲にありません."_s);
}

TEST_F(RunFromTheWindowTest, APresetIsSavedAppliedReplacedAndRemovedThroughTheMenu) {
    startWithList();
    PresetsMenu* presets = main->presetsMenu;
    EXPECT_EQ(presets->menu->title(), u"プリセット(&T)"_s);
    EXPECT_FALSE(presets->deleteAction->isEnabled());
    editState([&](ToolState& s) {
        s.options.SizePos = SizeMode::smFitBox;
        s.sizeText = u"1920"_s;
        s.options.BoxHeight = 1080;
        s.options.Quality = 85;
        s.options.MaxFileSize = 500 * 1024;
        s.options.Rotation = RotationMode::rmRight90;
    });
    {
        InputBoxOverride name([](const QString&, const QString&) { return u"週報 & web"_s; });
        presets->saveAction->trigger();
    }
    ASSERT_EQ(presets->presetItems().size(), 1);
    EXPECT_EQ(presets->presetItems()[0]->text(), u"週報 && web"_s);
    EXPECT_TRUE(presets->deleteAction->isEnabled());

    const ToolState saved = main->state();
    editState([&](ToolState& s) {
        s.options = ConversionSettings();
        s.sizeText = u"160"_s;
    });
    presets->presetItems()[0]->trigger();
    ToolState expected = saved;             // every option back; folders and list untouched
    expected.sizesAside.pixels = u"160"_s;  // the long side's, for choosing it again
    EXPECT_EQ(main->state(), expected);
    EXPECT_TRUE(shown(main->boxHeightField));
    EXPECT_EQ(main->qualityLabel->text(), u"85%"_s);
    EXPECT_EQ(main->turnGroup->ItemIndex(), static_cast<int>(RotationMode::rmRight90));

    // Saving under a name that exists asks first; No keeps the preset.
    editState([&](ToolState& s) { s.options.Quality = 40; });
    for (const bool replace : {false, true}) {
        QStringList asked;
        InputBoxOverride name([](const QString&, const QString&) { return u"週報 & WEB"_s; });
        QuestionBoxOverride answer([&](const ShownMessage& question) {
            asked.append(question.text);
            return replace;
        });
        presets->saveAction->trigger();
        EXPECT_EQ(asked.size(), 1);
        EXPECT_EQ(presets->presetItems().size(), 1);
        ToolState applied;
        ASSERT_TRUE(applyPreset(*registry, u"週報 & web"_s, applied).found);
        EXPECT_EQ(applied.options.Quality, replace ? 40 : 85);
    }

    ItemChoiceOverride choice([](const QString&, const QStringList& items) {
        EXPECT_EQ(items.size(), 1);  // one preset, however its name's case was written
        return std::optional<QString>(items[0]);
    });
    presets->deleteAction->trigger();
    EXPECT_TRUE(presets->presetItems().isEmpty());
    EXPECT_TRUE(presetNames(*registry).isEmpty());
    EXPECT_FALSE(presets->deleteAction->isEnabled());
    EXPECT_TRUE(messages.empty());
}

// A store that cannot be read is said where the presets would be, with the
// reason, rather than shown as holding none.
TEST_F(RunFromTheWindowTest, AStoreThatCannotBeReadIsSaidInThePresetsMenu) {
    startWithList();
    const QString file = registry->filePath(platform::RegistryRoot::CurrentUser);
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    main->presetsMenu->rebuild();
    const QAction* first = main->presetsMenu->menu->actions().value(0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->text(), u"（プリセットを読み込めません）"_s);
    EXPECT_TRUE(first->toolTip().contains(u"フォルダです"_s)) << first->toolTip().toStdString();
    QDir(file).removeRecursively();
}

// A kept file, a written one over the file-size limit and a failure: the
// box counts each, names the failed file with its reason and the file over
// the limit, copies it all and opens the save folder.
TEST_F(RunFromTheWindowTest, TheSummaryCountsWhatTheRunDidAndOpensTheSaveFolder) {
    writeFile(out + u"/2-s.jpg"_s, "old");
    writeFile(in + u"/3.jpg"_s, "broken");
    startWithList();
    editState([&](ToolState& s) { s.options.MaxFileSize = 100; });  // no JPEG fits
    whenShown(main->overwriteDialog, [&] { main->overwriteDialog->noButton->click(); });
    runConversion();
    EXPECT_TRUE(messages.empty()) << "a file's own failure is named in the summary, not a box";

    RunSummaryBox* box = main->runSummary;
    ASSERT_TRUE(box->isVisible());
    const QLocale english(QLocale::English);  // "12,345" as the summary writes it
    const QString before = english.toString(QFileInfo(in + u"/1.jpg"_s).size());
    const QString after = english.toString(QFileInfo(out + u"/1-s.jpg"_s).size());
    const QStringList lines = box->countsLabel->text().split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], u"書き出し 1、スキップ 1、失敗 1 ファイル"_s);
    EXPECT_TRUE(lines[1].contains(u"(%1 バイト) → "_s.arg(before))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(u"(%1 バイト)"_s.arg(after))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(u"時間: "_s));
    ASSERT_EQ(box->fileLists.size(), 2u);
    EXPECT_EQ(box->fileLists[0].heading->text(), u"変換できなかったファイル（1 個）:"_s);
    ASSERT_EQ(box->fileLists[0].files->count(), 1);
    EXPECT_EQ(box->fileLists[0].files->item(0)->text(),
              u"ファイル %1/3.jpg は JPEG ファイルではありません"_s.arg(in));
    ASSERT_EQ(box->fileLists[1].files->count(), 1);
    EXPECT_EQ(box->fileLists[1].files->item(0)->text(), in + u"/1.jpg"_s);
    EXPECT_TRUE(box->fileLists[1].heading->text().startsWith(u"最低画質でも"_s));
    box->copyButton->click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(
        u"変換できなかったファイル（1 個）:\n  ファイル %1/3.jpg は JPEG ファイルではありません\n"
        u"最低画質でもファイルサイズ上限を超えたファイル（1 個、最低画質で保存）:\n  %1/1.jpg\n"_s
            .arg(in)))
        << QGuiApplication::clipboard()->text().toStdString();

    std::vector<QUrl> opened;
    UrlOpenerOverride opener([&](const QUrl& address) { opened.push_back(address); });
    box->openFolderButton->click();
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(out)});
    box->closeButton->click();
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(notices.empty());  // a short run

    // The next run shows its own summary; nothing is over a limit now.
    emptyOut();
    editState([&](ToolState& s) {
        s.options.MaxFileSize = 0;
        s.files.pop_back();  // 3.jpg
    });
    runConversion();
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->countsLabel->text().startsWith(u"書き出し 2、スキップ 0、失敗 0 ファイル"_s));
    EXPECT_TRUE(box->fileLists.empty());
}

// Twenty photos, three of which cannot be read: the window writes the other
// seventeen, shows no error box and names the three with their reasons,
// exactly as kobaru-batch words them.
TEST_F(RunFromTheWindowTest, ThreeUnreadableOfTwentyAreNamedAndTheRestWritten) {
    emptyOut();
    QDir(in).removeRecursively();
    QDir().mkpath(in);
    const std::vector<UnreadablePhoto> unreadable = writePhotosWithThreeUnreadable(in, 20);
    startWithList();
    runConversion();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 17);
    const RunSummaryBox* box = main->runSummary;
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(
        box->countsLabel->text().startsWith(u"書き出し 17、スキップ 0、失敗 3 ファイル\n"_s))
        << box->countsLabel->text().toStdString();
    ASSERT_EQ(box->fileLists.size(), 1u);
    const QListWidget* failed = box->fileLists[0].files;
    ASSERT_EQ(failed->count(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString line = failed->item(i)->text();
        EXPECT_TRUE(line.startsWith(u"ファイル %1/%2 "_s.arg(in, unreadable[i].name) +
                                    unreadable[i].saying))
            << line.toStdString();
    }
    EXPECT_TRUE(failed->item(2)->text().contains(u"BMP"_s))
        << failed->item(2)->text().toStdString();
}

// A cancelled run says so, and how many files it left, in the box and in the
// desktop's notice, which is titled as a cancel.
TEST_F(RunFromTheWindowTest, ACancelledRunSaysItWasStoppedAndHowManyItLeft) {
    start();
    BatchResult result;
    result.end = BatchEnd::Cancelled;
    result.summary.written = 5831;
    result.summary.stop = RunStop::ByUser;
    result.summary.left = 4169;
    result.summary.elapsed = std::chrono::seconds(600);
    main->notifyRunEnd(result);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, u"Kobaru: 変換を中止しました"_s);
    EXPECT_TRUE(
        notices[0].body.startsWith(u"中止しました（残り 4169 ファイルは変換していません）\n"_s))
        << notices[0].body.toStdString();
    main->showRunSummary(result);
    EXPECT_TRUE(main->runSummary->countsLabel->text().startsWith(
        u"中止しました（残り 4169 ファイルは変換していません）\n書き出し 5831、"_s));

    // A run that reached its end with files it could not convert says so too.
    notices.clear();
    result.end = BatchEnd::Completed;
    result.summary.stop = RunStop::None;
    result.summary.failures = {{u"/in/a.jpg"_s, Failure(FailureKind::EmptyFile, u"/in/a.jpg"_s)}};
    main->notifyRunEnd(result);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, u"Kobaru: 変換が終わりました（失敗 1 ファイル）"_s);
    EXPECT_TRUE(notices[0].body.endsWith(u"ファイル /in/a.jpg は空です（0 バイト）"_s))
        << notices[0].body.toStdString();
}

// A photo cut short is written, counted apart and named in a list of its
// own; a run without one hides the list.
TEST_F(RunFromTheWindowTest, TheSummaryNamesAPhotoThatWasCutShort) {
    const QByteArray whole = readFile(in + u"/2.jpg"_s);
    writeFile(in + u"/2.jpg"_s, whole.left(whole.size() - 2));  // no end of image
    startWithList();
    runConversion();
    RunSummaryBox* box = main->runSummary;
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(box->countsLabel->text().startsWith(
        u"書き出し 2、途中で切れたまま書き出し 1、スキップ 0、失敗 0 ファイル"_s))
        << box->countsLabel->text().toStdString();
    ASSERT_EQ(box->fileLists.size(), 1u);
    EXPECT_EQ(box->fileLists[0].heading->text(),
              u"途中で切れています（1 個、欠けた部分を補って書き出しました）:"_s);
    ASSERT_EQ(box->fileLists[0].files->count(), 1);
    EXPECT_EQ(box->fileLists[0].files->item(0)->text(), in + u"/2.jpg"_s);

    emptyOut();
    writeFile(in + u"/2.jpg"_s, whole);
    runConversion();
    EXPECT_TRUE(box->fileLists.empty());
}

// The end of a run is told on the desktop only when the program is not the
// active one and the run took more than 10 seconds: the run's result carries
// its time, so no test waits that long.
TEST_F(RunFromTheWindowTest, TheDesktopIsToldOnlyOfALongRunLeftAlone) {
    start();
    BatchResult result;
    result.summary.written = 3;
    struct Case {
        bool active;
        int seconds;
        bool told;
    };
    for (const Case c : {Case{false, 11, true}, Case{false, 10, false}, Case{true, 60, false}}) {
        SCOPED_TRACE(std::to_string(c.seconds) + (c.active ? " active" : " inactive"));
        if (c.active) {
            showActive();
        }
        ASSERT_EQ(QApplication::activeWindow() != nullptr, c.active);
        notices.clear();
        result.summary.elapsed = std::chrono::seconds(c.seconds);
        main->notifyRunEnd(result);
        ASSERT_EQ(notices.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(notices[0].title, u"Kobaru: 変換が終わりました"_s);
            EXPECT_EQ(notices[0].body, summaryText(result.summary).trimmed());
        }
    }
}

}  // namespace
}  // namespace kobaru
