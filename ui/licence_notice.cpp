// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/licence_notice.h"

namespace kobaru {

// Returns one fixed text, joined by the compiler from adjacent literals. The "\n\n" pairs part it
// into three paragraphs: Kobaru's own licence, the Independent JPEG Group sentence, and the
// libraries with their licences.
QString licenceNotice() {
    return QStringLiteral(
        "Kobaru はフリーソフトウェアです。GNU 一般公衆利用許諾書（GNU General Public "
        "License）バージョン 3、またはそれ以降のバージョンのもとで、再配布・改変できます。"
        "Kobaru は無保証です。\n\n"
        "This software is based in part on the work of the Independent JPEG Group.\n\n"
        "使用しているライブラリ: libjpeg-turbo（IJG ライセンス、BSD ライセンス）、"
        "Exiv2（GPL バージョン 2 以降）、Little CMS（MIT ライセンス）、"
        "libheif（LGPL バージョン 3）、libpng（libpng ライセンス）、libwebp（BSD ライセンス）、"
        "libtiff（libtiff ライセンス）、giflib（MIT ライセンス）、"
        "stb_image（MIT ライセンス / パブリックドメイン）、Qt（LGPL バージョン 3）");
}

}  // namespace kobaru
