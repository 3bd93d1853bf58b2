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

// The commands are plain functions on a ToolState, so each test builds a state, calls one or more
// of them and compares the result. Dropped addresses become local paths, paths become a load
// folder with names, and names sorted by inListOrder() become ticked entries through fillListed().
// Other tests cover the ticks, the folder link, the folder rule, the detail dialog's values and
// the conversion made from the state. namesOf() reduces the list to its names in order, leaving
// out the ticks.
QStringList namesOf(const ToolState& state) {
    QStringList names;
    for (const FileEntry& entry : state.files) {
        names.append(entry.name);
    }
    return names;
}

TEST(StateCommands, FillingSortsOnceIgnoringCaseAndKeepsEqualNamesInTheirOrder) {
    ToolState state;
    state.files = {{u"old.jpg"_s, false}};
    // Filling replaces the old entry. The three names that are equal apart from case keep their
    // given order, A.jpg before both a.jpg, while a sort by character code would put C.jpg ahead
    // of a.jpg.
    fillListed(state, inListOrder({u"b.JPG"_s, u"A.jpg"_s, u"a.jpg"_s, u"C.jpg"_s, u"a.jpg"_s}));
    EXPECT_EQ(namesOf(state), (QStringList{u"A.jpg"_s, u"a.jpg"_s, u"a.jpg"_s, u"b.JPG"_s,
                                           u"C.jpg"_s}));
    // New entries start ticked, although the entry they replace was not.
    EXPECT_TRUE(std::all_of(state.files.begin(), state.files.end(),
                            [](const FileEntry& e) { return e.ticked; }));
}

TEST(StateCommands, TickAllAndUntickAll) {
    ToolState state;
    fillListed(state, {u"a.jpg"_s, u"b.jpg"_s});
    EXPECT_TRUE(anyTicked(state));
    tickAll(state, false);
    EXPECT_FALSE(anyTicked(state));
    state.files[1].ticked = true;
    EXPECT_TRUE(anyTicked(state));
    tickAll(state, true);
    EXPECT_TRUE(state.files[0].ticked && state.files[1].ticked);
    // An empty list has nothing ticked.
    EXPECT_FALSE(anyTicked(ToolState()));
}

TEST(StateCommands, TheLinkedSaveFolderFollowsTheLoadFolder) {
    ToolState state;
    state.loadFolder = u"/photos"_s;
    state.saveFolder = u"/out"_s;
    // Without the link the call changes nothing, so it can be made whether or not the folders are
    // linked.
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
    // The same folder as the load folder, written with a trailing slash: the rule allows this and
    // asks only that both folders exist.
    state.saveFolder = dir.path() + u'/';
    EXPECT_FALSE(folderRuleHolds(state));  // no entries
    fillListed(state, {u"a.jpg"_s});
    EXPECT_TRUE(folderRuleHolds(state));
    // A path inside the folder that was never created, so the entries and the load folder alone
    // are not enough.
    state.saveFolder = dir.filePath(u"gone"_s);
    EXPECT_FALSE(folderRuleHolds(state));
    state.saveFolder = dir.path();
    state.loadFolder.clear();  // the folder of a bare file name
    EXPECT_FALSE(folderRuleHolds(state));
}

TEST(StateCommands, ADropOrTheCommandLineListsAFolderOrTakesThePictures) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    QDir(folder).mkdir(u"sub"_s);
    const QString other = folder + u"/sub"_s;

    // A folder first: it is listed, whatever follows.
    const PathsFilling listing = fillingOfDrop({folder, folder + u"/x.jpg"_s});
    EXPECT_TRUE(listing.listFolder);
    EXPECT_EQ(listing.loadFolder, folder);

    // Files: the .jpg names, the load folder from the first path on a drop,
    // from the last one on the command line.
    const QStringList paths = {folder + u"/b.JPG"_s, folder + u"/note.txt"_s,
                               other + u"/a.jpg"_s};
    const PathsFilling drop = fillingOfDrop(paths);
    EXPECT_FALSE(drop.listFolder);
    EXPECT_EQ(drop.loadFolder, folder);
    // note.txt is left out and .JPG counts as .jpg. a.jpg is listed by its bare name although it
    // lies in "sub", because the list has a single load folder, here that of b.JPG.
    EXPECT_EQ(drop.names, (QStringList{u"b.JPG"_s, u"a.jpg"_s}));
    // The same paths give "sub" here, the folder of the last one, a.jpg.
    EXPECT_EQ(fillingOfArguments(paths).loadFolder, other);

}

// A drop's text/uri-list as file managers write it: CR LF or LF, comments,
// addresses of other kinds, percent-encoded names.
TEST(StateCommands, ADropNamesTheLocalFilesOfItsAddresses) {
    // Three addresses remain: the comment, the web address and the empty line are passed over,
    // blanks around an address are dropped and %20 becomes a space. "FILE" shows that the scheme's
    // case does not matter, and the last line needs no line end.
    const QByteArray addresses = "# dropped\r\n"
                                 "file:///photos/b.JPG\r\n"
                                 "https://example.org/x.jpg\r\n"
                                 "\r\n"
                                 "  file:///photos/%E5%86%99%E7%9C%9F%201.jpg  \n"
                                 "FILE:///other/a.jpg";
    EXPECT_EQ(localPathsOfUriList(addresses),
              (QStringList{u"/photos/b.JPG"_s, u"/photos/写真 1.jpg"_s, u"/other/a.jpg"_s}));
    EXPECT_TRUE(namesLocalFiles(addresses));
    // The third text holds a file address, but behind a #, so it must not count as a local file.
    for (const QByteArray& none : {QByteArray(), QByteArray("https://example.org/x.jpg\r\n"),
                                   QByteArray("# file:///photos/b.JPG\r\n")}) {
        EXPECT_TRUE(localPathsOfUriList(none).isEmpty()) << none.constData();
        EXPECT_FALSE(namesLocalFiles(none)) << none.constData();
    }
}

// The five are the side, the size text, Sharp, Quality and Progressive. The dialog's state also
// carries another suffix and load folder, which must not reach the tool's state.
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
    // The leading zero is ignored: the text is read as decimal, giving 640.
    state.sizeText = u"0640"_s;
    state.options.KeepDates = true;
    StateConversion conversion = conversionOf(state);
    EXPECT_FALSE(conversion.sizeError);
    EXPECT_EQ(conversion.settings.Size, 640);
    EXPECT_TRUE(conversion.settings.KeepDates);

    // The whole text must be a number, so "6x" is not read as 6. The error carries the text as
    // typed.
    state.sizeText = u"6x"_s;
    conversion = conversionOf(state);
    ASSERT_TRUE(conversion.sizeError);
    EXPECT_EQ(*conversion.sizeError, Failure(FailureKind::NotAnInteger, {}, 0, 0, u"6x"_s));
}

}  // namespace
}  // namespace kobaru
