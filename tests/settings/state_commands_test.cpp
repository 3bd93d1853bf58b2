// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands on the tool's state, without a window.
#include "settings/state_commands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

// Checks the commands that change a ToolState or turn paths into a file list, using plain values
// and, where real files count, a temporary folder. There is no fixture: each test builds its own
// state, calls the command and compares the outcome, often as a whole state so that an unwanted
// change shows too. namesOf and shownAndRead flatten the entries into simple lists, which lets
// names, order and paths be compared in one step.
QStringList namesOf(const ToolState& state) {
    QStringList names;
    for (const FileEntry& entry : state.files) {
        names.append(entry.name);
    }
    return names;
}

TEST(StateCommands, FillingSortsOnceIgnoringCaseAndKeepsEqualNamesInTheirOrder) {
    ToolState state;
    // An unticked entry from an earlier list: filling must replace it, not add to it, and the new
    // entries must all come out ticked.
    state.files = {{u"old.jpg"_s, false, {}, {}}};
    // Without regard to case, "A.jpg" and the two "a.jpg" are equal, so they keep their given
    // order, A, a, a, ahead of b and C. An unstable sort could swap them.
    fillListed(state, inListOrder({u"b.JPG"_s, u"A.jpg"_s, u"a.jpg"_s, u"C.jpg"_s, u"a.jpg"_s}));
    EXPECT_EQ(namesOf(state), (QStringList{u"A.jpg"_s, u"a.jpg"_s, u"a.jpg"_s, u"b.JPG"_s,
                                           u"C.jpg"_s}));
    EXPECT_TRUE(std::all_of(state.files.begin(), state.files.end(),
                            [](const FileEntry& e) { return e.ticked; }));
}

TEST(StateCommands, TickAllAndUntickAll) {
    ToolState state;
    fillListed(state, {u"a.jpg"_s, u"b.jpg"_s});
    EXPECT_TRUE(anyTicked(state));
    tickAll(state, false);
    EXPECT_FALSE(anyTicked(state));
    // One ticked entry out of two is enough for anyTicked.
    state.files[1].ticked = true;
    EXPECT_TRUE(anyTicked(state));
    tickAll(state, true);
    EXPECT_TRUE(state.files[0].ticked && state.files[1].ticked);
    // With no entries there is nothing ticked, so the answer is false and not true by default.
    EXPECT_FALSE(anyTicked(ToolState()));
}

TEST(StateCommands, TheLinkedSaveFolderFollowsTheLoadFolder) {
    ToolState state;
    state.loadFolder = u"/photos"_s;
    state.saveFolder = u"/out"_s;
    // The link is off in a new state, and then the command must leave the save folder alone.
    applyFolderLink(state);
    EXPECT_EQ(state.saveFolder, u"/out"_s);
    state.folderLink = true;
    applyFolderLink(state);
    EXPECT_EQ(state.saveFolder, u"/photos"_s);
}

TEST(StateCommands, TheFolderRuleWantsEntriesAndTwoFolders) {
    QTemporaryDir dir;
    ToolState state;
    state.loadFolder = dir.path();
    // The same folder for both is allowed, and a slash at the end does not matter.
    state.saveFolder = dir.path() + u'/';
    EXPECT_FALSE(folderRuleHolds(state));  // no entries
    fillListed(state, {u"a.jpg"_s});
    EXPECT_TRUE(folderRuleHolds(state));
    // A path inside the temporary folder that was never made, so the rule fails on the missing
    // save folder alone.
    state.saveFolder = dir.filePath(u"gone"_s);
    EXPECT_FALSE(folderRuleHolds(state));
    // The save folder is made valid again first, so that the empty load folder is the only thing
    // left to break the rule.
    state.saveFolder = dir.path();
    state.loadFolder.clear();  // the folder of a bare file name
    EXPECT_FALSE(folderRuleHolds(state));
}

// Opening for writing is enough to create the file, whose folder must already exist. It stays
// empty, so listing has just the name to go by. A failed ASSERT ends this helper but not the test
// that called it.
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Each entry as the list shows it, with the path it is read from.
std::vector<std::pair<QString, QString>> shownAndRead(const ListedPaths& listed) {
    // entryPath works from a state, so one with nothing but the load folder is made for it.
    ToolState state;
    state.loadFolder = listed.loadFolder;
    std::vector<std::pair<QString, QString>> entries;
    for (const FileEntry& entry : listed.entries) {
        // An entry without a shown text is listed under its name.
        entries.emplace_back(entry.shown.isEmpty() ? entry.name : entry.shown,
                             entryPath(state, entry));
    }
    return entries;
}

// Files of several folders and folders together: every one is taken, each
// read from its own folder, the load folder the one that holds them all.
TEST(StateCommands, FilesAndFoldersFromSeveralFoldersAreEachListedFromTheirOwn) {
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char* folder : {"dA", "dB", "dC", "dC/sub"}) {
        ASSERT_TRUE(QDir(root).mkpath(QString::fromUtf8(folder)));
    }
    for (const char* file : {"dA/p1.jpg", "dA/p2.jpg", "dB/p2.jpg", "dB/note.txt", "dC/c.jpg",
                             "dC/sub/d.jpg"}) {
        touch(root + u'/' + QString::fromUtf8(file));
    }
    // Out of order on purpose, with one file given twice, one that is no photo and one folder
    // among the loose files.
    const QStringList paths = {root + u"/dB/p2.jpg"_s, root + u"/dA/p1.jpg"_s,
                               root + u"/dB/note.txt"_s, root + u"/dC"_s,
                               root + u"/dA/p1.jpg"_s};

    // Without sub-folders the five paths give three entries: the repeated p1.jpg counts once,
    // note.txt goes to notPhotos, and dC yields c.jpg but not sub/d.jpg.
    const ListedPaths flat = listPaths(paths, false, {});
    EXPECT_EQ(flat.loadFolder, root);
    EXPECT_TRUE(flat.severalFolders);
    using Entries = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(shownAndRead(flat), (Entries{{u"dA/p1.jpg"_s, root + u"/dA/p1.jpg"_s},
                                           {u"dB/p2.jpg"_s, root + u"/dB/p2.jpg"_s},
                                           {u"dC/c.jpg"_s, root + u"/dC/c.jpg"_s}}));
    EXPECT_EQ(flat.notPhotos, QStringList{root + u"/dB/note.txt"_s});
    // A loose file's output is its name alone; a tree's keeps its place.
    EXPECT_EQ(flat.entries[1].name, u"p2.jpg"_s);

    // With sub-folders the same paths also reach dC/sub/d.jpg, which sorts last.
    const ListedPaths tree = listPaths(paths, true, {});
    EXPECT_EQ(shownAndRead(tree).back(),
              (std::pair<QString, QString>{u"dC/sub/d.jpg"_s, root + u"/dC/sub/d.jpg"_s}));
    // The shown text starts at the common load folder, but the name starts at the folder that was
    // given, dC. That keeps "sub" in the output's place without adding "dC".
    EXPECT_EQ(tree.entries.back().name, u"sub/d.jpg"_s);

    // One folder, or files of one folder: that folder, the names alone.
    for (const QStringList& one :
         {QStringList{root + u"/dA/"_s}, QStringList{root + u"/dA/p2.jpg"_s, root + u"/dA/p1.jpg"_s}}) {
        // The slash after dA is dropped from the load folder, and the two files given as p2, p1
        // come back sorted.
        const ListedPaths listed = listPaths(one, false, {});
        EXPECT_EQ(listed.loadFolder, root + u"/dA"_s);
        EXPECT_FALSE(listed.severalFolders);
        EXPECT_EQ(shownAndRead(listed), (Entries{{u"p1.jpg"_s, root + u"/dA/p1.jpg"_s},
                                                 {u"p2.jpg"_s, root + u"/dA/p2.jpg"_s}}));
    }
}

TEST(StateCommands, FilesWithNothingButTheRootInCommonListTheRoot) {
    // The test does not create these files, so listing must not depend on their being there. The
    // load folder "/" already ends in a slash, and the joined paths must not get a second one.
    const ListedPaths listed = listPaths({u"/kobaru-none-b/y.jpg"_s, u"/kobaru-none-a/x.jpg"_s}, false, {});
    EXPECT_EQ(listed.loadFolder, u"/"_s);
    EXPECT_TRUE(listed.severalFolders);
    EXPECT_EQ(shownAndRead(listed),
              (std::vector<std::pair<QString, QString>>{
                  {u"kobaru-none-a/x.jpg"_s, u"/kobaru-none-a/x.jpg"_s},
                  {u"kobaru-none-b/y.jpg"_s, u"/kobaru-none-b/y.jpg"_s}}));
}

TEST(StateCommands, TheCommandLinesRelativePathsAreTakenFromTheCurrentFolder) {
    const std::pair<QString, QString> cases[] = {
        {u"dB/p2.jpg"_s, u"/work/dB/p2.jpg"_s}, {u"./x.jpg"_s, u"/work/x.jpg"_s},
        {u"dA/"_s, u"/work/dA"_s},             {u"/abs//y.jpg"_s, u"/abs/y.jpg"_s},
        {u"../z.jpg"_s, u"/z.jpg"_s},          {u"/"_s, u"/"_s},
        {u"../../../z.jpg"_s, u"/z.jpg"_s},
    };
    for (const auto& [given, absolute] : cases) {
        // Dots, doubled slashes and a slash at the end are tidied away, and ".." stops at the
        // root: from /work, ../../../z.jpg is /z.jpg.
        EXPECT_EQ(absolutePaths({given}, u"/work"_s), QStringList{absolute}) << given.toStdString();
    }
    // Through a symbolic link ".." is the parent of where the link leads.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"a/b"_s));
    // The link leads to a/b, so link/.. is the folder a. Shortening the text to x.jpg beside the
    // link would name another file, and that is why the ".." has to stay in the result.
    ASSERT_TRUE(QFile::link(dir.path() + u"/a/b"_s, dir.path() + u"/link"_s));
    EXPECT_EQ(absolutePaths({u"link/../x.jpg"_s}, dir.path()),
              QStringList{dir.path() + u"/link/../x.jpg"_s});
}

// A drop's text/uri-list as file managers write it: CR LF or LF, comments,
// addresses of other kinds, percent-encoded names.
TEST(StateCommands, ADropNamesTheLocalFilesOfItsAddresses) {
    const QByteArray addresses = "# dropped\r\n"
                                 "file:///photos/b.JPG\r\n"
                                 "https://example.org/x.jpg\r\n"
                                 "\r\n"
                                 "  file:///photos/%E5%86%99%E7%9C%9F%201.jpg  \n"
                                 "FILE:///other/a.jpg";
    QStringList others;
    // Blanks around an address are cut, the scheme may be in capitals, and %20 becomes a space.
    // The last address counts though no line end follows it, and the web address goes to others.
    EXPECT_EQ(localPathsOfUriList(addresses, &others),
              (QStringList{u"/photos/b.JPG"_s, u"/photos/写真 1.jpg"_s, u"/other/a.jpg"_s}));
    EXPECT_EQ(others, QStringList{u"https://example.org/x.jpg"_s});
    EXPECT_TRUE(namesLocalFiles(addresses));
    // The third text does hold a file address, but on a comment line, which must not count.
    for (const QByteArray& none : {QByteArray(), QByteArray("https://example.org/x.jpg\r\n"),
                                   QByteArray("# file:///photos/b.JPG\r\n")}) {
        EXPECT_TRUE(localPathsOfUriList(none).isEmpty()) << none.constData();
        EXPECT_FALSE(namesLocalFiles(none)) << none.constData();
    }
}

TEST(StateCommands, TheDetailDialogsResultChangesItsFiveValuesOnly) {
    ToolState state;
    state.options.AddName = u"_x"_s;
    ToolState fromDialog;
    fromDialog.options.SizePos = SizeMode::smShortSide;
    fromDialog.sizeText = u"640"_s;
    fromDialog.options.Sharp = 5;
    fromDialog.options.Quality = 85;
    fromDialog.options.Progressive = true;
    fromDialog.options.AddName = u"-z"_s;  // not the dialog's to change
    fromDialog.loadFolder = u"/elsewhere"_s;
    takeDetailSettings(state, fromDialog);
    // Built from a new state plus the old suffix and the five values, so the comparison also fails
    // if the load folder or anything else is carried over.
    ToolState expected;
    expected.options.AddName = u"_x"_s;
    expected.options.SizePos = SizeMode::smShortSide;
    expected.sizeText = u"640"_s;
    expected.options.Sharp = 5;
    expected.options.Quality = 85;
    expected.options.Progressive = true;
    EXPECT_EQ(state, expected);
}

TEST(StateCommands, TheConversionReadsTheSizeTextOrCarriesItsError) {
    ToolState state;
    // The leading zero must not make the number octal: 0640 is read as 640, not 416.
    state.sizeText = u"0640"_s;
    state.options.KeepDates = true;
    StateConversion conversion = conversionOf(state);
    EXPECT_FALSE(conversion.sizeError);
    EXPECT_EQ(conversion.settings.Size, 640);
    EXPECT_TRUE(conversion.settings.KeepDates);

    // Text that is no number does not throw here: the error travels in the result, with the text
    // as typed for its detail.
    state.sizeText = u"6x"_s;
    conversion = conversionOf(state);
    ASSERT_TRUE(conversion.sizeError);
    EXPECT_EQ(*conversion.sizeError, Failure(FailureKind::NotAnInteger, {}, 0, 0, u"6x"_s));
}

}  // namespace
}  // namespace kobaru
