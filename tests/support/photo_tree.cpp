// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo_tree.h"

#include "files/native_path.h"
#include "test_pictures.h"

#include <QDir>
#include <QDirIterator>

#include <unistd.h>

#include <stdexcept>

namespace kobaru::testing {
namespace {

// Lays out a folder tree with odd names, a hidden folder and symbolic links, and gives the
// listings expected of it. The folders are made first, then the photos, then the links. The
// expected lists are written by hand, so a change to the tree has to be repeated in them.
void makeLink(const QString& link, const char* target) {
    if (::symlink(target, platform::nativePath(link).constData()) != 0) {
        throw std::runtime_error("cannot make test link " + link.toStdString());
    }
}

}  // namespace

void makePhotoTree(const QString& top) {
    const QString spring = top + QStringLiteral("/2024/03 春");
    for (const QString& folder : {spring, QString(top + QStringLiteral("/album")),
                                  QString(top + QStringLiteral("/.thumbs"))}) {
        if (!QDir().mkpath(folder)) {
            throw std::runtime_error("cannot make test folder " + folder.toStdString());
        }
    }
    int seed = 1;
    for (const char* name : {"b.jpg", "A b.jpg", "2024/c.JPG", "2024/03 春/IMG_0001.jpg",
                             "album/d.jpg", ".thumbs/t.jpg"}) {
        // The seed sets both width and content: b.jpg is 41 pixels wide, t.jpg 46.
        writeFile(top + u'/' + QString::fromUtf8(name),
                  jpegOf(randomPicture(40 + seed, 30, static_cast<std::uint32_t>(seed))));
        ++seed;
    }
    makeLink(top + QStringLiteral("/link.jpg"), "b.jpg");
    // Link targets resolve from the link's own folder, so two steps up from here is `top`.
    makeLink(spring + QStringLiteral("/back"), "../..");
}

// Files come before sub-folders; .thumbs and the `back` loop are left out, while link.jpg counts
// as a photo.
QStringList photoTreeListing() {
    return {QStringLiteral("A b.jpg"),
            QStringLiteral("b.jpg"),
            QStringLiteral("link.jpg"),
            QStringLiteral("2024/c.JPG"),
            QStringLiteral("2024/03 春/IMG_0001.jpg"),
            QStringLiteral("album/d.jpg")};
}

QStringList photoTreeTopListing() {
    return {QStringLiteral("A b.jpg"), QStringLiteral("b.jpg"), QStringLiteral("link.jpg")};
}

QStringList filesBelow(const QString& folder) {
    QStringList files;
    // Includes hidden files and folders. Symbolic links to folders are not followed, so the loop
    // cannot trap the walk.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(QDir(folder).relativeFilePath(it.next()));
    }
    // The iterator promises no order.
    files.sort();
    return files;
}

}  // namespace kobaru::testing
