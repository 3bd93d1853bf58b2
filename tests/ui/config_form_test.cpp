// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/config_form.h"
#include "controls/my_track_bar.h"
#include "controls/sa_num_edit.h"
#include "core/base/conversion_error.h"
#include "core/run/convert_file.h"
#include "core/formats/photo_image.h"
#include "dialog_test.h"
#include "photo_metadata_fixtures.h"
#include "settings/settings.h"
#include "reference_decode.h"
#include "test_pictures.h"
#include "ui/picture_file_dialog.h"
#include "ui/radio_group.h"
#include "ui/size_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using testing::DialogTest;
using testing::gradientPicture;
using testing::jpegOf;
using testing::writeFile;

// A progressive file whose header reads well but whose second scan is
// preceded by a second frame header: the decoder fails in the middle.
QByteArray withFailingScan(QByteArray bytes) {
    // The markers are searched as raw byte pairs, so the input has to be a progressive file with
    // at least two scans. Without them indexOf gives -1 and the offsets below are meaningless. The
    // caller passes a picture encoded with jpegOf's second argument set to true.
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC2", 2));
    const qsizetype firstScan = bytes.indexOf(QByteArray("\xFF\xDA", 2));
    // The search starts past the two marker bytes of the first scan; started at firstScan it would
    // find that same scan again.
    const qsizetype secondScan = bytes.indexOf(QByteArray("\xFF\xDA", 2), firstScan + 2);
    // The segment's length is stored high byte first. The casts matter where char is signed: a
    // byte of 0x80 or more would otherwise widen to a negative number and spoil the sum.
    const int length = (static_cast<unsigned char>(bytes[frame + 2]) << 8) |
                       static_cast<unsigned char>(bytes[frame + 3]);
    // The stored length counts its own two bytes but not the marker, hence the extra 2: a length
    // of 00 11 reads as 17 and copies 19 bytes. The first scan stays whole, so decoding starts and
    // fails later.
    bytes.insert(secondScan, bytes.mid(frame, 2 + length));
    return bytes;
}

// A point near the right end of a track bar's channel, where a press moves
// the thumb one page to the right.
QPoint rightOfChannel(const TMyTrackBar* bar) {
    // The style works out the channel from this option alone, so it has to carry the bar's real
    // range, position and ticks. A default option could describe a channel in another place than
    // the one on the screen.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.tickPosition = bar->tickPosition();
    option.tickInterval = bar->tickInterval();
    const QRect groove =
        bar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, bar);
    // The point is in the bar's own coordinates, as QTest's mouse functions expect. It lies two
    // pixels inside the right edge, so the thumb must still be to the left of it for the press to
    // count as a page step.
    return {groove.right() - 2, groove.center().y()};
}

// Fixture for the details dialog over a main window whose load folder holds one 640x480 JPEG,
// already selected. Tests set the main window's state first and open the dialog after that, since
// the state and the sample's path are handed over at opening.
class ConfigFormTest : public DialogTest {
  protected:
    // The order counts: the base class starts the program, the photo has to exist before the
    // folder is listed, and the row can be selected once listed() has seen the list filled.
    void SetUp() override {
        DialogTest::SetUp();
        photos = makeFolder(QStringLiteral("photos"));
        sample = photos + QStringLiteral("/sample.jpg");
        writeFile(sample, jpegOf(gradientPicture(640, 480)));
        editState([&](ToolState& s) { s.loadFolder = photos + u'/'; });  // a trailing delimiter is welcome
        main->listLoadFolder();
        listed();
        main->fileList->setCurrentIndex(main->fileList->model()->index(0, 0));
    }

    TConfigForm* dialog() const { return main->detailsDialog; }
    // isHidden() reads the widget's own flag, so the answer does not depend on whether the dialog
    // around it is on the screen.
    bool previewShown() const { return !dialog()->sampleImage->isHidden(); }
    // The sample is converted in the background: waits until no conversion
    // is in work.
    void settled() const {
        // A failed ASSERT leaves just this helper: the failure is recorded, but the calling test
        // runs on. The wait handles events meanwhile, which lets the background result reach the
        // dialog.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog()->sampleInWork(); }));
    }
    QString field(const TSaNumEdit* edit) const { return edit->GetText(); }
    QString dimensionsAfter() const {
        return field(dialog()->widthAfter) + u'x' + field(dialog()->heightAfter);
    }

    // Copies side, size, sharpness, quality and progressive. Rotation and the file-size limit are
    // left as they are, so a test that needs them sets them itself. The size travels as text
    // because the state holds it the way it is typed.
    void setMainOptions(const ConversionSettings& options) {
        editState([&](ToolState& s) { s.options.SizePos = options.SizePos; });
        editState([&](ToolState& s) { s.sizeText = QString::number(options.Size); });
        editState([&](ToolState& s) { s.options.Sharp = options.Sharp; });
        editState([&](ToolState& s) { s.options.Quality = options.Quality; });
        editState([&](ToolState& s) { s.options.Progressive = options.Progressive; });
    }
    // Opens the dialog over the main window's state and selection, without
    // blocking the test (the program opens it modally).
    void open() {
        // The dialog is filled before it is shown, so a test that waits for the preview sees the
        // values of this opening.
        dialog()->prepare(main->state(), main->detailsSamplePath());
        openDialog(dialog());
    }
    void openWithSample() {
        open();
        // Needs a sample that can be converted: with no selection or an unreadable file the
        // preview does not appear and the wait fails. Such tests call open() instead.
        ASSERT_TRUE(QTest::qWaitFor([this] { return previewShown(); }));
    }
    // The length of the file a batch writes from `path` with `options`.
    static QString batchLength(const ConversionSettings& options, const QString& path) {
        // Converts the file anew from disk on each call and returns the length as text, ready to
        // compare with a field of the dialog.
        return QString::number(convertFile(path, options).bytes.size());
    }
    QString batchLength(const ConversionSettings& options) const {
        return batchLength(options, sample);
    }

    QString photos;
    QString sample;
};

// The sample is the very file the batch writes with the same options, the
// main window's turn included: its bytes, its sides and its length.
TEST_F(ConfigFormTest, TheSampleIsConvertedAsABatchWritesIt) {
    struct Case {
        SizeMode side;
        const char* size;
        int sharp;
        int quality;
        bool progressive;
        RotationMode turn;
        const char* after;
    };
    // The side is measured after the turn. A left turn makes 640x480 into 480x640, so a short side
    // of 160 gives 160 x 640*160/480 = 213.3, cut to 160x213. A vertical side of 100 after a right
    // turn gives 75x100. The last case enlarges: 800 across gives 800x600.
    const Case cases[] = {
        {SizeMode::smLongSide, "160", 3, 70, false, RotationMode::rmNone, "160x120"},
        {SizeMode::smLongSide, "160", 3, 70, false, RotationMode::rmRight90, "120x160"},
        {SizeMode::smShortSide, "160", 3, 70, false, RotationMode::rmLeft90, "160x213"},
        {SizeMode::smLongSide, "160", 0, 0, false, RotationMode::rmFlipHorizontal, "160x120"},
        {SizeMode::smVertical, "100", 5, 100, true, RotationMode::rmRight90, "75x100"},
        {SizeMode::smHorizontal, "800", 1, 50, false, RotationMode::rm180, "800x600"},
    };
    for (const Case& c : cases) {
        ConversionSettings options;
        options.SizePos = c.side;
        options.Size = QString::fromLatin1(c.size).toInt();
        options.Sharp = c.sharp;
        options.Quality = c.quality;
        options.Progressive = c.progressive;
        options.Rotation = c.turn;
        SCOPED_TRACE(QStringLiteral("side %1 size %2 sharp %3 quality %4 turn %5")
                         .arg(int(c.side))
                         .arg(QLatin1StringView(c.size))
                         .arg(c.sharp)
                         .arg(c.quality)
                         .arg(int(c.turn))
                         .toStdString());
        setMainOptions(options);
        // setMainOptions leaves the turn out, so it is set here; the copy in `options` serves the
        // batch conversion compared below.
        editState([&](ToolState& s) { s.options.Rotation = c.turn; });
        openWithSample();
        settled();

        EXPECT_EQ(field(dialog()->fileSizeBefore), QString::number(QFileInfo(sample).size()));
        EXPECT_EQ(field(dialog()->widthBefore) + u'x' + field(dialog()->heightBefore),
                  QStringLiteral("640x480"));
        EXPECT_EQ(dimensionsAfter(), QString::fromLatin1(c.after));
        // The picture widget takes the size of the converted picture, one pixel for one pixel, so
        // its own sides are a second check of the result.
        EXPECT_EQ(
            QStringLiteral("%1x%2").arg(dialog()->sampleImage->width()).arg(dialog()->sampleImage->height()),
            QString::fromLatin1(c.after));
        EXPECT_EQ(dialog()->sharpnessLabel->text(), QString::number(c.sharp));
        EXPECT_EQ(dialog()->qualityLabel->text(), QStringLiteral("%1%").arg(c.quality));
        const QByteArray batch = convertFile(sample, options).bytes;
        // Compared as a bool, so a mismatch is reported without printing the bytes of both files.
        EXPECT_TRUE(dialog()->sampleFile() == batch);
        EXPECT_EQ(field(dialog()->fileSizeAfter), QString::number(batch.size()));
        // Closed at the end of each round, so that the next one opens with the new state of the
        // main window.
        dialog()->reject();
    }
    EXPECT_TRUE(messages.empty());
    // No wait cursor may be left on the application's stack after the last conversion.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// What the dialog shows of a photo, turned or not, with or without a
// file-size limit, is the file the window's run then writes of it.
TEST_F(ConfigFormTest, TheSampleIsTheFileTheRunThenWrites) {
    const QString out = makeFolder(u"out"_s);
    const QString written = out + u"/sample-s.jpg"_s;
    // Replaces the listed sample in place with an upright photo full of detail; the path and the
    // selection stay valid. The fixed seed makes the random picture repeatable.
    testing::programOutput(u"convert"_s, {u"-size"_s, u"480x640"_s, u"plasma:fractal"_s,
                                          u"-seed"_s, u"5"_s, u"-quality"_s, u"92"_s, sample});
    // A long side of 400 scales 480x640 by 0.625 to 300x400, and a right turn swaps the sides. The
    // limit of 12 * 1024 is 12288 bytes; 0 stands for no limit.
    const struct {
        RotationMode turn;
        int limit;
        const char* after;
    } cases[] = {
        {RotationMode::rmNone, 0, "300x400"},
        {RotationMode::rmRight90, 0, "400x300"},
        {RotationMode::rmRight90, 12 * 1024, "400x300"},
        {RotationMode::rmNone, 12 * 1024, "300x400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("turn %1 limit %2").arg(int(c.turn)).arg(c.limit).toStdString());
        editState([&](ToolState& s) {
            s.saveFolder = out;
            s.sizeText = u"400"_s;
            s.options.Quality = 95;
            s.options.Rotation = c.turn;
            s.options.MaxFileSize = c.limit;
        });
        openWithSample();
        settled();
        // Kept in a local copy, since the dialog is closed before the run whose file is compared
        // with it.
        const QByteArray shown = dialog()->sampleFile();
        EXPECT_EQ(dimensionsAfter(), QString::fromLatin1(c.after));
        EXPECT_EQ(field(dialog()->fileSizeAfter), QString::number(shown.size()));
        // The label names a quality just when a limit made the program choose one; without a limit
        // it stays empty.
        EXPECT_EQ(dialog()->chosenQualityLabel->text().isEmpty(), c.limit == 0);
        dialog()->reject();

        // The previous round wrote the same name. With that file gone the run has nothing to ask
        // about overwriting, and the existence check proves that this run wrote it.
        QFile::remove(written);
        runConversion();
        ASSERT_TRUE(QFileInfo::exists(written));
        EXPECT_TRUE(testing::readFile(written) == shown);
        if (c.limit > 0) {
            EXPECT_LE(shown.size(), c.limit);
        }
    }
    EXPECT_TRUE(messages.empty());
}

// Follows one open dialog through button, check box, key, mouse and wheel. `options` is kept in
// step with the dialog by hand, so each expected length comes from a batch conversion with the
// same values.
TEST_F(ConfigFormTest, OnlyTheEndOfAChangeRecomputes) {
    ConversionSettings options;  // long side 160, sharpness 3, quality 70
    setMainOptions(options);
    openWithSample();
    // Checked without settled(): once the preview is shown, the length has to be there too.
    ASSERT_EQ(field(dialog()->fileSizeAfter), batchLength(options));

    click(dialog()->sizeSideGroup->button(3));
    options.SizePos = SizeMode::smShortSide;
    // The target size is worked out at once, before the background conversion ends: 640*160/480 =
    // 213.3, so 213x160.
    EXPECT_EQ(dimensionsAfter(), QStringLiteral("213x160"));
    settled();
    EXPECT_EQ(field(dialog()->fileSizeAfter), batchLength(options));

    click(dialog()->progressiveCheck);
    options.Progressive = true;
    settled();
    EXPECT_EQ(field(dialog()->fileSizeAfter), batchLength(options));

    // A key moves the quality; its release recomputes.
    const QString before = batchLength(options);
    options.Quality = 71;
    // Guards the checks below: if both qualities gave the same length, the field could not tell a
    // recomputation from none.
    ASSERT_NE(batchLength(options), before);
    dialog()->qualityBar->setFocus();
    QTest::keyPress(dialog()->qualityBar, Qt::Key_Right);
    EXPECT_EQ(dialog()->qualityLabel->text(), QStringLiteral("71%"));
    // While the key is down the label has moved from 70 to 71, yet no conversion is started and
    // the old length stands.
    EXPECT_FALSE(dialog()->sampleInWork());
    EXPECT_EQ(field(dialog()->fileSizeAfter), before);
    QTest::keyRelease(dialog()->qualityBar, Qt::Key_Right);
    settled();
    EXPECT_EQ(field(dialog()->fileSizeAfter), batchLength(options));

    // A press on the sharpness channel moves the thumb; the release recomputes.
    TMyTrackBar* sharpness = dialog()->sharpnessBar;
    const QPoint right = rightOfChannel(sharpness);
    const QString beforeSharp = batchLength(options);
    options.Sharp = 4;
    ASSERT_NE(batchLength(options), beforeSharp);
    // One page on this bar is one step, from 3 to 4. The press also gives the bar the focus, which
    // the wheel check further down relies on.
    QTest::mousePress(sharpness, Qt::LeftButton, {}, right);
    EXPECT_EQ(dialog()->sharpnessLabel->text(), QStringLiteral("4"));
    EXPECT_FALSE(dialog()->sampleInWork());
    EXPECT_EQ(field(dialog()->fileSizeAfter), beforeSharp);
    QTest::mouseRelease(sharpness, Qt::LeftButton, {}, right);
    settled();
    EXPECT_EQ(field(dialog()->fileSizeAfter), batchLength(options));

    // The wheel works the focused bar only: over the quality bar while the
    // sharpness bar has the focus it changes nothing.
    const QPoint centre = dialog()->qualityBar->rect().center();
    const auto turnOverQuality = [&] {
        // An angle of 120 is one notch of a usual wheel. The event is sent straight to the quality
        // bar, so whether it acts depends on the bar and not on where the pointer is.
        QWheelEvent wheel(centre, dialog()->qualityBar->mapToGlobal(centre), {}, {0, 120},
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(dialog()->qualityBar, &wheel);
    };
    ASSERT_TRUE(sharpness->hasFocus());
    turnOverQuality();
    // Gives a recomputation that was merely queued the chance to start before its absence is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog()->sampleInWork());
    EXPECT_EQ(dialog()->qualityLabel->text(), QStringLiteral("71%"));
    EXPECT_EQ(field(dialog()->fileSizeAfter), batchLength(options));

    // On the focused bar it moves the thumb without a release: the preview
    // follows.
    dialog()->qualityBar->setFocus();
    turnOverQuality();
    // Read back rather than assumed, because the steps for one notch depend on the system's scroll
    // setting.
    options.Quality = dialog()->qualityBar->Position();
    ASSERT_NE(options.Quality, 71);
    // Waits for the length itself: settled() sees just a conversion already in work and would pass
    // at once if none had begun yet.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return field(dialog()->fileSizeAfter) == batchLength(options); }));
    EXPECT_TRUE(messages.empty());
    dialog()->reject();
}

// A sample is opened and closed first, so that values left over from it would show up as something
// other than 0.
TEST_F(ConfigFormTest, WithoutASelectedFileNothingIsShownOrComputed) {
    openWithSample();
    dialog()->reject();  // the sample goes with the dialog
    main->fileList->clearSelection();
    open();
    QCoreApplication::processEvents();
    EXPECT_FALSE(previewShown());
    for (const TSaNumEdit* edit :
         {dialog()->fileSizeBefore, dialog()->widthBefore, dialog()->heightBefore, dialog()->fileSizeAfter,
          dialog()->widthAfter, dialog()->heightAfter}) {
        EXPECT_EQ(field(edit), QStringLiteral("0"));
    }
    dialog()->qualityBar->setFocus();
    // The controls still work without a sample: the click presses and releases, which moves the
    // quality from 70 to 69 but has nothing to convert.
    QTest::keyClick(dialog()->qualityBar, Qt::Key_Left);
    click(dialog()->sizeSideGroup->button(0));
    EXPECT_EQ(dialog()->qualityLabel->text(), QStringLiteral("69%"));
    EXPECT_EQ(field(dialog()->widthAfter), QStringLiteral("0"));
    EXPECT_FALSE(previewShown());
    EXPECT_TRUE(messages.empty());
    dialog()->reject();
}

TEST_F(ConfigFormTest, OkWritesTheValuesBackAndCancelDropsThem) {
    ConversionSettings options;
    setMainOptions(options);
    // Cancel has to come first: it leaves the main window at side 2 and quality 70, which the
    // checks at the start of both rounds expect. After OK they would no longer hold.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "cancel");
        bool shown = false;
        // Registered before openDetails(), which does not return until the dialog is closed; the
        // steps run while it is open, and the last click ends it.
        whenShown(dialog(), [&] {
            shown = QTest::qWaitFor([this] { return previewShown(); });
            EXPECT_EQ(dialog()->sizeSideGroup->ItemIndex(), 2);  // the main window's values again
            EXPECT_EQ(dialog()->qualityBar->Position(), 70);
            click(dialog()->sizeSideGroup->button(3));
            dialog()->sizeField->SetText(QStringLiteral("640"));
            dialog()->sharpnessBar->SetPosition(5);
            dialog()->qualityBar->SetPosition(85);
            click(dialog()->progressiveCheck);
            EXPECT_EQ(dialog()->qualityLabel->text(), QStringLiteral("85%"));
            click(confirm ? dialog()->acceptButton : dialog()->rejectButton);
        });
        main->openDetails();  // as "詳細設定変更" opens it
        // Proves that the steps above ran and saw the preview; had they been skipped, their own
        // checks could not have failed.
        EXPECT_TRUE(shown);
        EXPECT_FALSE(dialog()->isVisible());
        EXPECT_EQ(main->sizeSideGroup->ItemIndex(), confirm ? 3 : 2);
        EXPECT_EQ(main->sizeField->GetText(), confirm ? u"640"_s : u"160"_s);
        EXPECT_EQ(main->state().options.Sharp, confirm ? 5 : 3);
        EXPECT_EQ(main->sharpnessLabel->text(), confirm ? u"5"_s : u"3"_s);
        EXPECT_EQ(main->state().options.Quality, confirm ? 85 : 70);
        EXPECT_EQ(main->qualityLabel->text(), confirm ? u"85%"_s : u"70%"_s);
        EXPECT_EQ(main->progressiveMark->isChecked(), confirm);
    }
}

TEST_F(ConfigFormTest, FailuresAreReportedAndTheDialogStaysOpen) {
    ConversionSettings options;
    setMainOptions(options);
    openWithSample();
    // Kept as the last good result: the failing samples below must not replace it.
    const QString lengthAfter = field(dialog()->fileSizeAfter);
    const QString broken = photos + QStringLiteral("/broken.jpg");
    const QString damaged = photos + QStringLiteral("/damaged.jpg");
    writeFile(broken, QByteArray("not a jpeg at all"));
    writeFile(damaged, withFailingScan(jpegOf(gradientPicture(320, 320), true)));
    QString chosen;
    // Stands in for the file dialog while it is in scope. `chosen` is captured by reference, so
    // each case sets it before clicking the button.
    const PictureFileChooserOverride chooser(
        [&](const QString&, bool) { return QStringList{chosen}; });

    // A file that cannot be read changes nothing.
    chosen = photos + QStringLiteral("/missing.jpg");
    click(dialog()->openSampleButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.back().text,
              QStringLiteral("ファイル %1 は開けません（見つかりません）.").arg(chosen));
    EXPECT_EQ(field(dialog()->fileSizeBefore), QString::number(QFileInfo(sample).size()));

    // A header that cannot be read: only the file's length is new, and the
    // file stays the sample, failing each recomputation the same way.
    chosen = broken;
    click(dialog()->openSampleButton);
    settled();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages.back().text,
              QStringLiteral("ファイル %1 は JPEG ファイルではありません.").arg(broken));
    // The text written to broken.jpg is 17 bytes long, while width, target size and preview still
    // come from the first sample.
    EXPECT_EQ(field(dialog()->fileSizeBefore), QStringLiteral("17"));
    EXPECT_EQ(field(dialog()->widthBefore), QStringLiteral("640"));
    EXPECT_EQ(dimensionsAfter(), QStringLiteral("160x120"));
    EXPECT_TRUE(previewShown());
    // From here on the side is the short one, which also holds for the damaged file below.
    click(dialog()->sizeSideGroup->button(3));
    settled();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].text, messages[1].text);

    // A scan that fails: the new target size is shown, the rest is kept.
    chosen = damaged;
    click(dialog()->openSampleButton);
    settled();
    ASSERT_EQ(messages.size(), 4u);
    // Just the start is compared, since the number and words after it come from the JPEG decoder.
    EXPECT_TRUE(messages.back().text.startsWith(
        QStringLiteral("ファイル %1 は壊れているか読めない JPEG です（JPEG エラー #").arg(damaged)))
        << messages.back().text.toStdString();
    EXPECT_EQ(field(dialog()->widthBefore), QStringLiteral("320"));
    // The header of the damaged file reads well, so its 320x320 gives a target of 160x160 although
    // the conversion fails; the length stays that of the last good result.
    EXPECT_EQ(dimensionsAfter(), QStringLiteral("160x160"));
    EXPECT_EQ(field(dialog()->fileSizeAfter), lengthAfter);

    for (const ShownMessage& m : messages) {
        EXPECT_EQ(m.icon, QMessageBox::Critical);
    }
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    dialog()->reject();
}

TEST_F(ConfigFormTest, TheSelectedEntryIsReadFromTheLoadFolder) {
    QFile::remove(sample);  // listed, then gone
    // Not openWithSample(), because no preview appears for a missing file; the message is what the
    // test waits for.
    open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.empty(); }));
    // One delimiter between the folder (given with its own) and the name.
    EXPECT_EQ(messages[0].text,
              QStringLiteral("ファイル %1/sample.jpg は開けません（見つかりません）.").arg(photos));
    EXPECT_FALSE(previewShown());
    EXPECT_TRUE(dialog()->isVisible());
    dialog()->reject();
}

TEST_F(ConfigFormTest, ANewSizeFromTheSizeDialogRecomputes) {
    ConversionSettings options;
    setMainOptions(options);
    openWithSample();
    TSizeForm* sizeForm = main->sizeDialog;
    for (const bool confirm : {false, true}) {
        // Queued before the click, because the click returns only after the size dialog is closed.
        // The timer then fires inside that dialog's event loop, so the captured locals are still
        // alive.
        QTimer::singleShot(0, [&] {
            if (becomesActive(sizeForm)) {
                sizeForm->sizeField->SetText(QStringLiteral("320"));
                click(confirm ? sizeForm->acceptButton : sizeForm->rejectButton);
            } else {
                // Closes the dialog even if it did not become active; otherwise the click below
                // would not return and the test would hang.
                sizeForm->reject();
            }
        });
        click(dialog()->sizeButton);
        EXPECT_EQ(dimensionsAfter(), confirm ? u"320x240"_s : u"160x120"_s);
    }
    options.Size = 320;
    settled();
    EXPECT_EQ(field(dialog()->fileSizeAfter), batchLength(options));
    // The new size belongs to the details dialog until its OK is clicked, so the main window keeps
    // 160.
    EXPECT_EQ(main->sizeField->GetText(), QStringLiteral("160"));
    dialog()->reject();
}

TEST_F(ConfigFormTest, ATaggedSampleIsShownAndConvertedUpright) {
    // Orientation 8 means that the stored 640x480 picture is shown after a quarter turn to the
    // left, as 480x640. The long side is then the height, and 160 gives 120x160.
    writeFile(sample,
              testing::withPhotoMetadata(jpegOf(gradientPicture(640, 480)), {.orientation = 8}));
    ConversionSettings options;
    setMainOptions(options);
    openWithSample();
    settled();
    EXPECT_EQ(field(dialog()->widthBefore) + u'x' + field(dialog()->heightBefore),
              QStringLiteral("480x640"));
    EXPECT_EQ(dimensionsAfter(), QStringLiteral("120x160"));
    EXPECT_EQ(dialog()->sampleImage->size(), QSize(120, 160));
    // The sample is converted as the batch converts the file.
    EXPECT_EQ(field(dialog()->fileSizeAfter), batchLength(options));
    dialog()->reject();
}

// A phone's HEIC as the sample: read, shown and converted as the batch does.
TEST_F(ConfigFormTest, AHeicSampleIsConvertedAsABatchWritesIt) {
    const QString png = photos + QStringLiteral("/source.png");
    testing::programOutput(u"convert"_s, {u"-size"_s, u"640x480"_s, u"gradient:red-blue"_s, png});
    const QString heic = photos + QStringLiteral("/a-phone.HEIC");
    // The PNG is a step on the way to the HEIC and stays in the folder, so the list now holds
    // three pictures.
    testing::programOutput(u"heif-enc"_s, {u"-q"_s, u"60"_s, png, u"-o"_s, heic});
    main->listLoadFolder();
    listed();
    // Row 0 is the HEIC because "a-phone" sorts before "sample" and "source"; the assertion below
    // stops the test if the order differs.
    main->fileList->setCurrentIndex(main->fileList->model()->index(0, 0));
    ASSERT_EQ(main->detailsSamplePath(), heic);
    ConversionSettings options;
    setMainOptions(options);
    openWithSample();
    settled();
    EXPECT_EQ(field(dialog()->widthBefore) + u'x' + field(dialog()->heightBefore),
              QStringLiteral("640x480"));
    EXPECT_EQ(dimensionsAfter(), QStringLiteral("160x120"));
    EXPECT_EQ(field(dialog()->fileSizeAfter), batchLength(options, heic));
    dialog()->reject();
}

TEST_F(ConfigFormTest, TheOpenPictureDialogStartsWhereTheLastChoiceWas) {
    const QString other = makeFolder(QStringLiteral("elsewhere"));
    writeFile(other + QStringLiteral("/square.jpg"), jpegOf(gradientPicture(300, 300)));
    QStringList startFolders;
    const PictureFileChooserOverride chooser([&](const QString& start, bool several) {
        EXPECT_FALSE(several);
        // Records the folder offered at each opening; the same file is returned both times, so
        // just the start folder can differ.
        startFolders << start;
        return QStringList{other + QStringLiteral("/square.jpg")};
    });
    main->fileList->clearSelection();
    open();
    click(dialog()->openSampleButton);
    EXPECT_EQ(dimensionsAfter(), QStringLiteral("160x160"));  // a square: both sides
    settled();
    EXPECT_TRUE(previewShown());
    // The second opening is there for its start folder: the folder of the file picked before, not
    // the load folder again.
    click(dialog()->openSampleButton);
    ASSERT_EQ(startFolders.size(), 2);
    EXPECT_EQ(startFolders[0], userPicturesFolder());  // the load folder at start-up
    EXPECT_EQ(startFolders[1], other);
    dialog()->reject();
}

}  // namespace
}  // namespace kobaru
