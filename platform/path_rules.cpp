/*
 * Splits, joins and shortens path texts under two sets of rules: native QString paths and Windows
 * paths in Shift-JIS bytes. The shared algorithms are templates, and a Rules type supplies the
 * string class, the delimiters and the scanning. The public functions for these are thin wrappers
 * that pick the rules. Nearly everything works on the text alone; FolderCheck asks the disk, and
 * the Windows ExpandLongPath asks the callback it is given.
 */
#include "platform/path_rules.h"

#include <QFileInfo>

#include <cstring>

namespace platform {
namespace {

// The native rules: "/" only, no drives, one QChar per position.
struct NativeRules {
    using String = QString;
    static constexpr char kDelimiter = '/';
    static constexpr const char* kFolderDelimiters = "/";

    static String text(const char* ascii) { return QString::fromLatin1(ascii); }
    static String delimiter() { return QString(QLatin1Char(kDelimiter)); }
    static qsizetype lastOf(const QString& s, const char* set) {
        for (qsizetype i = s.size() - 1; i >= 0; --i) {
            if (s[i].unicode() < 0x80 && std::strchr(set, s[i].toLatin1()) != nullptr) {
                return i;
            }
        }
        return -1;
    }
    static qsizetype firstDelimiter(const QString& s) { return s.indexOf(QLatin1Char(kDelimiter)); }
    static qsizetype driveLength(const QString&) { return 0; }
    // "/x.jpg": the root keeps its delimiter.
    static bool keepsDelimiter(const QString&, qsizetype at) { return at == 0; }
};

// The Windows rules on Shift-JIS bytes: "\" and ":" delimit, and the second
// byte of a double-byte character never counts as a delimiter.
struct WindowsRules {
    using String = QByteArray;
    static constexpr char kDelimiter = '\\';
    static constexpr const char* kFolderDelimiters = "\\:";

    static String text(const char* ascii) { return QByteArray(ascii); }
    static String delimiter() { return QByteArray(1, kDelimiter); }
    // The last single-byte character of `set`, read from the start so that
    // the bytes of double-byte characters are skipped as pairs.
    static qsizetype lastOf(const QByteArray& s, const char* set) {
        // The bytes 0x83 0x5C form one character whose second byte equals "\", so "a\" followed by
        // them gives 1, not 3. NUL is tested separately because strchr would match it against the
        // end of the set.
        qsizetype found = -1;
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (windows_paths::isLeadByte(s[i]) && i + 1 < s.size()) {
                ++i;
            } else if (s[i] != '\0' && std::strchr(set, s[i]) != nullptr) {
                found = i;
            }
        }
        return found;
    }
    static qsizetype firstDelimiter(const QByteArray& s) {
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (windows_paths::isLeadByte(s[i]) && i + 1 < s.size()) {
                ++i;
            } else if (s[i] == kDelimiter) {
                return i;
            }
        }
        return -1;
    }
    static qsizetype driveLength(const QByteArray& s) {
        // Agrees with lastOf: a lead byte pairs with whatever follows it, so a ":" after one marks
        // no drive.
        return s.size() >= 2 && s[1] == ':' && !windows_paths::isLeadByte(s[0]) ? 2 : 0;
    }
    // "\x.jpg" and "C:\x.jpg": the delimiter of a root or a drive stays.
    static bool keepsDelimiter(const QByteArray& s, qsizetype at) {
        return at == 0 || s[at - 1] == ':';
    }
};

template <class Rules>
bool endsWithDelimiter(const typename Rules::String& path) {
    const char delimiter[] = {Rules::kDelimiter, '\0'};
    // Goes through lastOf instead of comparing the last byte, which under the Windows rules may be
    // the second half of a character.
    return !path.isEmpty() && Rules::lastOf(path, delimiter) == path.size() - 1;
}

template <class Rules>
typename Rules::String stripTrailing(const typename Rules::String& folder) {
    return endsWithDelimiter<Rules>(folder) ? folder.left(folder.size() - 1) : folder;
}

template <class Rules>
typename Rules::String appendDelimiter(const typename Rules::String& folder) {
    if (folder.isEmpty() || endsWithDelimiter<Rules>(folder)) {
        return folder;
    }
    return folder + Rules::delimiter();
}

template <class Rules>
typename Rules::String folderOf(const typename Rules::String& path) {
    const qsizetype last = Rules::lastOf(path, Rules::kFolderDelimiters);
    if (last < 0) {
        return {};
    }
    // Only the main delimiter is dropped: "/a/x.jpg" gives "/a". A ":" belongs to the drive and
    // stays, so "C:x.jpg" gives "C:".
    if (path[last] == Rules::kDelimiter && !Rules::keepsDelimiter(path, last)) {
        return path.left(last);
    }
    return path.left(last + 1);
}

template <class Rules>
typename Rules::String fileNameOf(const typename Rules::String& path) {
    // Without a delimiter lastOf gives -1, so the whole path is the name.
    return path.mid(Rules::lastOf(path, Rules::kFolderDelimiters) + 1);
}

template <class Rules>
typename Rules::String extensionOf(const typename Rules::String& path) {
    // "." is never the second byte of a Shift-JIS character.
    const typename Rules::String name = fileNameOf<Rules>(path);
    // Searched in the name alone, so the dot of a folder is not taken: "/a.b/c" has no extension,
    // and "/a.b/c.tar.gz" gives ".gz".
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? typename Rules::String() : name.mid(dot);
}

// Replaces the first folder of a directory part ("\a\b\" or "\...\b\") by
// the marker "...\", keeping a leading delimiter.
template <class Rules>
void cutFirstDirectory(typename Rules::String& dir) {
    using String = typename Rules::String;
    const String delimiter = Rules::delimiter();
    const String marker = Rules::text("...") + delimiter;
    // A lone delimiter has no folder to cut. Without this exit it would be removed and put back
    // below, and the loop in shorten would never end.
    if (dir == delimiter) {
        dir.clear();
        return;
    }
    const bool root = dir.startsWith(delimiter);
    if (root) {
        dir.remove(0, 1);
    }
    // Only the marker of an earlier cut goes here; a folder whose name
    // begins with "." (".config") is cut like any other.
    if (dir.startsWith(marker)) {
        dir.remove(0, marker.size());
    }
    const qsizetype next = Rules::firstDelimiter(dir);
    // "/a/b/" arrives here as "a/b/" and becomes ".../b/"; the next cut drops that marker, then
    // "b/", and leaves ".../". If only the marker was there, nothing remains.
    dir = next < 0 ? String() : marker + dir.mid(next + 1);
    if (root) {
        dir.prepend(delimiter);
    }
}

template <class Rules>
typename Rules::String shorten(const typename Rules::String& path, int maxWidth,
                               const std::function<int(const typename Rules::String&)>& width) {
    using String = typename Rules::String;
    if (width(path) <= maxWidth) {
        return path;
    }
    const String delimiter = Rules::delimiter();
    const String rootMarker = delimiter + Rules::text("...") + delimiter;
    String drive = path.left(Rules::driveLength(path));
    const String rest = path.mid(drive.size());
    const qsizetype last = Rules::lastOf(rest, Rules::kFolderDelimiters);
    String dir = rest.left(last + 1);
    const String name = rest.mid(last + 1);
    // With a width of one per character and a limit of 15, "/home/pics/x.jpg" (16) becomes
    // "/.../pics/x.jpg" (15) and stops. With a limit of 12 it goes on to "/.../x.jpg". The name is
    // never cut, so the result can still be wider than maxWidth.
    while (width(drive + dir + name) > maxWidth && (!drive.isEmpty() || !dir.isEmpty())) {
        // Once no folder is left to cut, the drive and the leading delimiter go together:
        // "C:\...\x.jpg" becomes "...\x.jpg", and the next cut leaves "x.jpg".
        if (dir == rootMarker) {
            drive.clear();
            dir = rootMarker.mid(1);
        } else if (dir.isEmpty()) {
            drive.clear();
        } else {
            cutFirstDirectory<Rules>(dir);
        }
    }
    return drive + dir + name;
}

}  // namespace

QString StripTrailingDelimiter(const QString& folder) {
    return stripTrailing<NativeRules>(folder);
}

QString AppendBackslash(const QString& folder) {
    return appendDelimiter<NativeRules>(folder);
}

QString folderPart(const QString& path) {
    return folderOf<NativeRules>(path);
}

QString fileNamePart(const QString& path) {
    return fileNameOf<NativeRules>(path);
}

QString extensionPart(const QString& path) {
    return extensionOf<NativeRules>(path);
}

QString joinPath(const QString& folder, const QString& name) {
    // Stripping first avoids a doubled delimiter: "/a" and "/a/" both give "/a/x.jpg", and "/"
    // gives "/x.jpg". An empty folder also gives "/x.jpg".
    return StripTrailingDelimiter(folder) + kPathDelimiter + name;
}

bool FolderCheck(const QString& path) {
    if (path.isEmpty()) {
        return false;  // the folder of a bare file name: no folder at all
    }
    const QString stripped = StripTrailingDelimiter(path);
    if (!stripped.isEmpty() && QFileInfo(stripped).isDir()) {
        return true;
    }
    return QFileInfo(stripped + kPathDelimiter).isDir();
}

QString ShortenPath(const QString& path, int maxWidth, const TextWidth& textWidth) {
    return shorten<NativeRules>(path, maxWidth, textWidth);
}

QString ExpandLongPath(const QString& path) {
    return path;
}

namespace windows_paths {

bool isLeadByte(char byte) {
    // Plain char may be signed, which would make these bytes negative and fail both range tests.
    // The gap from 0xa0 to 0xdf holds the single-byte katakana.
    const auto b = static_cast<unsigned char>(byte);
    return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);
}

QByteArray StripTrailingDelimiter(const QByteArray& folder) {
    return stripTrailing<WindowsRules>(folder);
}

QByteArray AppendBackslash(const QByteArray& folder) {
    return appendDelimiter<WindowsRules>(folder);
}

QByteArray folderPart(const QByteArray& path) {
    return folderOf<WindowsRules>(path);
}

QByteArray fileNamePart(const QByteArray& path) {
    return fileNameOf<WindowsRules>(path);
}

QByteArray extensionPart(const QByteArray& path) {
    return extensionOf<WindowsRules>(path);
}

QByteArray ShortenPath(const QByteArray& path, int maxWidth,
                       const std::function<int(const QByteArray&)>& textWidth) {
    return shorten<WindowsRules>(path, maxWidth, textWidth);
}

QByteArray ExpandLongPath(const QByteArray& path,
                          const std::function<QByteArray(const QByteArray&)>& findLongName) {
    QByteArray tail;
    QByteArray rest = path;
    // Walks from the last component up to the drive. For "C:\a\b" the callback gets "C:\a\b" and
    // then "C:\a", and the walk ends at "C:". Each pass shortens rest, so it terminates.
    while (!rest.isEmpty() && !rest.endsWith(':')) {
        const qsizetype cut = WindowsRules::lastOf(rest, WindowsRules::kFolderDelimiters);
        if (cut < 0) {
            return path;  // no drive to end the walk at
        }
        // The callback receives the whole path so far, but its answer is used as the name of the
        // last component only. Components are prepended because the walk runs backwards.
        tail = findLongName(rest) + '\\' + tail;
        rest = rest.left(cut);
    }
    // A path that starts at a root without a drive ends with rest empty, and a bare "C:" never
    // enters the loop; both come back unchanged.
    if (rest.isEmpty() || tail.isEmpty()) {
        return path;
    }
    // Each component was added with a delimiter behind it, so the final one is cut off here.
    return rest + '\\' + tail.chopped(1);
}

}  // namespace windows_paths
}  // namespace platform
