#pragma once

#include <QString>

// The path rules of the tool: where a path's folder part ends, what its file
// name and extension are, and how a folder text loses its trailing delimiter.
// On Linux the delimiter is "/" and there are no drives: the root folder "/"
// plays the part of a drive root.
namespace platform {

inline constexpr char16_t kPathDelimiter = u'/';

// Removes one trailing delimiter, if there is one ("/a/b/" -> "/a/b",
// "/" -> "", "/a//" -> "/a/").
QString StripTrailingDelimiter(const QString& folder);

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
// passes as the root.
bool FolderCheck(const QString& path);

}  // namespace platform
