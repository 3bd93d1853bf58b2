#include "ui/url_opener.h"

#include <QDesktopServices>

namespace kobaru {
namespace {

UrlOpenerOverride::Opener& currentOpener() {
    static UrlOpenerOverride::Opener opener;
    return opener;
}

}  // namespace

void openWebAddress(const QUrl& address) {
    const QString scheme = address.scheme();
    if (!address.isValid() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        return;
    }
    if (currentOpener()) {
        currentOpener()(address);
        return;
    }
    QDesktopServices::openUrl(address);  // the result is not examined
}

UrlOpenerOverride::UrlOpenerOverride(Opener opener) : previous(std::move(currentOpener())) {
    currentOpener() = std::move(opener);
}

UrlOpenerOverride::~UrlOpenerOverride() {
    currentOpener() = std::move(previous);
}

}  // namespace kobaru
