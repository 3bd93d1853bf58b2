// SPDX-License-Identifier: GPL-3.0-or-later
// The detail dialog's file-size limit and its sides "枠内" and "倍率", and the
// size dialog under those two sides.
#include "controls/sa_num_edit.h"
#include "core/run/convert_file.h"
#include "dialog_test.h"
#include "test_pictures.h"
#include "ui/config_form.h"
#include "ui/radio_group.h"
#include "ui/size_form.h"
#include "ui/spin_button.h"

#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using testing::DialogTest;
using testing::gradientPicture;
using testing::jpegOf;
using testing::readFile;
using testing::writeFile;

// Drives the detail and size dialogs through the main window and checks what they show and what
// the window's state holds afterwards. SetUp lists a folder with one 640 x 480 JPEG and selects
// it, so the detail dialog has a sample to convert. Each test sets the state with editState,
// queues its clicks with whenShown and then opens the dialog; the queued steps have to close it,
// because the opening call returns only then. Expected sizes follow from the 640 x 480 sample or
// from a direct call of convertToJpeg.
class ConfigFormSizesTest : public DialogTest {
  protected:
    // The order matters: the file must exist before the folder is listed, and the list must be
    // filled before its first row can be selected.
    void SetUp() override {
        DialogTest::SetUp();
        const QString photos = makeFolder(u"photos"_s);
        sample = photos + u"/sample.jpg"_s;
        writeFile(sample, jpegOf(gradientPicture(640, 480)));
        editState([&](ToolState& s) { s.loadFolder = photos; });
        main->listLoadFolder();
        listed();
        main->fileList->setCurrentIndex(main->fileList->model()->index(0, 0));
    }
    TConfigForm* dialog() const { return main->detailsDialog; }
    // Waits for both conditions, since an earlier sample can still be visible while a new
    // conversion runs. Gives false if the wait times out.
    bool sampleShown() const {
        return QTest::qWaitFor([this] {
            return !dialog()->sampleImage->isHidden() && !dialog()->sampleInWork();
        });
    }
    // Opens the dialog as "詳細設定変更" does, runs `use` in it once its
    // sample is shown, and gives back what the main window then holds.
    ConversionSettings throughTheDialog(const std::function<void()>& use) {
        // Stays false if the dialog never appears or its sample never arrives, so the check after
        // openDetails catches both.
        bool used = false;
        // Queued before openDetails, which blocks while the dialog is open. For the same reason
        // `use` must end by accepting or rejecting.
        whenShown(dialog(), [&] {
            used = sampleShown();
            use();
        });
        main->openDetails();
        EXPECT_TRUE(used);
        return main->state().options;
    }
    QString sample;
};

// Off, or a size in KB: 1 KB is 1024 bytes; a limit given in other units
// (kobaru-batch takes "500KB") stays exact unless its field is changed.
TEST_F(ConfigFormSizesTest, TheLimitGoesBackAndForthInKilobytes) {
    ConversionSettings options = throughTheDialog([&] {
        EXPECT_FALSE(dialog()->sizeLimitCheck->isChecked());
        EXPECT_FALSE(dialog()->sizeLimitField->isEnabled());
        // With the limit off the field still offers 500, although the stored limit is 0.
        EXPECT_EQ(dialog()->sizeLimitField->GetText(), u"500"_s);
        EXPECT_TRUE(dialog()->chosenQualityLabel->text().isEmpty());
        click(dialog()->sizeLimitCheck);
        EXPECT_TRUE(dialog()->sizeLimitField->isEnabled());
        dialog()->sizeLimitField->SetText(u"300"_s);
        click(dialog()->acceptButton);
    });
    EXPECT_EQ(options.MaxFileSize, 300 * 1024);

    options = throughTheDialog([&] {
        EXPECT_TRUE(dialog()->sizeLimitCheck->isChecked());
        EXPECT_EQ(dialog()->sizeLimitField->GetText(), u"300"_s);
        // Unticking the box is enough to store 0; the 300 left in the field does not count.
        click(dialog()->sizeLimitCheck);
        click(dialog()->acceptButton);
    });
    EXPECT_EQ(options.MaxFileSize, 0);

    // 500000 / 1024 is 488.28, shown as 488. Reading the field back would give 488 * 1024 =
    // 499712, so the unchanged 500000 below proves that an untouched field does not overwrite the
    // limit.
    editState([&](ToolState& s) { s.options.MaxFileSize = 500000; });
    options = throughTheDialog([&] {
        EXPECT_EQ(dialog()->sizeLimitField->GetText(), u"488"_s);
        click(dialog()->acceptButton);
    });
    EXPECT_EQ(options.MaxFileSize, 500000);
    EXPECT_TRUE(messages.empty());
}

// The sample is encoded as the batch encodes it under the limit: the same
// bytes, and beside the limit the quality the search chose.
TEST_F(ConfigFormSizesTest, TheSampleShowsTheQualityTheLimitChose) {
    ConversionSettings expected;
    expected.Size = 400;
    expected.Quality = 95;
    expected.MaxFileSize = 6 * 1024;
    editState([&](ToolState& s) {
        s.sizeText = u"400"_s;
        s.options.Quality = 95;
        s.options.MaxFileSize = expected.MaxFileSize;
    });
    const EncodedPhoto batch = convertPhoto(readFile(sample), expected);
    ASSERT_LT(batch.quality, 95);
    ASSERT_TRUE(batch.withinSizeLimit);
    throughTheDialog([&] {
        EXPECT_EQ(dialog()->chosenQualityLabel->text(), u"→ %1%"_s.arg(batch.quality));
        EXPECT_EQ(dialog()->fileSizeAfter->GetText(), QString::number(batch.bytes.size()));
        click(dialog()->sizeLimitCheck);  // off: the set quality, no chosen one
        EXPECT_TRUE(sampleShown());
        EXPECT_TRUE(dialog()->chosenQualityLabel->text().isEmpty());
        dialog()->reject();
    });
    EXPECT_TRUE(messages.empty());
}

TEST_F(ConfigFormSizesTest, TheBoxAndThePercentAreOfferedAndGoBackToTheWindow) {
    editState([&](ToolState& s) { s.options.BoxHeight = 100; });
    const ConversionSettings options = throughTheDialog([&] {
        EXPECT_EQ(dialog()->sizeSideGroup->count(), 6);
        EXPECT_FALSE(dialog()->boxHeightField->isEnabled());
        // The height is the tighter bound: 100 / 480 is less than 160 / 640, so the width becomes
        // 640 * 100 / 480 = 133.
        click(dialog()->sizeSideGroup->button(4));  // 枠内 160 x 100
        EXPECT_TRUE(dialog()->boxHeightField->isEnabled());
        EXPECT_TRUE(sampleShown());
        EXPECT_EQ(dialog()->widthAfter->GetText() + u'x' + dialog()->heightAfter->GetText(),
                  u"133x100"_s);
        // 160 lies above the percent range and is shown as 100, which leaves the sample at its
        // full 640 x 480.
        click(dialog()->sizeSideGroup->button(5));  // 倍率: 160 is 100 %
        EXPECT_EQ(dialog()->sizeField->GetText(), u"100"_s);
        EXPECT_EQ(dialog()->sizeField->RightMark(), u"%"_s);
        EXPECT_TRUE(sampleShown());
        EXPECT_EQ(dialog()->widthAfter->GetText() + u'x' + dialog()->heightAfter->GetText(),
                  u"640x480"_s);
        // Going back to the box has to bring back the 160 that the percent side cut to 100; the
        // main window's field shows it below.
        click(dialog()->sizeSideGroup->button(4));
        click(dialog()->acceptButton);
    });
    EXPECT_EQ(options.SizePos, SizeMode::smFitBox);
    EXPECT_EQ(main->sizeField->GetText(), u"160"_s);
    EXPECT_EQ(main->boxHeightField->GetText(), u"100"_s);
    EXPECT_TRUE(messages.empty());
}

// Under "枠内" the size dialog sets the box's width and height, each in
// 8-3999; under "倍率" the percent, its arrows kept within 1-100.
TEST_F(ConfigFormSizesTest, TheSizeDialogSetsTheBoxOrThePercent) {
    TSizeForm* sizes = main->sizeDialog;
    editState([&](ToolState& s) {
        s.options.SizePos = SizeMode::smFitBox;
        s.sizeText = u"1920"_s;
        s.options.BoxHeight = 1000;
    });
    whenShown(sizes, [&] {
        EXPECT_FALSE(sizes->boxHeightField->isHidden());
        EXPECT_EQ(sizes->boxHeightField->GetText(), u"1000"_s);
        // The spins are indexed from the thousands down: 1000 goes up to 1100 here, then the last
        // digit's spin takes it to 1099.
        click(sizes->boxHeightSpins[1]->upButton());  // hundreds
        click(sizes->boxHeightSpins[3]->downButton());
        EXPECT_EQ(sizes->boxHeightField->GetText(), u"1099"_s);
        // The field accepts 9999 as typed; the limit of 3999 is applied by the time the dialog has
        // been accepted.
        sizes->boxHeightField->SetText(u"9999"_s);
        click(sizes->acceptButton);
    });
    main->openSize();
    EXPECT_EQ(main->state().sizeText, u"1920"_s);
    EXPECT_EQ(main->state().options.BoxHeight, 3999);
    EXPECT_EQ(main->boxHeightField->GetText(), u"3999"_s);

    editState([&](ToolState& s) {
        s.options.SizePos = SizeMode::smScale;
        s.sizeText = u"50"_s;
    });
    whenShown(sizes, [&] {
        EXPECT_TRUE(sizes->boxHeightField->isHidden());
        EXPECT_EQ(sizes->rangeLabel->text(), u"(1～100%)"_s);
        // A step that would leave 1-100 is dropped, not cut to the limit: 50 + 100 stays 50 and
        // does not become 100. The field may hold 0 before a step, and the hundreds arrow then
        // takes it to 100.
        const struct {
            const char* before;
            TSpinButton* spin;
            bool up;
            const char* after;
        } steps[] = {{"50", sizes->hundredsSpin, true, "50"}, {"0", sizes->hundredsSpin, true, "100"},
                     {"95", sizes->onesSpin, true, "96"},     {"100", sizes->onesSpin, true, "100"},
                     {"1", sizes->onesSpin, false, "1"},      {"40", sizes->tensSpin, false, "30"}};
        for (const auto& step : steps) {
            sizes->sizeField->SetText(QString::fromLatin1(step.before));
            click(step.up ? step.spin->upButton() : step.spin->downButton());
            EXPECT_EQ(sizes->sizeField->GetText(), QString::fromLatin1(step.after)) << step.before;
        }
        // Typed text is treated differently from the arrows: 150 is brought to the nearest limit,
        // 100, on acceptance.
        sizes->sizeField->SetText(u"150"_s);
        click(sizes->acceptButton);
    });
    main->openSize();
    EXPECT_EQ(main->state().sizeText, u"100"_s);
    EXPECT_EQ(main->state().options.BoxHeight, 3999);  // not the percent's to change
    EXPECT_TRUE(messages.empty());
}

// Each kind of side keeps what it was given while another is looked at:
// the four sides their pixels, "枠内" its box, "倍率" its percent; and what
// the window was given under each goes to the dialog and back.
TEST_F(ConfigFormSizesTest, EachKindOfSideKeepsItsOwnSize) {
    editState([&](ToolState& s) { s.sizeText = u"1920"_s; });
    // The size dialog gives the shown side's field `text`.
    const auto sizeBecomes = [&](const QString& text) {
        whenShown(main->sizeDialog, [&] {
            main->sizeDialog->sizeField->SetText(text);
            click(main->sizeDialog->acceptButton);
        });
        click(dialog()->sizeButton);
    };
    const auto choose = [&](int side) {
        click(dialog()->sizeSideGroup->button(side));
        return dialog()->sizeField->GetText();
    };
    throughTheDialog([&] {
        EXPECT_EQ(choose(5), u"100"_s);  // 倍率 at first: 1920 brought within 1-100
        EXPECT_EQ(choose(2), u"1920"_s);
        EXPECT_EQ(choose(5), u"100"_s);
        sizeBecomes(u"50"_s);
        EXPECT_EQ(choose(3), u"1920"_s);  // 短辺: the pixels of the sides
        EXPECT_EQ(choose(4), u"1920"_s);  // 枠内 at first: the pixels it was left
        sizeBecomes(u"800"_s);
        EXPECT_EQ(choose(5), u"50"_s);
        EXPECT_EQ(choose(2), u"1920"_s);
        EXPECT_EQ(choose(4), u"800"_s);
        EXPECT_EQ(choose(2), u"1920"_s);
        click(dialog()->acceptButton);
    });
    EXPECT_EQ(main->sizeField->GetText(), u"1920"_s);
    main->sizeSideGroup->button(4)->click();
    EXPECT_EQ(main->sizeField->GetText(), u"800"_s);
    main->sizeSideGroup->button(5)->click();
    EXPECT_EQ(main->sizeField->GetText(), u"50"_s);

    // Given under 倍率 by the window, the dialog's sides find the window's.
    throughTheDialog([&] {
        EXPECT_EQ(dialog()->sizeField->GetText(), u"50"_s);
        EXPECT_EQ(choose(0), u"1920"_s);
        EXPECT_EQ(choose(4), u"800"_s);
        dialog()->reject();
    });
    EXPECT_EQ(main->sizeField->GetText(), u"50"_s);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace kobaru
