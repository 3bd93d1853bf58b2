// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// The path rules of both programs: where a path's folder part ends, what its
// file name and extension are, how a folder text gains or loses its trailing
// delimiter, and how a path is shortened to fit a display.
//
// On Linux the delimiter is "/" and there are no drives: the root folder "/"
// plays the part of a drive root ("/" stripped is "", and FolderCheck then
// tests "" + "/"). Linux has no short 8.3 aliases either, so every path is
// already in its long form.
namespace platform {

inline constexpr char16_t kPathDelimiter = u'/';

// Removes one trailing delimiter, if there is one ("/a/b/" -> "/a/b",
// "/" -> "", "/a//" -> "/a/").
QString StripTrailingDelimiter(const QString& folder);

// Appends a delimiter to a non-empty path that does not end in one, so a
// name can follow ("/tmp" -> "/tmp/", "" stays "").
QString withTrailingDelimiter(const QString& folder);

// The text before the last delimiter; the root folder keeps its delimiter
// ("/x.jpg" -> "/"). A path without a delimiter gives "".
QString folderPart(const QString& path);

// The text after the last delimiter.
QString fileNamePart(const QString& path);

// The file name's text from its last "." on (with the "."), or "".
QString extensionPart(const QString& path);

// Joins a folder (with or without a trailing delimiter) and a name.
QString joinPath(const QString& folder, const QString& name);

// Whether the path, after StripTrailingDelimiter, names an existing folder;
// tested once more with the delimiter appended, so "/" (stripped to "")
// passes as the root. The empty path names no folder.
bool FolderCheck(const QString& path);

// The pixel width of a text in the font of the display it is meant for.
using TextWidth = std::function<int(const QString&)>;

// The path as it fits in `maxWidth` pixels: unchanged when it fits, else with
// its leading folders replaced one by one by ".../" ("/home/u/Pictures/2024"
// -> "/.../Pictures/2024" -> ".../2024" -> "2024"), stopping as soon as it
// fits or only the name is left.
QString ShortenPath(const QString& path, int maxWidth, const TextWidth& textWidth);

}  // namespace platform
