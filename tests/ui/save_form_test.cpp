// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/save_form.h"
#include "dialog_test.h"
#include "ui/folder_view.h"
#include "ui/input_box.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <optional>

namespace kobaru {
namespace {

using testing::DialogTest;

// Gives each test a deep folder with a path long enough that the label has to shorten it. The
// dialog belongs to the main window, so opening, rejecting and reopening it within a test acts on
// the same object and its kept state.
class SaveFormTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        deep = makeFolder(QStringLiteral(
            "photographs_of_the_year/a_rather_long_folder_name_for_a_trip/day_one/deep"));
    }

    TSaveForm* dialog() const { return main->folderDialog; }

    // Creates a folder through "新規作成", the input box answered with `typed`.
    void createFolder(std::optional<QString> typed) {
        // Built before the click because the click is what opens the input box, and in force until
        // this function returns. The caption is checked inside the answer, so it is compared only
        // if the box is really asked for. An empty optional stands for Cancel.
        const InputBoxOverride answer([&](const QString& caption, const QString&) {
            EXPECT_EQ(caption, QStringLiteral("新規フォルダの作成"));
            return typed;
        });
        click(dialog()->newFolderButton);
    }

    QString deep;
};

TEST_F(SaveFormTest, SelectingAPathOpensTheWayAndShowsItShortened) {
    dialog()->selectFolder(deep);
    openDialog(dialog());
    EXPECT_EQ(dialog()->currentFolder, deep);
    EXPECT_EQ(dialog()->folderTree->SelectedPath(), deep);
    const QModelIndex item = dialog()->folderTree->currentIndex();
    // The current item is "deep" and two parents up is the folder with the long trip name. It has
    // to be expanded, or the way down to the selection would stay closed.
    EXPECT_TRUE(dialog()->folderTree->isExpanded(item.parent().parent()));

    const QString shown = dialog()->pathLabel->text();
    // The label drops a part of the path for ".../" but keeps the last folder's name. The width is
    // measured with the dialog's font, so the shortened text has to fit the label in pixels, not
    // in characters.
    EXPECT_NE(shown, deep);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/deep")));
    EXPECT_TRUE(shown.contains(QStringLiteral(".../")));
    EXPECT_LE(QFontMetrics(dialog()->font()).horizontalAdvance(shown), dialog()->pathLabel->width());

    // A path that names no folder changes nothing.
    dialog()->selectFolder(path(QStringLiteral("missing")));
    EXPECT_EQ(dialog()->currentFolder, deep);
}

TEST_F(SaveFormTest, RebuildingKeepsTheSelectedFolder) {
    dialog()->selectFolder(deep);
    openDialog(dialog());
    // Kept for comparing addresses only and never dereferenced, since the refresh puts another
    // model into the tree.
    const QAbstractItemModel* before = dialog()->folderTree->model();
    click(dialog()->refreshButton);
    EXPECT_NE(dialog()->folderTree->model(), before);  // read afresh
    EXPECT_EQ(dialog()->currentFolder, deep);
    EXPECT_EQ(dialog()->folderTree->SelectedPath(), deep);
}

TEST_F(SaveFormTest, NewFolderIsCreatedOneLevelDownAndSelected) {
    const QString parent = makeFolder(QStringLiteral("Photos"));
    dialog()->selectFolder(parent);
    openDialog(dialog());

    createFolder(QStringLiteral("new"));
    const QString created = parent + QStringLiteral("/new");
    EXPECT_TRUE(QFileInfo(created).isDir());
    EXPECT_EQ(dialog()->currentFolder, created);
    // Only the part after the last slash is compared, because the label may have shortened what
    // comes before it.
    EXPECT_EQ(dialog()->pathLabel->text().section(u'/', -1), QStringLiteral("new"));
    EXPECT_TRUE(messages.empty());

    // Cancel or an empty name: nothing happens.
    dialog()->selectFolder(parent);
    // With Photos selected again, an unwanted creation would show up as a message or as a changed
    // current folder.
    createFolder(std::nullopt);
    createFolder(QString());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(dialog()->currentFolder, parent);
}

TEST_F(SaveFormTest, AFolderThatCannotBeCreatedIsReported) {
    // Makes both Photos and Photos/new, so that the name "new" is already taken when the dialog
    // works in Photos.
    const QString parent = makeFolder(QStringLiteral("Photos/new"));
    dialog()->selectFolder(path(QStringLiteral("Photos")));
    openDialog(dialog());
    // "new" exists already, "new/inner" would go down two levels at once, and ".." names the
    // folder above. Each has to give exactly one warning and leave the selection where it was.
    for (const QString& name :
         {QStringLiteral("new"), QStringLiteral("new/inner"), QStringLiteral("..")}) {
        SCOPED_TRACE(name.toStdString());
        // The list grows over the whole test, so without clearing it the second name would find
        // two messages.
        messages.clear();
        createFolder(name);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, QStringLiteral("エラー"));
        EXPECT_EQ(messages[0].text, QStringLiteral("フォルダの作成に失敗しました。"));
        EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
        EXPECT_EQ(dialog()->currentFolder, path(QStringLiteral("Photos")));
    }
    // Photos/new exists, so "inner" could have been made there. Its absence shows that the name
    // was refused and that the warning did not come after a creation.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Photos/new/inner"))));
}

TEST_F(SaveFormTest, ChoosingGivesTheFolderAndCancelLeavesIt) {
    // A marker that is no real folder: it stays in place until the dialog is accepted, so both
    // ways of cancelling can be told from a choice.
    dialog()->chosenFolder = QStringLiteral("before");
    dialog()->selectFolder(deep);
    openDialog(dialog());
    click(dialog()->rejectButton);
    EXPECT_EQ(dialog()->result(), QDialog::Rejected);
    EXPECT_EQ(dialog()->chosenFolder, QStringLiteral("before"));

    openDialog(dialog());
    QTest::keyClick(dialog(), Qt::Key_Escape);
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_EQ(dialog()->chosenFolder, QStringLiteral("before"));

    openDialog(dialog());
    EXPECT_EQ(dialog()->currentFolder, deep);  // the tree kept its state
    click(dialog()->acceptButton);
    EXPECT_EQ(dialog()->result(), QDialog::Accepted);
    EXPECT_EQ(dialog()->chosenFolder, deep);
}

// A tree where every folder on the way has many siblings above it, all
// read in the background after the selection is made.
class WideTreeTest : public SaveFormTest {
  protected:
    // Builds wide/m/n/target. "wide" and "wide/m" each get a000 to a149 before the next step is
    // made, and these names sort before "m" and "n", so their rows push the target down as they
    // arrive. "way" ends up holding wide, wide/m and wide/m/n, while the target itself is left
    // out.
    void SetUp() override {
        SaveFormTest::SetUp();
        QString folder = makeFolder(QStringLiteral("wide"));
        way = {folder};
        for (const char* step : {"m", "n"}) {
            for (int i = 0; i < kSiblings; ++i) {
                QDir(folder).mkdir(QStringLiteral("a%1").arg(i, 3, 10, QLatin1Char('0')));
            }
            folder += u'/' + QLatin1String(step);
            QDir().mkdir(folder);
            way << folder;
        }
        target = folder + QStringLiteral("/target");
        QDir().mkdir(target);
    }

    TFolderView* tree() const { return dialog()->folderTree; }
    const QFileSystemModel* model() const {
        // The cast is unchecked and relies on the tree's model being a QFileSystemModel. The model
        // is fetched anew at each call because a rebuild replaces it.
        return static_cast<const QFileSystemModel*>(tree()->model());
    }
    // Every folder on the way within the test's tree has all its rows.
    bool wayLoaded() const {
        // Compares the model's rows with the folders on disk at this moment: 151 for "wide" (150
        // siblings and "m"), 151 for "wide/m" and 1 for "wide/m/n". As the disk is read at each
        // call, a folder added later makes this false until the model has caught up.
        return std::all_of(way.begin(), way.end(), [this](const QString& folder) {
            const int folders = QDir(folder).entryList(QDir::AllDirs | QDir::NoDotAndDotDot).size();
            return model()->rowCount(model()->index(folder)) == folders;
        });
    }
    // The whole row has to lie inside the viewport; one cut off at an edge counts as out of view.
    bool selectionInView() const {
        return tree()->viewport()->rect().contains(tree()->visualRect(tree()->currentIndex()));
    }

    static constexpr int kSiblings = 150;
    QStringList way;
    QString target;
};

TEST_F(WideTreeTest, TheSelectedFolderStaysInViewWhileTheTreeLoads) {
    const auto firstOpening = [this] {
        dialog()->selectFolder(target);
        openDialog(dialog());
        return target;
    };
    const auto afterNewFolder = [this]() -> QString {
        dialog()->selectFolder(target);
        openDialog(dialog());
        createFolder(QStringLiteral("new"));
        return target + QStringLiteral("/new");
    };
    // The two lambdas have different types, so both are wrapped in std::function to share one
    // list. Each returns the folder that should be selected afterwards.
    for (const auto& open :
         {std::function<QString()>(firstOpening), std::function<QString()>(afterNewFolder)}) {
        const QString selected = open();
        EXPECT_EQ(dialog()->currentFolder, selected);
        // Checking earlier would prove little: the rows that move the selection down would not all
        // be there yet.
        ASSERT_TRUE(QTest::qWaitFor([this] { return wayLoaded(); }, 20000));
        QCoreApplication::processEvents();  // the sorting that follows the rows
        EXPECT_TRUE(selectionInView()) << selected.toStdString();
        dialog()->reject();
    }
}

TEST_F(WideTreeTest, TheUserScrollingEndsTheFollowing) {
    dialog()->selectFolder(target);
    openDialog(dialog());
    ASSERT_TRUE(QTest::qWaitFor([this] { return wayLoaded(); }, 20000));
    QScrollBar* bar = tree()->verticalScrollBar();
    // triggerAction reports an action as the user's own handling of the bar does, which a plain
    // setValue would not.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);  // as dragging the thumb up
    ASSERT_EQ(bar->value(), 0);
    // A folder appears above the selected one while the user looks elsewhere.
    QDir(way[1]).mkdir(QStringLiteral("a999"));
    // way[1] is wide/m, so this waits for its 152nd row. "a999" sorts before "n" and therefore
    // lands above the selection, where following it would move the bar away from 0.
    ASSERT_TRUE(QTest::qWaitFor([this] { return wayLoaded(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(selectionInView());
    dialog()->reject();
}

TEST_F(SaveFormTest, TheHomeButtonSelectsTheHomeFolder) {
    const QString home = makeFolder(QStringLiteral("home/user"));
    const QByteArray previous = qgetenv("HOME");
    // The button takes the home folder from this variable. The old value is put back right after
    // the click and before the check, so that later tests in the process do not see the temporary
    // folder.
    qputenv("HOME", QFile::encodeName(home));
    openDialog(dialog());
    click(dialog()->homeButton);
    qputenv("HOME", previous);
    EXPECT_EQ(dialog()->currentFolder, home);
}

}  // namespace
}  // namespace kobaru
