// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven as a user drives it: real windows (offscreen), real
// key and mouse events, real files in a temporary folder.
#include "controls/sa_num_edit.h"
#include "core/formats/photo_image.h"
#include "photo_metadata_fixtures.h"
#include "photo_tree.h"
#include "reference_decode.h"
#include "files/directory_search.h"
#include "files/native_path.h"
#include "settings/settings.h"
#include "test_pictures.h"
#include "ui/filtered_line_edit.h"
#include "ui/help_viewer.h"
#include "ui/message_form.h"
#include "ui/picture_file_dialog.h"
#include "ui/progress_form.h"
#include "ui/radio_group.h"
#include "ui/run_summary_box.h"
#include "ui_test_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>


#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using namespace kobaru::testing;

QStringList entries(const QListView* list) {
    QStringList names;
    for (int i = 0; i < list->model()->rowCount(); ++i) {
        names.append(list->model()->index(i, 0).data().toString());
    }
    return names;
}

// Takes the tick from the model's check-state role, apart from selection and current row. A row
// outside the list gives an empty variant, which reads as Unchecked, so a wrong row looks like an
// unticked entry.
Qt::CheckState tickOf(const QListView* list, int row) {
    return list->model()->index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
}

// True for an empty list, since no row contradicts it. Tests that rely on it check the entries or
// the row count as well.
bool allTicked(const QListView* list) {
    for (int i = 0; i < list->model()->rowCount(); ++i) {
        if (tickOf(list, i) != Qt::Checked) {
            return false;
        }
    }
    return true;
}

// The enabled states of the three buttons that depend on the list. The order is convert, tick all,
// untick all, and the braces in the tests fill it by position: {false, true, true} is a list that
// can be ticked but not converted.
struct ButtonStates {
    bool convert, selectAll, deselectAll;
    friend bool operator==(const ButtonStates&, const ButtonStates&) = default;
};

// Shared helpers for tests of the main window. Those that touch main belong between start() and
// stop(); folder() and photo() work on the disk alone, so a test can lay out its files before the
// window starts.
class MainFormTest : public UiTest {
  protected:
    // isEnabled() is the effective state: it is also false when a parent widget is disabled, not
    // just when the button itself was switched off.
    ButtonStates buttons() const {
        return {main->convertButton->isEnabled(), main->tickAllButton->isEnabled(), main->untickAllButton->isEnabled()};
    }

    // mkpath also makes missing parents and accepts a folder that exists, so a name may be asked
    // for twice. Use path() alone where a test needs a folder that does not exist.
    QString folder(const QString& name) {
        const QString p = path(name);
        QDir().mkpath(p);
        return p;
    }

    // Writes a real JPEG that the preview and a run can decode. The default 40x30 is enough where
    // a test looks at names and ticks; tests that check sizes or timing pass their own.
    void photo(const QString& filePath, int width = 40, int height = 30) {
        writeFile(filePath, jpegOf(gradientPicture(width, height)));
    }

    // Drops files on the window as a file manager does: their addresses as
    // a text/uri-list, with an address of another kind among them.
    void dropOnWindow(const QStringList& paths) {
        // The web address stands first on purpose. The first item decides how a drop is read, so
        // tests that drop a folder and get its listing also show that an address that is no local
        // file is passed over.
        QByteArray addresses = "https://example.org/elsewhere.jpg\r\n";
        for (const QString& p : paths) {
            // toEncoded() percent-encodes blanks and characters beyond ASCII, and each address
            // ends with CR LF, as the text/uri-list format asks.
            addresses += QUrl::fromLocalFile(p).toEncoded() + "\r\n";
        }
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"), addresses);
        // sendEvent delivers at once, and both events and their data live on this stack. Since the
        // list may fill after this helper returns, the window has to take what it needs from the
        // data while it handles the drop.
        QDragEnterEvent enter({10, 100}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(main, &enter);
        QDropEvent drop(QPointF(10, 100), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(main, &drop);
        ASSERT_TRUE(enter.isAccepted() && drop.isAccepted());
    }

    void select(int row) {
        // Makes the row current and selected in one step, as a click on it would. The keys that
        // tick act on the current row, and the preview follows it; the ticks stay as they are.
        main->fileList->selectionModel()->setCurrentIndex(main->fileList->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }
    // The preview is decoded in the background: waits until it is shown.
    bool previewShown() const {
        // isVisibleTo asks whether the image would show if the main window did, so it works in
        // tests that leave the window hidden. qWaitFor runs the event loop meanwhile, which lets
        // the decoded picture arrive, and gives false when its time is up.
        return QTest::qWaitFor([this] { return main->previewImage->isVisibleTo(main); });
    }
};

TEST_F(MainFormTest, FirstStartShowsTheDesignValuesAndTheCloseStoresEveryValue) {
    start();
    EXPECT_EQ(main->pos(), QPoint(0, 0));
    EXPECT_EQ(main->sizeField->GetText(), QStringLiteral("160"));
    EXPECT_EQ(main->sharpnessLabel->text(), QStringLiteral("3"));
    EXPECT_EQ(main->qualityLabel->text(), QStringLiteral("70%"));
    // Index 2 is the long side: triggering sideLongAction leads to the same index in
    // TheSizeSideRadioGroupAndMenuStayInStep.
    EXPECT_EQ(main->sizeSideGroup->ItemIndex(), 2);
    EXPECT_EQ(main->turnGroup->ItemIndex(), 0);
    EXPECT_EQ(main->suffixBox->currentText(), QStringLiteral("-s"));
    EXPECT_FALSE(main->progressiveMark->isChecked());
    EXPECT_FALSE(main->previewCheck->isChecked());
    EXPECT_FALSE(main->folderLinkButton->isChecked());
    // Both folders start at the pictures folder, never the program's.
    EXPECT_EQ(main->state().loadFolder, userPicturesFolder());
    EXPECT_EQ(main->state().saveFolder, userPicturesFolder());
    // The load folder is set but nothing has been listed from it, and its label stays empty. It
    // gets a text once a folder is listed, as TheCommandLineFillsTheList checks.
    EXPECT_TRUE(main->loadFolderLabel->text().isEmpty());
    EXPECT_FALSE(main->saveFolderLabel->text().isEmpty());
    EXPECT_EQ(main->fileList->model()->rowCount(), 0);
    EXPECT_EQ(buttons(), (ButtonStates{false, false, false}));
    EXPECT_TRUE(messages.empty());

    stop();
    // A registry object of the test's own, opened after stop(), sees what the close stored and not
    // what the window still held in memory.
    platform::Registry again;
    const SettingsLoad load = loadSettings(again);
    ASSERT_FALSE(load.error);
    std::optional<platform::RegistryKey> key =
        again.openKey(platform::RegistryRoot::CurrentUser, settingsKeyPath());
    ASSERT_TRUE(key);
    // Goes through the settings' own list of names, so a name added to that list is checked here
    // without a change to this test.
    for (const QString& name : storedValueNames()) {
        EXPECT_TRUE(key->valueExists(name)) << name.toStdString();
    }
    EXPECT_EQ(load.state.saveFolder, userPicturesFolder());
}

// The values set here differ from the first-start ones (640 for 160, side 0 for 2, sharpness 5 for
// 3, quality 85 for 70), so one that was not stored or not read back shows up as its default.
TEST_F(MainFormTest, SettingsComeBackAtTheNextStart) {
    const QString photos = folder(QStringLiteral("photos"));
    start();
    main->move(120, 80);
    editState([&](ToolState& s) { s.sizeText = QStringLiteral("640"); });
    editState([&](ToolState& s) { s.options.SizePos = static_cast<SizeMode>(0); });
    main->suffixBox->setCurrentText(QString());
    editState([&](ToolState& s) { s.options.Progressive = true; });
    main->previewCheck->setChecked(true);
    editState([&](ToolState& s) { s.options.Sharp = 5; });
    editState([&](ToolState& s) { s.options.Quality = 85; });
    main->folderLinkButton->setChecked(true);
    editState([&](ToolState& s) { s.loadFolder = photos; });
    stop();

    start();
    EXPECT_EQ(main->pos(), QPoint(120, 80));
    EXPECT_EQ(main->sizeField->GetText(), QStringLiteral("640"));
    EXPECT_EQ(main->sizeSideGroup->ItemIndex(), 0);
    EXPECT_EQ(main->suffixBox->currentText(), QString());  // stored empty stays empty
    EXPECT_TRUE(main->progressiveMark->isChecked());
    EXPECT_TRUE(main->previewCheck->isChecked());
    EXPECT_EQ(main->sharpnessLabel->text(), QStringLiteral("5"));
    EXPECT_EQ(main->qualityLabel->text(), QStringLiteral("85%"));
    EXPECT_TRUE(main->folderLinkButton->isChecked());
    EXPECT_EQ(main->state().loadFolder, photos);
    EXPECT_EQ(main->fileList->model()->rowCount(), 0);  // a remembered folder is not listed
}

// A damaged settings file another program (kobaru-batch) moved aside is
// told at the window's next start, and only then; a named pipe in the
// file's place neither hangs the start nor goes unsaid.
TEST_F(MainFormTest, TheStoresFaultsAreToldAtStart) {
    const QString file = platform::Registry().filePath(platform::RegistryRoot::CurrentUser);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("\xff\xfeR\0E\0G\0", 8));
    damaged.close();
    platform::Registry other;
    EXPECT_FALSE(other.openKey(platform::RegistryRoot::CurrentUser, settingsKeyPath()));
    ASSERT_EQ(other.takeNotices().size(), 1u);  // moved aside there, and said there

    const auto warnings = [this] {
        QCoreApplication::processEvents();
        QStringList texts;
        for (const ShownMessage& message : messages) {
            if (message.icon == QMessageBox::Warning) {
                texts.append(message.text);
            }
        }
        messages.clear();
        return texts;
    };
    start();
    const QStringList first = warnings();
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].contains(file + u".unreadable-"_s)) << first[0].toStdString();
    stop();
    start();
    EXPECT_EQ(warnings(), QStringList());
    stop();

    ASSERT_TRUE(QFile::remove(file));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    start();
    const QStringList pipe = warnings();
    ASSERT_EQ(pipe.size(), 1);
    EXPECT_TRUE(pipe[0].contains(u"名前付きパイプです"_s)) << pipe[0].toStdString();
}

TEST_F(MainFormTest, APlaceOffEveryScreenOpensAtTheScreensCorner) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The first place is off to the right with a height that would fit, the second is off both
    // ways. One coordinate off the screen is enough to send the window to the corner.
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
    // right() and bottom() are the last pixels inside the rectangle. On a screen 800 wide, right()
    // is 799 and the window starts at 749, so the columns 749 to 799 still show and the place
    // counts as on the screen.
    main->move(screen.right() - 50, screen.bottom() - 50);
    stop();
    start();
    EXPECT_EQ(main->pos(), QPoint(screen.right() - 50, screen.bottom() - 50));
}

TEST_F(MainFormTest, AValueOfTheWrongTypeIsReportedAndTheWindowStillOpens) {
    {
        // The block closes this key and registry before start() reads the settings through its
        // own.
        platform::Registry store;
        std::optional<platform::RegistryKey> key =
            store.openKey(platform::RegistryRoot::CurrentUser, settingsKeyPath(),
                          platform::Registry::OpenMode::CreateIfMissing);
        ASSERT_TRUE(key);
        // Size, a text, has the right type; Sharp should be a number and stops the reading;
        // Quality comes after it. So 320 arrives, while the valid 20 is not reached and the
        // quality stays at 70.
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
    EXPECT_EQ(main->sizeField->GetText(), QStringLiteral("320"));  // read before the error
    EXPECT_EQ(main->state().options.Quality, 70);                                   // never read
    EXPECT_TRUE(main->state().loadFolder.isEmpty());  // the rest of the start-up was skipped
}

// Every path of the command line is taken, a relative one from the folder
// the program started in; the load folder is the folder that holds them all.
TEST_F(MainFormTest, TheCommandLineFillsTheList) {
    const QString photos = folder(QStringLiteral("photos"));
    photo(photos + QStringLiteral("/b.JPG"));
    photo(photos + QStringLiteral("/a.jpg"));
    const QString other = folder(QStringLiteral("other"));
    photo(other + QStringLiteral("/x.jpg"));

    start({photos});  // one folder: its names alone
    EXPECT_EQ(entries(main->fileList), (QStringList{u"a.jpg"_s, u"b.JPG"_s}));
    EXPECT_EQ(main->state().loadFolder, photos);
    EXPECT_TRUE(main->loadFolderLabel->text().endsWith(u"/photos"_s));
    stop();

    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    start({QStringLiteral("photos/b.JPG"), QStringLiteral("notes.txt"),
           QStringLiteral("./other/x.jpg")});
    QDir::setCurrent(started);
    EXPECT_EQ(entries(main->fileList), (QStringList{u"other/x.jpg"_s, u"photos/b.JPG"_s}));
    EXPECT_TRUE(allTicked(main->fileList));
    EXPECT_EQ(main->state().loadFolder, dir.path());
    EXPECT_TRUE(main->loadFolderLabel->text().endsWith(QStringLiteral(" 以下の複数のフォルダ")))
        << main->loadFolderLabel->text().toStdString();
    EXPECT_EQ(main->state().files[0].folder, other);
    ASSERT_EQ(messages.size(), 1u);  // what the list left out is said
    EXPECT_TRUE(messages[0].text.contains(dir.path() + QStringLiteral("/notes.txt")))
        << messages[0].text.toStdString();
}

TEST_F(MainFormTest, FileReadListsThePhotoEntriesOfAnyCaseTicked) {
    const QString photos = folder(QStringLiteral("photos"));
    photo(photos + QStringLiteral("/b.JPG"));
    photo(photos + QStringLiteral("/A.jpg"));
    writeFile(photos + QStringLiteral("/c.png"), "png");
    writeFile(photos + QStringLiteral("/d.HEIC"), "heic");
    writeFile(photos + QStringLiteral("/e.txt"), "text");
    QDir().mkpath(photos + QStringLiteral("/old.jpg"));
    start({photos});
    EXPECT_EQ(entries(main->fileList),
              (QStringList{u"A.jpg"_s, u"b.JPG"_s, u"c.png"_s, u"d.HEIC"_s, u"old.jpg"_s}));
    EXPECT_TRUE(allTicked(main->fileList));
    EXPECT_EQ(buttons(), (ButtonStates{true, true, true}));
}

// With "サブフォルダも含める" the load folder's list holds its whole tree:
// shown by the paths relative to it (a name that is not UTF-8 with its
// bytes written out),
// converted from and into the same places. Toggling the item lists the load
// folder again.
TEST_F(MainFormTest, SubFoldersListTheTreeAndTheRunMirrorsIt) {
    const QString photos = folder(QStringLiteral("photos"));
    makePhotoTree(photos);
    const QString camera = platform::pathFromNative("\x83\x4A\x83\x81\x83\x89");  // カメラ
    ASSERT_EQ(::mkdir(platform::nativePath(photos + u'/' + camera).constData(), 0755), 0);
    photo(photos + u'/' + camera + QStringLiteral("/e.jpg"));
    const QString out = folder(QStringLiteral("out"));
    const QStringList tree = photoTreeListing()
                             << QStringLiteral("\\x83J\\x83\\x81\\x83\\x89/e.jpg");

    start({photos});
    EXPECT_EQ(entries(main->fileList), photoTreeTopListing());
    main->subFoldersAction->trigger();
    listed();
    EXPECT_EQ(entries(main->fileList), tree);
    EXPECT_TRUE(allTicked(main->fileList));
    EXPECT_EQ(buttons(), (ButtonStates{true, true, true}));

    editState([&](ToolState& s) { s.saveFolder = out; });
    editState([&](ToolState& s) { s.sizeText = QStringLiteral("32"); });
    runConversion();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(main->progressDialog->counterLabel->text(), QStringLiteral("7/7"));
    EXPECT_EQ(filesBelow(out).mid(0, 6),
              (QStringList{u"2024/03 春/IMG_0001-s.jpg"_s, u"2024/c-s.JPG"_s, u"A b-s.jpg"_s,
                           u"album/d-s.jpg"_s, u"b-s.jpg"_s, u"link-s.jpg"_s}));
    PhotoImage fromCamera;
    fromCamera.loadFromFile(out + u'/' + camera + QStringLiteral("/e-s.jpg"));
    EXPECT_EQ(fromCamera.width(), 32);
    stop();

    start({photos});  // the option is remembered
    EXPECT_EQ(entries(main->fileList), tree);
    main->subFoldersAction->trigger();
    listed();
    EXPECT_EQ(entries(main->fileList), photoTreeTopListing());
}

// A tree never holds the save folder's outputs, and a folder that cannot be
// listed (here a path past the system's limit) is named in the error box.
TEST_F(MainFormTest, TheTreeLeavesOutTheSaveFolderAndNamesWhatItCannotRead) {
    const QString photos = folder(QStringLiteral("photos"));
    photo(photos + QStringLiteral("/a.jpg"));
    QDir().mkpath(photos + QStringLiteral("/small"));
    photo(photos + QStringLiteral("/small/a-s.jpg"));
    // 250 bytes is still a legal length for one name, so each folder can be made and only the
    // whole path becomes too long.
    const QByteArray name(250, 'd');
    int fd = ::open(platform::nativePath(photos).constData(), O_RDONLY | O_DIRECTORY);
    // Works relative to the open parent, because a path of this length can't be handed to the
    // system whole. Each level adds 251 characters with its slash: from a start of 40, 17 folders
    // lead to 4307, past the limit of 4096.
    for (qsizetype length = photos.size(); length < 4200; length += name.size() + 1) {
        ASSERT_EQ(::mkdirat(fd, name.constData(), 0755), 0);
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        // The child becomes the parent of the next round. The old descriptor is closed first, so
        // one stays open at a time, and the last is closed after the loop.
        fd = next;
    }
    ::close(fd);

    start({photos});
    // Set before the tree is listed, so the listing already knows which folder to leave out.
    // small/a-s.jpg lies inside the load folder and would otherwise be part of its tree.
    editState([&](ToolState& state) { state.saveFolder = photos + QStringLiteral("/small"); });
    main->subFoldersAction->trigger();
    listed();
    EXPECT_EQ(entries(main->fileList), QStringList{u"a.jpg"_s});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("次のフォルダを読めませんでした")));
    // Whichever level the message names, its path begins with the load folder and the first long
    // name, so the test does not depend on how deep the listing got.
    EXPECT_TRUE(messages[0].text.contains(photos + u'/' + QString::fromLatin1(name)));
    main->subFoldersAction->trigger();  // off again: the tree no longer stands in the way
    listed();
    stop();
    // The tree is too deep to be removed by full paths; rm goes down folder by folder. execute
    // waits for it to finish, and it runs after stop(), when no window uses the folder.
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), photos});
}

// A drop of files and folders takes them all, each file from its own folder.
TEST_F(MainFormTest, EveryDroppedItemIsTaken) {
    const QString photos = folder(QStringLiteral("photos"));
    photo(photos + QStringLiteral("/in-folder.jpg"));
    const QString loose = folder(QStringLiteral("loose"));
    photo(loose + QStringLiteral("/x.JPG"));
    writeFile(loose + QStringLiteral("/y.bmp"), "bmp");
    writeFile(loose + QStringLiteral("/z.txt"), "text");
    start();

    dropOnWindow({loose + QStringLiteral("/x.JPG"), photos, loose + QStringLiteral("/y.bmp"),
                  loose + QStringLiteral("/z.txt")});
    listed();
    EXPECT_EQ(entries(main->fileList),
              (QStringList{u"loose/x.JPG"_s, u"loose/y.bmp"_s, u"photos/in-folder.jpg"_s}));
    EXPECT_EQ(main->state().loadFolder, dir.path());
    EXPECT_TRUE(allTicked(main->fileList));
    // What the list cannot take is named: a file that is no photo, and the
    // web address among the file manager's addresses.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(loose + QStringLiteral("/z.txt")));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("https://example.org/elsewhere.jpg")));

    main->dropPaths({loose + QStringLiteral("/y.bmp"), loose + QStringLiteral("/x.JPG")});
    listed();
    EXPECT_EQ(entries(main->fileList), (QStringList{u"x.JPG"_s, u"y.bmp"_s}));
    EXPECT_EQ(main->state().loadFolder, loose);
    EXPECT_TRUE(main->loadFolderLabel->text().endsWith(u"/loose"_s));
}

TEST_F(MainFormTest, TheButtonsFollowTheTicksTheFoldersAndTheLink) {
    const QString photos = folder(QStringLiteral("photos"));
    photo(photos + QStringLiteral("/a.jpg"));
    photo(photos + QStringLiteral("/b.jpg"));
    start({photos});
    main->show();

    QTest::mouseClick(main->untickAllButton, Qt::LeftButton);  // deselect all
    EXPECT_FALSE(main->convertButton->isEnabled());
    select(1);
    // Insert ticks the current entry and Delete unticks it. With every other entry unticked, this
    // one tick decides whether the convert button is enabled.
    QTest::keyClick(main->fileList, Qt::Key_Insert);  // ticks the current entry
    EXPECT_EQ(tickOf(main->fileList, 1), Qt::Checked);
    EXPECT_TRUE(main->convertButton->isEnabled());
    QTest::keyClick(main->fileList, Qt::Key_Delete);
    EXPECT_FALSE(main->convertButton->isEnabled());
    EXPECT_EQ(main->fileList->model()->rowCount(), 2);  // the keys never remove entries

    // A missing save folder: the link makes it the load folder, and enables
    // select-all and deselect-all; the convert button keeps its state.
    editState([&](ToolState& s) { s.saveFolder = path(QStringLiteral("missing")); });
    main->dropPaths({photos});
    listed();
    // The list is filled and ticked, but the save folder does not exist, and that alone keeps all
    // three buttons off.
    EXPECT_EQ(buttons(), (ButtonStates{false, false, false}));
    QTest::mouseClick(main->folderLinkButton, Qt::LeftButton);
    EXPECT_EQ(main->state().saveFolder, photos);
    EXPECT_EQ(buttons(), (ButtonStates{false, true, true}));
    QTest::mouseClick(main->tickAllButton, Qt::LeftButton);  // select all
    EXPECT_TRUE(main->convertButton->isEnabled());
    EXPECT_TRUE(allTicked(main->fileList));
}

TEST_F(MainFormTest, TheSizeFieldKeepsItsBoundsWhenLeft) {
    start();
    main->show();
    main->activateWindow();
    // What is typed and what stands there after the field is left. The range is 8 to 3999: 5 rises
    // to 8, 4500 falls to 3999, and both bounds themselves are accepted.
    const std::pair<const char*, const char*> cases[] = {
        {"5", "8"}, {"4500", "3999"}, {"3999", "3999"}, {"8", "8"}, {"123", "123"}};
    for (const auto& [typed, left] : cases) {
        main->sizeField->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->sizeField->hasFocus(); }));
        main->sizeField->SelectAll();
        QTest::keyClicks(main->sizeField, QLatin1String(typed));
        // The bounds are applied when the field loses the focus, so the test has to move the focus
        // away and wait for that before it reads the text.
        main->fileList->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->fileList->hasFocus(); }));
        EXPECT_EQ(main->sizeField->GetText(), QLatin1String(left)) << typed;
    }
}

// Keys reach the combo box, which owns the focus, and go from there to its
// line edit; so do input-method commits. Pastes come from the keyboard and
// from the line edit's context menu.
TEST_F(MainFormTest, TheSuffixFieldRefusesCharactersNoFileNameMayHold) {
    start();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QComboBox* suffix = main->suffixBox;
    suffix->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return suffix->hasFocus(); }));
    auto* edit = qobject_cast<FilteredLineEdit*>(suffix->lineEdit());
    ASSERT_NE(edit, nullptr);
    // Counts the refusals of the line edit inside the combo box. One is sent per refused key, but
    // one per commit or paste, however many characters that drops.
    QSignalSpy beeps(edit, &FilteredLineEdit::Refused);

    struct Typed {
        QString keys, kept;
        int beeps;
    };
    // The text typed, the text kept and the refusals. In "-s.x/y" the dot and the slash are
    // refused, so "-sxy" stays with 2. In "ab_c-xyz" the y and z are past the length of six, which
    // is no refusal, so the count is 0.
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

    // So are control characters: a pasted TAB, an escape, a DEL.
    QApplication::clipboard()->setText(u"a\tb\x1b\x7f" "c"_s);
    suffix->clearEditText();
    beeps.clear();
    QTest::keyClick(suffix, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(suffix->currentText(), QStringLiteral("abc"));
    EXPECT_EQ(main->state().options.AddName, QStringLiteral("abc"));
    EXPECT_EQ(beeps.count(), 1);
    // Puts the first text back, since the clipboard still holds the one with the control
    // characters and the context menu is to paste this one.
    QApplication::clipboard()->setText(QStringLiteral("p/q*r\nsecond line"));

    suffix->clearEditText();
    const QPoint inside = suffix->rect().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, inside, suffix->mapToGlobal(inside));
    QApplication::sendEvent(suffix, &menuKey);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The paste entry is found by its shortcut, which the menu text carries after a tab. Its label
    // depends on the language and would not be a firm thing to search for.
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
    // The count was last cleared before the paste with the TAB. That paste gave one refusal and
    // this one from the menu gives the second, although it drops two characters.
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

    QWidget* const focused[] = {main->fileList, main->sizeField, main->suffixBox,
                                main->turnGroup->button(1), main->previewCheck};
    for (QWidget* control : focused) {
        SCOPED_TRACE(control->metaObject()->className());
        // The list starts ticked, so Esc comes first and each key then reverses the state the one
        // before it left. A key that did nothing would fail. Return and the keypad's Enter are
        // separate keys and both are tried.
        for (const auto& [key, ticked] : {std::pair{Qt::Key_Escape, false},
                                          {Qt::Key_Return, true},
                                          {Qt::Key_Escape, false},
                                          {Qt::Key_Enter, true}}) {
            // Needed in each round, because the key before has moved the focus to the list.
            control->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }));
            QTest::keyClick(control, key);
            EXPECT_EQ(allTicked(main->fileList), ticked) << key;
            EXPECT_EQ(main->convertButton->isEnabled(), ticked) << key;
            EXPECT_TRUE(main->fileList->hasFocus()) << key;  // the buttons move it there
        }
    }
    EXPECT_EQ(main->sizeField->GetText(), QStringLiteral("160"));
    EXPECT_EQ(main->suffixBox->currentText(), QStringLiteral("-s"));

    // The combo box's open list takes Esc and Enter for itself.
    main->suffixBox->setFocus();
    main->suffixBox->showPopup();
    QAbstractItemView* items = main->suffixBox->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return items->isVisible(); }));
    // The open list is a window of its own, so the key goes to that window and not to the combo
    // box.
    QTest::keyClick(items->window()->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !items->isVisible(); }));
    // The loop ended with Enter, so everything was ticked before the list opened. Had Esc also
    // reached the cancel button, the ticks would be gone.
    EXPECT_TRUE(allTicked(main->fileList));

    // A disabled default button takes no key.
    main->untickAllButton->click();
    main->tickAllButton->setEnabled(false);
    QTest::keyClick(main->fileList, Qt::Key_Return);
    EXPECT_FALSE(allTicked(main->fileList));
}

TEST_F(MainFormTest, TheSizeSideRadioGroupAndMenuStayInStep) {
    start();
    main->sizeSideGroup->button(3)->click();
    // The marks in this menu are set when it is about to open. The test does not open it and sends
    // the signal itself; without that the marks would be read too early.
    emit main->sizeSideMenu->aboutToShow();
    EXPECT_TRUE(main->sideShortAction->isChecked());
    EXPECT_FALSE(main->sideLongAction->isChecked());

    main->sideLongAction->trigger();
    EXPECT_EQ(main->sizeSideGroup->ItemIndex(), 2);

    main->folderLinkButton->setChecked(true);
    emit main->optionsMenu->aboutToShow();
    EXPECT_TRUE(main->folderLinkAction->isChecked());
    EXPECT_FALSE(main->previewAction->isChecked());
}

// What the conversion options of the menu are, read from its check marks.
struct MenuMarks {
    // Fields in the order in which menuMarks fills them and the tests write them. none, profile
    // and all are one choice of three, so exactly one of them is true in each expected state.
    bool orientation, none, profile, all, noEnlarge, keepDates, subFolders;
    friend bool operator==(const MenuMarks&, const MenuMarks&) = default;
};

// Reads the marks without announcing that the menu opens, so it shows the state that a trigger or
// the start itself has left.
MenuMarks menuMarks(const TMainForm* main) {
    return {main->orientationAction->isChecked(),     main->metadataNoneAction->isChecked(),
            main->metadataProfileAction->isChecked(), main->metadataAllAction->isChecked(),
            main->noEnlargeAction->isChecked(),       main->keepDatesAction->isChecked(),
            main->subFoldersAction->isChecked()};
}

TEST_F(MainFormTest, TheMenuOptionsToggleAsClickedAndComeBackAtTheNextStart) {
    start();
    EXPECT_EQ(menuMarks(main), (MenuMarks{true, false, true, false, false, false, false}));
    EXPECT_EQ(main->state().options, ConversionSettings());

    struct Step {
        // A pointer to a member, not to an action: it is looked up in main when the step runs, so
        // the table stays usable after the restarts in the middle of the loop.
        QAction* TMainForm::*item;
        MenuMarks after;
        ConversionSettings options;  // what the batch and the detail sample get
    };
    // Starts from the default settings and changes four fields. As the whole structure is
    // compared, a step that also altered some other option would fail.
    auto options = [](bool orientation, MetadataMode metadata, bool noEnlarge, bool keepDates) {
        ConversionSettings o;
        o.FollowOrientation = orientation;
        o.Metadata = metadata;
        o.NoEnlarge = noEnlarge;
        o.KeepDates = keepDates;
        return o;
    };
    // Each row builds on the one before it. Including the subfolders changes the marks but not the
    // options, because it concerns how the list is filled and not how a picture is converted.
    const Step steps[] = {
        {&TMainForm::orientationAction,
         {false, false, true, false, false, false, false},
         options(false, MetadataMode::ColourProfile, false, false)},
        {&TMainForm::metadataAllAction,
         {false, false, false, true, false, false, false},
         options(false, MetadataMode::All, false, false)},
        {&TMainForm::noEnlargeAction,
         {false, false, false, true, true, false, false},
         options(false, MetadataMode::All, true, false)},
        {&TMainForm::keepDatesAction,
         {false, false, false, true, true, true, false},
         options(false, MetadataMode::All, true, true)},
        {&TMainForm::subFoldersAction,
         {false, false, false, true, true, true, true},
         options(false, MetadataMode::All, true, true)},
        {&TMainForm::metadataNoneAction,
         {false, true, false, false, true, true, true},
         options(false, MetadataMode::None, true, true)},
        {&TMainForm::orientationAction,
         {true, true, false, false, true, true, true},
         options(true, MetadataMode::None, true, true)},
        {&TMainForm::noEnlargeAction,
         {true, true, false, false, false, true, true},
         options(true, MetadataMode::None, false, true)},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        (main->*step.item)->trigger();
        EXPECT_EQ(menuMarks(main), step.after) << "step " << i;
        EXPECT_EQ(main->state().options, step.options) << "step " << i;
        // Index 4 is the state with all metadata, no enlarging, kept dates and subfolders on and
        // the orientation off. The last one has the orientation on, no metadata and enlarging
        // allowed again, so most options are restored once each way.
        if (i == 4 || i + 1 == std::size(steps)) {  // two states survive a restart
            stop();
            start();
            EXPECT_EQ(menuMarks(main), step.after) << "after a restart, step " << i;
        }
    }
}

TEST_F(MainFormTest, ConvertingToSrgbIsOffUntilCheckedAndThenRemembered) {
    start();
    EXPECT_FALSE(main->convertToSrgbAction->isChecked());
    EXPECT_EQ(main->convertToSrgbAction->parent(), main->metadataMenu);
    main->convertToSrgbAction->trigger();
    ConversionSettings srgb;
    srgb.Colour = ColourMode::Srgb;
    // Compares every option, so the item may change the colour mode and nothing else, although it
    // sits in the same menu as the metadata choices.
    EXPECT_EQ(main->state().options, srgb);
    stop();
    start();
    EXPECT_TRUE(main->convertToSrgbAction->isChecked());
    EXPECT_EQ(main->state().options, srgb);
}

TEST_F(MainFormTest, TheMenuOptionsAnswerTheKeysOfTheRealMenu) {
    start();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_O, Qt::AltModifier);  // "オプション(&O)"
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->optionsMenu->isVisible(); }));
    // The same letter N means another item in the metadata menu below, so each key is sent to the
    // menu that is open at that moment.
    QTest::keyClick(main->optionsMenu, Qt::Key_N);  // "拡大しない(&N)"
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->noEnlargeAction->isChecked(); }));
    EXPECT_FALSE(main->optionsMenu->isVisible());

    // The metadata choices have access keys of their own.
    const std::pair<Qt::Key, QAction*> choices[] = {{Qt::Key_A, main->metadataAllAction},
                                                    {Qt::Key_N, main->metadataNoneAction},
                                                    {Qt::Key_P, main->metadataProfileAction}};
    // The profile choice is the one set at the start, so it comes last: by then another is
    // checked, and each of the three rounds has to make a real change.
    for (const auto& [key, item] : choices) {
        QTest::keyClick(main, Qt::Key_O, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->optionsMenu->isVisible(); }));
        QTest::keyClick(main->optionsMenu, Qt::Key_M);  // "メタデータ(&M)"
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->metadataMenu->isVisible(); }));
        QTest::keyClick(main->metadataMenu, key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return item->isChecked(); })) << item->text().toStdString();
        // Each action carries its mode as a number in data(); this ties the checked item to the
        // option that a run gets.
        EXPECT_EQ(main->state().options.Metadata,
                  static_cast<MetadataMode>(item->data().toInt()));
    }
}

// Tab follows the layout; a radio group is one stop, at its checked button.
TEST_F(MainFormTest, TabFollowsTheLayoutAndEntersARadioGroupAtItsCheckedButton) {
    const QString photos = folder(QStringLiteral("photos"));
    photo(photos + QStringLiteral("/a.jpg"));
    start({photos});
    // Checks the fourth turn button instead of the first, so the test can tell a stop at the
    // checked button from a stop at the group's first one.
    editState([&](ToolState& s) { s.options.Rotation = RotationMode::rm180; });
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    main->convertButton->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->convertButton->hasFocus(); }));
    // One full round from the convert button back to itself, nine stops. The size field and the
    // folder link button are not among them; they can be focused, but Tab passes them by.
    const std::vector<QWidget*> expected = {
        main->tickAllButton,        main->untickAllButton, main->fileList,
        main->sizeSideGroup->button(2), main->suffixBox,   main->turnGroup->button(3),
        main->previewCheck,         main->detailsButton,   main->convertButton};
    for (QWidget* next : expected) {
        // The key goes to whatever has the focus now, so a wrong stop affects the steps after it
        // too. The first failure is the one to look at.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
    }
    // Inside the group the arrows choose, and Tab leaves from the new choice.
    main->sizeSideGroup->button(2)->setFocus();
    QTest::keyClick(main->sizeSideGroup->button(2), Qt::Key_Down);
    EXPECT_TRUE(main->sizeSideGroup->button(3)->hasFocus());
    QTest::keyClick(main->sizeSideGroup->button(3), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), main->suffixBox);
    // Going backwards also enters the group at its checked button, which is now the fourth, chosen
    // with the arrow key.
    QTest::keyClick(main->suffixBox, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), main->sizeSideGroup->button(3));
}

// Listing a dropped folder, and reading the addresses of dropped files and
// sorting their names (100,000 take most of a second), go on off the
// interface thread: the list is empty and its buttons off meanwhile, and a
// newer filling replaces one still in work, whichever kind either is.
TEST_F(MainFormTest, TheListFillsInTheBackgroundAndANewerFillingReplacesAnOlder) {
    const QString photos = folder(QStringLiteral("photos"));
    photo(photos + QStringLiteral("/a.jpg"));
    photo(photos + QStringLiteral("/b.jpg"));
    const QString loose = folder(QStringLiteral("loose"));
    QStringList dropped;
    // In no sorted order, and with B.jpg and b.jpg that differ in case alone: both have to stay in
    // the list as entries of their own.
    for (const char* name : {"x.JPG", "B.jpg", "c.jpg", "A.jpg", "b.jpg"}) {
        dropped.append(loose + u'/' + QLatin1String(name));
        photo(dropped.last());
    }
    start();

    // The three signs that a filling is under way. They are read right after a drop, before the
    // event loop has run, so the result can't have come in yet.
    const auto stillFilling = [this] {
        return main->listingInWork() && main->fileList->model()->rowCount() == 0 &&
               buttons() == ButtonStates{false, false, false};
    };
    dropOnWindow({photos});  // returns at once; the list fills later
    EXPECT_TRUE(stillFilling());
    // Each kind of filling is replaced by the other: files replace a folder's listing, then the
    // folder replaces the files. The second half of the test does it the other way round, so that
    // both kinds also come last once.
    dropOnWindow(dropped);  // before the listing is in
    EXPECT_TRUE(stillFilling());
    dropOnWindow({photos});  // before the sorted names are in
    listed();
    // listed() returns when the last filling is in. This further wait gives a result of a replaced
    // filling time to come in and spoil the list.
    QTest::qWait(200);  // nothing replaced arrives later
    EXPECT_EQ(entries(main->fileList), (QStringList{u"a.jpg"_s, u"b.jpg"_s}));
    EXPECT_EQ(main->state().loadFolder, photos);

    dropOnWindow(dropped);
    EXPECT_TRUE(stillFilling());
    EXPECT_EQ(main->state().loadFolder, photos);  // until the filling is in
    dropOnWindow({photos});
    dropOnWindow(dropped);  // before the listing is in
    listed();
    QTest::qWait(200);
    EXPECT_EQ(entries(main->fileList),
              (QStringList{u"A.jpg"_s, u"B.jpg"_s, u"b.jpg"_s, u"c.jpg"_s, u"x.JPG"_s}));
    EXPECT_TRUE(allTicked(main->fileList));
    EXPECT_EQ(main->state().loadFolder, loose);
    EXPECT_EQ(buttons(), (ButtonStates{true, true, true}));
}

TEST_F(MainFormTest, PicturesChosenInTheFileDialogFillTheListInItsOrder) {
    const QString loose = folder(QStringLiteral("loose"));
    photo(loose + QStringLiteral("/b.jpg"));
    photo(loose + QStringLiteral("/A.jpg"));
    start();
    // Stands in for the file dialog while it lives. It gives b.jpg before A.jpg, and the list
    // shows them sorted, so the order of the choice does not count.
    const PictureFileChooserOverride chooser([&](const QString&, bool several) {
        EXPECT_TRUE(several);
        return QStringList{loose + QStringLiteral("/b.jpg"), loose + QStringLiteral("/A.jpg")};
    });
    main->openFilesAction->trigger();
    EXPECT_TRUE(main->listingInWork());
    listed();
    EXPECT_EQ(entries(main->fileList), (QStringList{u"A.jpg"_s, u"b.jpg"_s}));
    EXPECT_TRUE(allTicked(main->fileList));
    EXPECT_EQ(main->state().loadFolder, loose);
}

// A picture's size, the index of the turn button to press and the place where the preview image
// must then lie.
struct PreviewCase {
    int width, height, rotation;
    QRect expected;
};

TEST_F(MainFormTest, ThePreviewDecodesSmallAndFitsTheBox) {
    const QString photos = folder(QStringLiteral("photos"));
    // The picture is scaled to fit 111x111 with its corner at (3, 3) and centred. 4000x3000
    // becomes 111x83, and (111 - 83) / 2 = 14 puts its top at 17. 50x30 is enlarged to 111x67 with
    // its top at 3 + 22 = 25.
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
    main->previewCheck->setChecked(true);
    for (const PreviewCase& c : cases) {
        main->turnGroup->button(c.rotation)->click();
        const QString name = QStringLiteral("%1x%2.jpg").arg(c.width).arg(c.height);
        // The list is sorted by name and not in the order of the cases, so the row is looked up.
        // The first and last case share one file and differ in the turn.
        select(static_cast<int>(entries(main->fileList).indexOf(name)));
        EXPECT_TRUE(previewShown()) << name.toStdString();
        EXPECT_EQ(main->previewImage->geometry(), c.expected) << name.toStdString();
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Kobaru - ") + photos + u'/' + name);
    }
    main->previewCheck->setChecked(false);
    EXPECT_FALSE(main->previewImage->isVisibleTo(main));
}

TEST_F(MainFormTest, ADamagedPictureIsReportedAndLeavesThePreviewHidden) {
    const QString photos = folder(QStringLiteral("photos"));
    writeFile(photos + QStringLiteral("/bad.jpg"), "not a picture");
    start({photos});
    main->previewCheck->setChecked(true);
    select(0);
    // The decoding runs in the background, so its message comes some time after the selection.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.empty(); }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("ファイル %1/bad.jpg は JPEG ファイルではありません.").arg(photos));
    EXPECT_FALSE(main->previewImage->isVisibleTo(main));
    // The title names the selected file even though its picture could not be decoded.
    EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral("bad.jpg")));
}

// A name with a carriage return and an escape sequence is shown written out
// in the list, the title and the error box alike.
TEST_F(MainFormTest, ControlCharactersInANameAreShownWrittenOut) {
    const QString photos = folder(QStringLiteral("photos"));
    writeFile(photos + QStringLiteral("/bad\r\x1b[2J.jpg"), "not a picture");
    start({photos});
    const QString shown = QStringLiteral("bad\\r\\x1b[2J.jpg");
    EXPECT_EQ(entries(main->fileList), QStringList{shown});
    main->previewCheck->setChecked(true);
    select(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.empty(); }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("ファイル %1/%2 は JPEG ファイルではありません.").arg(photos, shown));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Kobaru - ") + photos + u'/' + shown);
}

// A phone's HEIC, a screenshot's PNG and a GIF preview like a JPEG; a damaged
// PNG is reported by its format and the library's reason.
TEST_F(MainFormTest, ThePreviewShowsEveryFormat) {
    const QString photos = folder(QStringLiteral("photos"));
    const QString tall = path(QStringLiteral("tall.png"));
    programOutput(u"convert"_s, {u"-size"_s, u"300x400"_s, u"gradient:red-blue"_s, tall});
    programOutput(u"heif-enc"_s, {u"-q"_s, u"60"_s, tall, u"-o"_s, photos + u"/a-tall.HEIC"_s});
    programOutput(u"convert"_s,
                  {u"-size"_s, u"400x300"_s, u"gradient:green-white"_s, photos + u"/b-wide.png"_s});
    programOutput(u"convert"_s, {tall, photos + u"/c-tall.gif"_s});
    writeFile(photos + QStringLiteral("/d-bad.png"), "\x89PNG\r\n\x1a\nbroken");
    start({photos});
    main->previewCheck->setChecked(true);
    const QRect tallBox(17, 3, 83, 111);
    const QRect wideBox(3, 17, 111, 83);
    for (const auto& [row, box] : {std::pair{0, tallBox}, {1, wideBox}, {2, tallBox}}) {
        select(row);
        ASSERT_TRUE(previewShown()) << row;
        EXPECT_EQ(main->previewImage->geometry(), box) << row;
    }
    select(3);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.empty(); }));
    EXPECT_TRUE(messages[0].text.startsWith(
        QStringLiteral("ファイル %1/d-bad.png は壊れているか読めない PNG ファイルです（").arg(photos)))
        << messages[0].text.toStdString();
    EXPECT_FALSE(main->previewImage->isVisibleTo(main));
}

TEST_F(MainFormTest, APreviewReplacedByANewerOneShowsTheNewer) {
    const QString photos = folder(QStringLiteral("photos"));
    photo(photos + QStringLiteral("/a-wide.jpg"), 3000, 2000);
    photo(photos + QStringLiteral("/b-tall.jpg"), 300, 400);
    start({photos});
    main->previewCheck->setChecked(true);
    select(0);
    // No events run between the two selections, so the large picture can't have been shown yet.
    // Its preview would be 111x74; the tall one gives 83x111, which tells the two apart.
    select(1);  // before the first is decoded
    ASSERT_TRUE(previewShown());
    EXPECT_EQ(main->previewImage->geometry(), QRect(17, 3, 83, 111));  // the tall one
    // Nothing of the first arrives later.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->previewImage->geometry(), QRect(17, 3, 83, 111));
    EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral("b-tall.jpg")));
    // Neither the replaced decoding nor the finished one may leave an override cursor behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainFormTest, ThePreviewShowsATaggedPhotoUprightUnlessTheTagIsIgnored) {
    const QString photos = folder(QStringLiteral("photos"));
    // Stored wide, shown tall: a phone's portrait.
    writeFile(photos + QStringLiteral("/portrait.jpg"),
              withPhotoMetadata(jpegOf(gradientPicture(400, 300)), {.orientation = 6}));
    start({photos});
    main->previewCheck->setChecked(true);
    select(0);
    ASSERT_TRUE(previewShown());
    // Orientation 6 asks for a quarter turn to the right, so the stored 400x300 is shown as
    // 300x400 and fits as 83x111. With the option off the stored shape gives 111x83.
    EXPECT_EQ(main->previewImage->geometry(), QRect(17, 3, 83, 111));
    main->orientationAction->trigger();  // off: the stored picture
    ASSERT_TRUE(previewShown());
    EXPECT_EQ(main->previewImage->geometry(), QRect(3, 17, 111, 83));
}

// Runs started from the window: three photos in one folder and an empty folder for the results.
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
    // The folder and size are set after start(), which loads the stored settings and would replace
    // them. With the long side at 32, a photo of 64x48 comes out as 32x24.
    void startWithList() {
        start({in});
        editState([&](ToolState& s) { s.saveFolder = out; });
        editState([&](ToolState& s) { s.sizeText = QStringLiteral("32"); });
    }
    QString in, out;
};

TEST_F(BatchFromTheWindowTest, ConvertsAskingThroughTheOverwriteDialog) {
    writeFile(out + QStringLiteral("/2-s.jpg"), "old");
    startWithList();
    QString asked;
    whenShown(main->overwriteDialog, [&] {
        asked = main->overwriteDialog->pathLabel->text();
        EXPECT_FALSE(main->isEnabledForInput());
        main->overwriteDialog->noButton->click();  // "上書しない"
    });
    runConversion();
    EXPECT_TRUE(asked.startsWith(u'"') && asked.endsWith(QStringLiteral("2-s.jpg\"")))
        << asked.toStdString();
    EXPECT_EQ(readFile(out + QStringLiteral("/2-s.jpg")), "old");
    PhotoImage third;
    third.loadFromFile(out + QStringLiteral("/3-s.jpg"));
    EXPECT_EQ(third.width(), 32);
    EXPECT_EQ(main->progressDialog->counterLabel->text(), QStringLiteral("3/3"));
    EXPECT_FALSE(main->progressDialog->isVisible());
    EXPECT_TRUE(main->isEnabledForInput());
    EXPECT_TRUE(messages.empty());
}

// The list of a run is the window's list when the run started: a drop
// meanwhile is refused, and the list stays as the run converts it.
TEST_F(BatchFromTheWindowTest, ADropDuringARunChangesNothing) {
    const QString other = folder(QStringLiteral("other"));
    photo(other + QStringLiteral("/z.jpg"));
    startWithList();
    const QStringList listed = entries(main->fileList);
    bool refused = false;
    runConversion([&] {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(other)});
        QDragEnterEvent enter({10, 100}, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(main, &enter);
        QDropEvent drop(QPointF(10, 100), Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(main, &drop);
        refused = !enter.isAccepted() && !drop.isAccepted();
        delete data;
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(entries(main->fileList), listed);
    EXPECT_EQ(main->state().loadFolder, in);
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              (QStringList{u"1-s.jpg"_s, u"2-s.jpg"_s, u"3-s.jpg"_s}));
}

// The convert button took the focus from the click; the window's controls
// are off during the run; afterwards the keyboard works in the list again.
TEST_F(BatchFromTheWindowTest, AfterARunStartedWithTheMouseTheListHasTheFocus) {
    startWithList();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::mouseClick(main->convertButton, Qt::LeftButton);
    waitForRunEnd();
    EXPECT_FALSE(main->progressDialog->isVisible());
    EXPECT_EQ(main->focusWidget(), main->fileList);
    main->activateWindow();  // as the window manager does when the progress goes
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->fileList->hasFocus(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "nothing");
}

// A Shift-JIS name from an old camera card: listed with the bytes that are
// not UTF-8 written out, converted, and written under its own bytes.
TEST_F(BatchFromTheWindowTest, ANameThatIsNotUtf8IsListedAndConverted) {
    const QString name = platform::pathFromNative("\x83\x4A\x83\x81\x83\x89.jpg");
    photo(in + u'/' + name, 64, 48);
    startWithList();
    EXPECT_EQ(entries(main->fileList),
              (QStringList{u"1.jpg"_s, u"2.jpg"_s, u"3.jpg"_s,
                           QStringLiteral("\\x83J\\x83\\x81\\x83\\x89.jpg")}));
    runConversion();
    EXPECT_TRUE(messages.empty());
    const QString written = platform::pathFromNative("\x83\x4A\x83\x81\x83\x89-s.jpg");
    EXPECT_EQ(platform::listPhotoFolder(out),
              (QStringList{u"1-s.jpg"_s, u"2-s.jpg"_s, u"3-s.jpg"_s, written}));
    PhotoImage converted;
    converted.loadFromFile(out + u'/' + written);
    EXPECT_EQ(converted.width(), 32);
}

// A named pipe called like a picture is listed, but the preview neither
// waits for it nor complains, and the run refuses it at once, names it in
// the summary and converts the others.
TEST_F(BatchFromTheWindowTest, ANamedPipeIsNeitherPreviewedNorWaitedFor) {
    ASSERT_EQ(::mkfifo(platform::nativePath(in + QStringLiteral("/0.jpg")).constData(), 0644), 0);
    startWithList();
    main->previewCheck->setChecked(true);
    select(0);
    EXPECT_FALSE(main->previewImage->isVisibleTo(main));
    EXPECT_TRUE(messages.empty());
    runConversion();
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(main->runSummary->fileLists.size(), 1u);
    const QListWidget* failed = main->runSummary->fileLists[0].files;
    ASSERT_EQ(failed->count(), 1);
    EXPECT_EQ(failed->item(0)->text(), QStringLiteral("ファイル %1/0.jpg は開けません"
                                 "（通常のファイルではなく名前付きパイプ（FIFO）です）")
                  .arg(in));
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              (QStringList{u"1-s.jpg"_s, u"2-s.jpg"_s, u"3-s.jpg"_s}));
}

// The stop button stops the file in work too (it may have been written
// just before), and no later one is written.
bool writtenAtMostTheFirst(const QString& folder) {
    const QStringList written = QDir(folder).entryList(QDir::Files);
    return written.isEmpty() || written == QStringList{u"1-s.jpg"_s};
}

TEST_F(BatchFromTheWindowTest, CancelEndsTheRunAtTheFileInWork) {
    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        startWithList();
        main->batchJobs = jobs;
        runConversion([this] { main->progressDialog->stopButton->click(); });
        EXPECT_TRUE(writtenAtMostTheFirst(out));
        EXPECT_TRUE(main->runSummary->countsLabel->text().startsWith(u"中止しました"_s))
            << main->runSummary->countsLabel->text().toStdString();
        EXPECT_TRUE(main->isEnabledForInput());
        stop();
    }
}

TEST_F(BatchFromTheWindowTest, TwoJobsWriteTheBytesAndAskTheQuestionsOfOne) {
    for (const char* name : {"4.jpg", "5.jpg", "6.jpg"}) {
        photo(in + u'/' + QLatin1String(name), 200, 150);
    }
    std::map<int, std::pair<QStringList, std::map<QString, QByteArray>>> runs;
    for (const int jobs : {1, 2}) {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        writeFile(out + QStringLiteral("/2-s.jpg"), "old");
        writeFile(out + QStringLiteral("/5-s.jpg"), "old");
        startWithList();
        main->batchJobs = jobs;
        QStringList& asked = runs[jobs].first;
        // "上書する" for the first question, "上書しない" for the second.
        std::function<void()> answer = [&] {
            asked.append(main->overwriteDialog->pathLabel->text());
            (asked.size() == 1 ? main->overwriteDialog->yesButton : main->overwriteDialog->noButton)
                ->click();
            if (asked.size() == 1) {
                QTimer::singleShot(0, [&] { whenShown(main->overwriteDialog, answer); });
            }
        };
        whenShown(main->overwriteDialog, answer);
        runConversion();
        for (const QString& name : QDir(out).entryList(QDir::Files)) {
            runs[jobs].second[name] = readFile(out + u'/' + name);
        }
        EXPECT_EQ(main->progressDialog->counterLabel->text(), QStringLiteral("6/6"));
        stop();
    }
    EXPECT_EQ(runs[1].first.size(), 2);
    EXPECT_EQ(runs[2].first, runs[1].first);
    EXPECT_EQ(runs[2].second, runs[1].second);
    EXPECT_EQ(runs[1].second[QStringLiteral("5-s.jpg")], "old");
}

// The close box reaches the dialog as a spontaneous close event, as the
// window manager's close request does.
TEST_F(BatchFromTheWindowTest, TheProgressCloseBoxIsCancelAndTheDialogStays) {
    startWithList();
    bool stillShown = false;
    runConversion([&] {
        TProgressForm* progress = main->progressDialog;
        QCloseEvent closeBox;
        QSpontaneKeyEvent::setSpontaneous(&closeBox);
        QApplication::instance()->notify(progress, &closeBox);
        stillShown = progress->isVisible() && progress->cancelRequested;
    });
    EXPECT_TRUE(stillShown);
    EXPECT_TRUE(writtenAtMostTheFirst(out));
    EXPECT_FALSE(main->progressDialog->isVisible());  // the run closed it
    EXPECT_TRUE(main->isEnabledForInput());
}

// The main window's close box while the overwrite question waits: nothing
// modal blocks the main window (Qt drops the window manager's close request
// for a window that a modal dialog blocks), so the request reaches it as the
// spontaneous close event Qt makes of it. The question is answered
// " 全て中止", nothing is replaced unasked, the run ends and the window
// closes. Closing it while the run only converts stops it, the files in
// work too, and closes.
TEST_F(BatchFromTheWindowTest, TheCloseBoxDuringARunOrItsQuestionEndsTheRunAndCloses) {
    const auto closeBox = [this] {
        QCloseEvent request;
        QSpontaneKeyEvent::setSpontaneous(&request);
        QApplication::instance()->notify(main, &request);
        return request.isAccepted();
    };
    for (const bool duringQuestion : {true, false}) {
        SCOPED_TRACE(duringQuestion);
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        writeFile(out + QStringLiteral("/2-s.jpg"), "old");
        startWithList();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        bool nothingModal = false;
        bool closedAtOnce = true;
        bool questionAnswered = false;
        if (duringQuestion) {
            whenShown(main->overwriteDialog, [&] {
                nothingModal = QApplication::activeModalWidget() == nullptr &&
                               QGuiApplication::modalWindow() == nullptr;
                closedAtOnce = closeBox();
                questionAnswered = !main->overwriteDialog->isVisible();
                if (!questionAnswered) {
                    main->overwriteDialog->noButton->click();  // lets the run end
                }
            });
            runConversion();
        } else {
            runConversion([&] { closedAtOnce = closeBox(); });
            nothingModal = true;
            questionAnswered = true;
        }
        EXPECT_TRUE(nothingModal);
        EXPECT_TRUE(questionAnswered);
        EXPECT_FALSE(closedAtOnce) << "the run holds the window until it has ended";
        EXPECT_FALSE(main->overwriteDialog->isVisible());
        EXPECT_EQ(readFile(out + QStringLiteral("/2-s.jpg")), "old");
        const QStringList written = QDir(out).entryList(QDir::Files);
        EXPECT_FALSE(written.contains(u"3-s.jpg"_s));
        // 1-s.jpg is written before the question comes; without one, the
        // close may stop it in work.
        EXPECT_TRUE(written.contains(u"1-s.jpg"_s) || !duringQuestion);
        EXPECT_FALSE(main->progressDialog->isVisible());
        EXPECT_FALSE(main->isVisible());
        stop();
    }
}

// Where a link of a help page lies, in the help window's coordinates.
QPoint firstLinkOf(QTextBrowser* help) {
    // Goes through the text piece by piece until one has a link's format. The page has to be open
    // in a visible window, as the place depends on its layout. A page without links gives the
    // point (0, 0).
    for (QTextBlock block = help->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isAnchor()) {
                QTextCursor at(help->document());
                // One character into the link, so the point lies inside its text and not on the
                // edge to what stands before it. cursorRect counts from the viewport, and the
                // click needs the window's coordinates.
                at.setPosition(it.fragment().position() + 1);
                return help->viewport()->mapTo(help, help->cursorRect(at).center());
            }
        }
    }
    return {};
}

// Finds the help among the program's top-level windows by its type. Hidden ones are skipped, and
// the result is null when no help is open.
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
    TFileCheckForm* question = main->overwriteDialog;
    const auto useHelpAndProgress = [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(question));
        // The offscreen platform may leave the progress dialog active.
        question->activateWindow();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QApplication::focusWidget() == question->yesButton; }));
        QTest::keyClick(question->windowHandle(), Qt::Key_F1);  // on " 上書する(&Y)"
        topic = helpViewer().currentPage();
        QTextBrowser* help = helpWindow();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
        QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, firstLinkOf(help));
        afterLink = helpViewer().currentPage();

        TProgressForm* progress = main->progressDialog;
        const QPoint cancel =
            progress->stopButton->mapTo(progress, progress->stopButton->rect().center());
        QTest::mouseClick(progress->windowHandle(), Qt::LeftButton, {}, cancel);
        progressTookClick = progress->cancelRequested;
    };
    whenShown(question, [&] {
        useHelpAndProgress();
        question->noButton->click();  // "上書しない"
    });
    runConversion();
    EXPECT_EQ(topic, QStringLiteral("topic-36.html"));
    EXPECT_EQ(afterLink, QStringLiteral("index.html"));
    EXPECT_FALSE(progressTookClick);
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              (QStringList{u"1-s.jpg"_s, u"2-s.jpg"_s, u"3-s.jpg"_s}));
    helpViewer().quit();
}

// A fault of the whole run (here a size that is no integer, which every
// file would meet) stops it at the first file; its box comes once the
// dialogs are closed, and the summary says the run was stopped.
TEST_F(BatchFromTheWindowTest, AFaultOfTheWholeRunIsShownAfterTheDialogsClose) {
    startWithList();
    editState([&](ToolState& s) { s.sizeText = u"16a"_s; });
    bool progressHiddenWhenShown = false;
    MessageBoxOverride checkOrder([&](QWidget*, const ShownMessage& message) {
        progressHiddenWhenShown = !main->progressDialog->isVisible() && main->isEnabledForInput();
        messages.push_back(message);
    });
    runConversion();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("'16a' は整数ではありません."));
    EXPECT_TRUE(progressHiddenWhenShown);
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(main->runSummary->countsLabel->text().startsWith(
        u"エラーのため中止しました（残り 2 ファイルは変換していません）\n"_s))
        << main->runSummary->countsLabel->text().toStdString();
}

TEST_F(BatchFromTheWindowTest, AMissingSaveFolderIsSaidAndNothingElseHappens) {
    startWithList();
    editState([&](ToolState& s) { s.saveFolder = path(QStringLiteral("gone")); });
    runConversion();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, QStringLiteral("エラー"));
    EXPECT_EQ(messages[0].text, QStringLiteral("保存フォルダがありません！"));
    EXPECT_FALSE(main->progressDialog->isVisible());
    EXPECT_TRUE(main->isEnabledForInput());
}

TEST_F(MainFormTest, HelpOpensFromTheMenuAndClosesWithTheWindow) {
    start();
    main->helpAction->trigger();
    EXPECT_TRUE(helpViewer().isShowing());
    EXPECT_EQ(helpViewer().currentPage(), QStringLiteral("index.html"));
    // The help was opened by itself, and nothing but the stop of the main window closes it here.
    stop();
    EXPECT_FALSE(helpViewer().isShowing());
}

}  // namespace
}  // namespace kobaru
