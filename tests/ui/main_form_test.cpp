// The main window driven as a user drives it: real windows (offscreen), real
// key and mouse events, real files in a temporary folder.
#include "controls/sa_num_edit.h"
#include "core/jpeg_image.h"
#include "test_pictures.h"
#include "ui/filtered_line_edit.h"
#include "ui/help_viewer.h"
#include "ui/message_form.h"
#include "ui/progress_form.h"
#include "ui/radio_group.h"
#include "ui/settings.h"
#include "ui_test_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

namespace kobaru {
namespace {

using namespace kobaru::testing;

QStringList entries(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) {
        names.append(list->item(i)->text());
    }
    return names;
}

bool allTicked(const QListWidget* list) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() != Qt::Checked) {
            return false;
        }
    }
    return true;
}

struct ButtonStates {
    bool convert, selectAll, deselectAll;
    friend bool operator==(const ButtonStates&, const ButtonStates&) = default;
};

class MainFormTest : public UiTest {
  protected:
    void SetUp() override { QDir().mkpath(programFolder()); }

    ButtonStates buttons() const {
        return {main->BitBtn1->isEnabled(), main->BitBtn2->isEnabled(), main->BitBtn3->isEnabled()};
    }

    QString folder(const QString& name) {
        const QString p = path(name);
        QDir().mkpath(p);
        return p;
    }

    void photo(const QString& filePath, int width = 40, int height = 30) {
        writeFile(filePath, jpegOf(gradientPicture(width, height)));
    }

    void select(int row) {
        main->ListBox1->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
};

TEST_F(MainFormTest, FirstStartShowsTheDesignValuesAndTheCloseStoresTwelveValues) {
    start();
    EXPECT_EQ(main->pos(), QPoint(0, 0));
    EXPECT_EQ(main->SaNumEdit1->GetText(), QStringLiteral("160"));
    EXPECT_EQ(main->Label2->text(), QStringLiteral("3"));
    EXPECT_EQ(main->Label5->text(), QStringLiteral("70%"));
    EXPECT_EQ(main->RadioGroup1->ItemIndex(), 2);
    EXPECT_EQ(main->RadioGroup2->ItemIndex(), 0);
    EXPECT_EQ(main->ComboBox1->currentText(), QStringLiteral("-s"));
    EXPECT_FALSE(main->CheckBox1->isChecked());
    EXPECT_FALSE(main->CheckBox2->isChecked());
    EXPECT_FALSE(main->RendouButton->isChecked());
    EXPECT_EQ(main->LoadFolder, programFolder());
    EXPECT_EQ(main->SaveFolder, programFolder());
    EXPECT_TRUE(main->Panel3->text().isEmpty());
    EXPECT_FALSE(main->Panel4->text().isEmpty());
    EXPECT_EQ(main->ListBox1->count(), 0);
    EXPECT_EQ(buttons(), (ButtonStates{false, false, false}));
    EXPECT_TRUE(messages.empty());

    stop();
    platform::Registry again;
    const SettingsLoad load = loadSettings(again);
    ASSERT_FALSE(load.error);
    EXPECT_EQ(load.applied.size(), 12u);
    for (const AppliedSetting& value : load.applied) {
        EXPECT_TRUE(value.stored) << settingsValueName(value.value).toStdString();
    }
    EXPECT_EQ(load.settings.SaveFolder, programFolder());
}

TEST_F(MainFormTest, SettingsComeBackAtTheNextStart) {
    const QString photos = folder(QStringLiteral("photos"));
    start();
    main->move(120, 80);
    main->SaNumEdit1->SetText(QStringLiteral("640"));
    main->RadioGroup1->SetItemIndex(0);
    main->ComboBox1->setCurrentText(QString());
    main->CheckBox1->setChecked(true);
    main->CheckBox2->setChecked(true);
    main->Sharp = 5;
    main->Quality = 85;
    main->RendouButton->setChecked(true);
    main->LoadFolder = photos;
    stop();

    start();
    EXPECT_EQ(main->pos(), QPoint(120, 80));
    EXPECT_EQ(main->SaNumEdit1->GetText(), QStringLiteral("640"));
    EXPECT_EQ(main->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(main->ComboBox1->currentText(), QString());  // stored empty stays empty
    EXPECT_TRUE(main->CheckBox1->isChecked());
    EXPECT_TRUE(main->CheckBox2->isChecked());
    EXPECT_EQ(main->Label2->text(), QStringLiteral("5"));
    EXPECT_EQ(main->Label5->text(), QStringLiteral("85%"));
    EXPECT_TRUE(main->RendouButton->isChecked());
    EXPECT_EQ(main->LoadFolder, photos);
    EXPECT_EQ(main->ListBox1->count(), 0);  // a remembered folder is not listed
}

TEST_F(MainFormTest, APlaceOffEveryScreenOpensAtTheScreensCorner) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint off[] = {{screen.right() + 500, 40}, {-3000, -3000}};
    for (const QPoint& place : off) {
        start();
        main->move(place);
        stop();
        start();
        EXPECT_EQ(main->pos(), screen.topLeft()) << place.x() << "," << place.y();
        stop();
    }

    start();  // partly on the screen: kept as it was
    main->move(screen.right() - 50, screen.bottom() - 50);
    stop();
    start();
    EXPECT_EQ(main->pos(), QPoint(screen.right() - 50, screen.bottom() - 50));
}

TEST_F(MainFormTest, AValueOfTheWrongTypeIsReportedAndTheWindowStillOpens) {
    {
        platform::Registry store;
        std::optional<platform::RegistryKey> key =
            store.openKey(platform::RegistryRoot::CurrentUser, settingsKeyPath(),
                          platform::Registry::OpenMode::CreateIfMissing);
        ASSERT_TRUE(key);
        key->writeString(QStringLiteral("Size"), QStringLiteral("320"));
        key->writeString(QStringLiteral("Sharp"), QStringLiteral("five"));
        key->writeInteger(QStringLiteral("Quality"), 20);
    }
    start();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Kobaru"));
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Sharp")))
        << messages[0].text.toStdString();
    EXPECT_EQ(main->SaNumEdit1->GetText(), QStringLiteral("320"));  // read before the error
    EXPECT_EQ(main->Quality, 70);                                   // never read
    EXPECT_TRUE(main->LoadFolder.isEmpty());  // the rest of the start-up was skipped
}

TEST_F(MainFormTest, TheCommandLineFillsTheList) {
    const QString photos = folder(QStringLiteral("photos"));
    photo(photos + QStringLiteral("/b.JPG"));
    photo(photos + QStringLiteral("/a.jpg"));
    const QString other = folder(QStringLiteral("other"));

    start({photos, other + QStringLiteral("/x.jpg")});  // a folder first: it alone counts
    EXPECT_EQ(entries(main->ListBox1), (QStringList{"a.jpg", "b.JPG"}));
    EXPECT_EQ(main->LoadFolder, photos);
    EXPECT_FALSE(main->Panel3->text().isEmpty());
    stop();

    start({photos + QStringLiteral("/b.JPG"), QStringLiteral("notes.txt"),
           other + QStringLiteral("/x.jpg")});  // files: the last one's folder wins
    EXPECT_EQ(entries(main->ListBox1), (QStringList{"b.JPG", "x.jpg"}));
    EXPECT_TRUE(allTicked(main->ListBox1));
    EXPECT_EQ(main->LoadFolder, other);
    stop();

    start({QStringLiteral("x.jpg")});  // a bare name: no folder, buttons stay off
    EXPECT_EQ(entries(main->ListBox1), QStringList{"x.jpg"});
    EXPECT_TRUE(main->LoadFolder.isEmpty());
    EXPECT_EQ(buttons(), (ButtonStates{false, false, false}));
}

TEST_F(MainFormTest, FileReadListsTheJpgEntriesOfAnyCaseTicked) {
    const QString photos = folder(QStringLiteral("photos"));
    photo(photos + QStringLiteral("/b.JPG"));
    photo(photos + QStringLiteral("/A.jpg"));
    writeFile(photos + QStringLiteral("/c.png"), "png");
    QDir().mkpath(photos + QStringLiteral("/old.jpg"));
    start({photos});
    EXPECT_EQ(entries(main->ListBox1), (QStringList{"A.jpg", "b.JPG", "old.jpg"}));
    EXPECT_TRUE(allTicked(main->ListBox1));
    EXPECT_EQ(buttons(), (ButtonStates{true, true, true}));
}

TEST_F(MainFormTest, TheFirstDroppedItemDecides) {
    const QString photos = folder(QStringLiteral("photos"));
    photo(photos + QStringLiteral("/in-folder.jpg"));
    const QString loose = folder(QStringLiteral("loose"));
    photo(loose + QStringLiteral("/x.JPG"));
    writeFile(loose + QStringLiteral("/y.bmp"), "bmp");
    start();

    main->WMDropFiles({photos, loose + QStringLiteral("/x.JPG")});
    EXPECT_EQ(entries(main->ListBox1), QStringList{"in-folder.jpg"});
    EXPECT_EQ(main->LoadFolder, photos);

    main->WMDropFiles({loose + QStringLiteral("/x.JPG"), photos, loose + QStringLiteral("/y.bmp")});
    EXPECT_EQ(entries(main->ListBox1), QStringList{"x.JPG"});
    EXPECT_EQ(main->LoadFolder, loose);
    EXPECT_TRUE(allTicked(main->ListBox1));
}

TEST_F(MainFormTest, TheButtonsFollowTheTicksTheFoldersAndTheLink) {
    const QString photos = folder(QStringLiteral("photos"));
    photo(photos + QStringLiteral("/a.jpg"));
    photo(photos + QStringLiteral("/b.jpg"));
    start({photos});
    main->show();

    QTest::mouseClick(main->BitBtn3, Qt::LeftButton);  // deselect all
    EXPECT_FALSE(main->BitBtn1->isEnabled());
    select(1);
    QTest::keyClick(main->ListBox1, Qt::Key_Insert);  // ticks the current entry
    EXPECT_EQ(main->ListBox1->item(1)->checkState(), Qt::Checked);
    EXPECT_TRUE(main->BitBtn1->isEnabled());
    QTest::keyClick(main->ListBox1, Qt::Key_Delete);
    EXPECT_FALSE(main->BitBtn1->isEnabled());
    EXPECT_EQ(main->ListBox1->count(), 2);  // the keys never remove entries

    // A missing save folder: the link makes it the load folder, and enables
    // select-all and deselect-all; the convert button keeps its state.
    main->SaveFolder = path(QStringLiteral("missing"));
    main->WMDropFiles({photos});
    EXPECT_EQ(buttons(), (ButtonStates{false, false, false}));
    QTest::mouseClick(main->RendouButton, Qt::LeftButton);
    EXPECT_EQ(main->SaveFolder, photos);
    EXPECT_EQ(buttons(), (ButtonStates{false, true, true}));
    QTest::mouseClick(main->BitBtn2, Qt::LeftButton);  // select all
    EXPECT_TRUE(main->BitBtn1->isEnabled());
    EXPECT_TRUE(allTicked(main->ListBox1));
}

TEST_F(MainFormTest, TheSizeFieldKeepsItsBoundsWhenLeft) {
    start();
    main->show();
    main->activateWindow();
    const std::pair<const char*, const char*> cases[] = {
        {"5", "8"}, {"4500", "3999"}, {"3999", "3999"}, {"8", "8"}, {"123", "123"}};
    for (const auto& [typed, left] : cases) {
        main->SaNumEdit1->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->SaNumEdit1->hasFocus(); }));
        main->SaNumEdit1->SelectAll();
        QTest::keyClicks(main->SaNumEdit1, QLatin1String(typed));
        main->ListBox1->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->ListBox1->hasFocus(); }));
        EXPECT_EQ(main->SaNumEdit1->GetText(), QLatin1String(left)) << typed;
    }
}

// Keys reach the combo box, which owns the focus, and go from there to its
// line edit; so do input-method commits. Pastes come from the keyboard and
// from the line edit's context menu.
TEST_F(MainFormTest, TheSuffixFieldRefusesCharactersNoFileNameMayHold) {
    start();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QComboBox* suffix = main->ComboBox1;
    suffix->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return suffix->hasFocus(); }));
    auto* edit = qobject_cast<FilteredLineEdit*>(suffix->lineEdit());
    ASSERT_NE(edit, nullptr);
    QSignalSpy beeps(edit, &FilteredLineEdit::Refused);

    struct Typed {
        QString keys, kept;
        int beeps;
    };
    const Typed cases[] = {
        {QStringLiteral("-s.x/y"), QStringLiteral("-sxy"), 2},
        {QStringLiteral("a:b*?"), QStringLiteral("ab"), 3},
        {QStringLiteral("\"*,./:;<>?\\|x"), QStringLiteral("x"), 12},
        {QStringLiteral("ab_c-xyz"), QStringLiteral("ab_c-x"), 0},  // six at most
    };
    for (const Typed& c : cases) {
        suffix->clearEditText();
        beeps.clear();
        QTest::keyClicks(suffix, c.keys);
        EXPECT_EQ(suffix->currentText(), c.kept) << c.keys.toStdString();
        EXPECT_EQ(beeps.count(), c.beeps) << c.keys.toStdString();
    }

    // An input method commits a whole word: double-byte characters pass.
    suffix->clearEditText();
    beeps.clear();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("写真:1"));
    QApplication::sendEvent(suffix, &commit);
    EXPECT_EQ(suffix->currentText(), QStringLiteral("写真1"));
    EXPECT_EQ(beeps.count(), 1);

    // A paste keeps the rest of its first line, with one beep.
    QApplication::clipboard()->setText(QStringLiteral("p/q*r\nsecond line"));
    suffix->clearEditText();
    beeps.clear();
    QTest::keyClick(suffix, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(suffix->currentText(), QStringLiteral("pqr"));
    EXPECT_EQ(beeps.count(), 1);

    suffix->clearEditText();
    const QPoint inside = suffix->rect().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, inside, suffix->mapToGlobal(inside));
    QApplication::sendEvent(suffix, &menuKey);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QString pasteKey = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().endsWith(u'\t' + pasteKey)) {
            paste = action;
        }
    }
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
    EXPECT_EQ(suffix->currentText(), QStringLiteral("pqr"));
    EXPECT_EQ(beeps.count(), 2);
}

// 全選択 is the window's default button and 全解除 its cancel button: Enter
// and Esc press them from any control that does not use the key itself.
TEST_F(MainFormTest, EnterTicksEverythingAndEscUnticksEverything) {
    const QString photos = folder(QStringLiteral("photos"));
    photo(photos + QStringLiteral("/a.jpg"));
    photo(photos + QStringLiteral("/b.jpg"));
    start({photos});
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ASSERT_EQ(buttons(), (ButtonStates{true, true, true}));

    QWidget* const focused[] = {main->ListBox1, main->SaNumEdit1, main->ComboBox1,
                                main->RadioGroup2->button(1), main->CheckBox2};
    for (QWidget* control : focused) {
        SCOPED_TRACE(control->metaObject()->className());
        for (const auto& [key, ticked] : {std::pair{Qt::Key_Escape, false},
                                          {Qt::Key_Return, true},
                                          {Qt::Key_Escape, false},
                                          {Qt::Key_Enter, true}}) {
            control->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }));
            QTest::keyClick(control, key);
            EXPECT_EQ(allTicked(main->ListBox1), ticked) << key;
            EXPECT_EQ(main->BitBtn1->isEnabled(), ticked) << key;
            EXPECT_TRUE(main->ListBox1->hasFocus()) << key;  // the buttons move it there
        }
    }
    EXPECT_EQ(main->SaNumEdit1->GetText(), QStringLiteral("160"));
    EXPECT_EQ(main->ComboBox1->currentText(), QStringLiteral("-s"));

    // The combo box's open list takes Esc and Enter for itself.
    main->ComboBox1->setFocus();
    main->ComboBox1->showPopup();
    QAbstractItemView* items = main->ComboBox1->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return items->isVisible(); }));
    QTest::keyClick(items->window()->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !items->isVisible(); }));
    EXPECT_TRUE(allTicked(main->ListBox1));

    // A disabled default button takes no key.
    main->BitBtn3->click();
    main->BitBtn2->setEnabled(false);
    QTest::keyClick(main->ListBox1, Qt::Key_Return);
    EXPECT_FALSE(allTicked(main->ListBox1));
}

TEST_F(MainFormTest, TheSizeSideRadioGroupAndMenuStayInStep) {
    start();
    main->RadioGroup1->button(3)->click();
    emit main->P1->aboutToShow();
    EXPECT_TRUE(main->S1->isChecked());
    EXPECT_FALSE(main->L1->isChecked());

    main->L1->trigger();
    EXPECT_EQ(main->RadioGroup1->ItemIndex(), 2);

    main->RendouButton->setChecked(true);
    emit main->O1->aboutToShow();
    EXPECT_TRUE(main->Rendou1->isChecked());
    EXPECT_FALSE(main->Preview1->isChecked());
}

struct PreviewCase {
    int width, height, rotation;
    QRect expected;
};

TEST_F(MainFormTest, ThePreviewDecodesSmallAndFitsTheBox) {
    const QString photos = folder(QStringLiteral("photos"));
    const PreviewCase cases[] = {
        {4000, 3000, 0, {3, 17, 111, 83}}, {300, 400, 0, {17, 3, 83, 111}},
        {50, 30, 0, {3, 25, 111, 67}},     {200, 200, 0, {3, 3, 111, 111}},
        {4000, 3000, 1, {17, 3, 83, 111}},  // turned right
    };
    for (const PreviewCase& c : cases) {
        writeFile(photos + QStringLiteral("/%1x%2.jpg").arg(c.width).arg(c.height),
                  jpegOf(Picture::rgb(c.width, c.height)));
    }
    start({photos});
    main->CheckBox2->setChecked(true);
    for (const PreviewCase& c : cases) {
        main->RadioGroup2->button(c.rotation)->click();
        const QString name = QStringLiteral("%1x%2.jpg").arg(c.width).arg(c.height);
        select(static_cast<int>(entries(main->ListBox1).indexOf(name)));
        EXPECT_TRUE(main->Image1->isVisibleTo(main)) << name.toStdString();
        EXPECT_EQ(main->Image1->geometry(), c.expected) << name.toStdString();
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Kobaru - ") + photos + u'/' + name);
    }
    main->CheckBox2->setChecked(false);
    EXPECT_FALSE(main->Image1->isVisibleTo(main));
}

TEST_F(MainFormTest, ADamagedPictureIsReportedAndLeavesThePreviewHidden) {
    const QString photos = folder(QStringLiteral("photos"));
    writeFile(photos + QStringLiteral("/bad.jpg"), "not a picture");
    start({photos});
    main->CheckBox2->setChecked(true);
    select(0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("JPEG エラー #")));
    EXPECT_FALSE(main->Image1->isVisibleTo(main));
    EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral("bad.jpg")));
}

class BatchFromTheWindowTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        in = folder(QStringLiteral("in"));
        out = folder(QStringLiteral("out"));
        for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) {
            photo(in + u'/' + QLatin1String(name), 64, 48);
        }
    }
    void startWithList() {
        start({in});
        main->SaveFolder = out;
        main->SaNumEdit1->SetText(QStringLiteral("32"));
    }
    QString in, out;
};

TEST_F(BatchFromTheWindowTest, ConvertsAskingThroughTheOverwriteDialog) {
    writeFile(out + QStringLiteral("/2-s.jpg"), "old");
    startWithList();
    QString asked;
    whenShown(forms().FileCheckForm, [&] {
        asked = forms().FileCheckForm->Label1->text();
        EXPECT_FALSE(main->IsEnabledForInput());
        forms().FileCheckForm->BitBtn2->click();  // "上書しない"
    });
    main->BitBtn1->click();
    EXPECT_TRUE(asked.startsWith(u'"') && asked.endsWith(QStringLiteral("2-s.jpg\"")))
        << asked.toStdString();
    EXPECT_EQ(readFile(out + QStringLiteral("/2-s.jpg")), "old");
    JpegImage third;
    third.loadFromFile(out + QStringLiteral("/3-s.jpg"));
    EXPECT_EQ(third.width(), 32);
    EXPECT_EQ(forms().ProgressForm->Label3->text(), QStringLiteral("3/3"));
    EXPECT_FALSE(forms().ProgressForm->isVisible());
    EXPECT_TRUE(main->IsEnabledForInput());
    EXPECT_TRUE(messages.empty());
}

TEST_F(BatchFromTheWindowTest, CancelEndsTheRunAfterTheFileInWork) {
    startWithList();
    whenShown(forms().ProgressForm, [] { forms().ProgressForm->BitBtn1->click(); });
    main->BitBtn1->click();
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"1-s.jpg"});
    EXPECT_TRUE(main->IsEnabledForInput());
}

// The close box reaches the dialog as a spontaneous close event, as the
// window manager's close request does.
TEST_F(BatchFromTheWindowTest, TheProgressCloseBoxIsCancelAndTheDialogStays) {
    startWithList();
    bool stillShown = false;
    whenShown(forms().ProgressForm, [&] {
        TProgressForm* progress = forms().ProgressForm;
        QCloseEvent closeBox;
        QSpontaneKeyEvent::setSpontaneous(&closeBox);
        QApplication::instance()->notify(progress, &closeBox);
        stillShown = progress->isVisible() && progress->CancelRequested;
    });
    main->BitBtn1->click();
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"1-s.jpg"});
    EXPECT_FALSE(forms().ProgressForm->isVisible());  // the run closed it
    EXPECT_TRUE(main->IsEnabledForInput());
}

// Where a link of a help page lies, in the help window's coordinates.
QPoint firstLinkOf(QTextBrowser* help) {
    for (QTextBlock block = help->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isAnchor()) {
                QTextCursor at(help->document());
                at.setPosition(it.fragment().position() + 1);
                return help->viewport()->mapTo(help, help->cursorRect(at).center());
            }
        }
    }
    return {};
}

QTextBrowser* helpWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* browser = qobject_cast<QTextBrowser*>(window); browser && browser->isVisible()) {
            return browser;
        }
    }
    return nullptr;
}

// Help is a window of its own: a question waiting for its answer blocks the
// main window and the progress dialog, not the help opened from it. Input
// goes through the platform's window events, where a modal dialog blocks.
TEST_F(BatchFromTheWindowTest, HelpOpenedDuringTheQuestionStaysUsable) {
    static const bool helpKeyInstalled = (installHelpKey(), true);
    ASSERT_TRUE(helpKeyInstalled);
    writeFile(out + QStringLiteral("/2-s.jpg"), "old");
    startWithList();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QString topic, afterLink;
    bool progressTookClick = true;
    TFileCheckForm* question = forms().FileCheckForm;
    const auto useHelpAndProgress = [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(question));
        // The offscreen platform may leave the progress dialog active.
        question->activateWindow();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QApplication::focusWidget() == question->BitBtn1; }));
        QTest::keyClick(question->windowHandle(), Qt::Key_F1);  // on " 上書する(&Y)"
        topic = helpViewer().currentPage();
        QTextBrowser* help = helpWindow();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
        QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, firstLinkOf(help));
        afterLink = helpViewer().currentPage();

        TProgressForm* progress = forms().ProgressForm;
        const QPoint cancel =
            progress->BitBtn1->mapTo(progress, progress->BitBtn1->rect().center());
        QTest::mouseClick(progress->windowHandle(), Qt::LeftButton, {}, cancel);
        progressTookClick = progress->CancelRequested;
    };
    whenShown(question, [&] {
        useHelpAndProgress();
        question->BitBtn2->click();  // "上書しない"
    });
    main->BitBtn1->click();
    EXPECT_EQ(topic, QStringLiteral("topic-36.html"));
    EXPECT_EQ(afterLink, QStringLiteral("index.html"));
    EXPECT_FALSE(progressTookClick);
    EXPECT_EQ(QDir(out).entryList(QDir::Files), (QStringList{"1-s.jpg", "2-s.jpg", "3-s.jpg"}));
    helpViewer().quit();
}

TEST_F(BatchFromTheWindowTest, AFailureIsShownAfterTheDialogsClose) {
    writeFile(in + QStringLiteral("/2.jpg"), "broken");
    startWithList();
    bool progressHiddenWhenShown = false;
    MessageBoxOverride checkOrder([&](QWidget*, const ShownMessage& message) {
        progressHiddenWhenShown = !forms().ProgressForm->isVisible() && main->IsEnabledForInput();
        messages.push_back(message);
    });
    main->BitBtn1->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("JPEG エラー #")));
    EXPECT_TRUE(messages[0].text.endsWith(u'.'));
    EXPECT_TRUE(progressHiddenWhenShown);
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"1-s.jpg"});
}

TEST_F(BatchFromTheWindowTest, AMissingSaveFolderIsSaidAndNothingElseHappens) {
    startWithList();
    main->SaveFolder = path(QStringLiteral("gone"));
    main->BitBtn1->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, QStringLiteral("エラー"));
    EXPECT_EQ(messages[0].text, QStringLiteral("保存フォルダがありません！"));
    EXPECT_FALSE(forms().ProgressForm->isVisible());
    EXPECT_TRUE(main->IsEnabledForInput());
}

TEST_F(MainFormTest, HelpOpensFromTheMenuAndClosesWithTheWindow) {
    start();
    main->Help2->trigger();
    EXPECT_TRUE(helpViewer().isShowing());
    EXPECT_EQ(helpViewer().currentPage(), QStringLiteral("index.html"));
    stop();
    EXPECT_FALSE(helpViewer().isShowing());
}

}  // namespace
}  // namespace kobaru
