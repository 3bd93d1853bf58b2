#pragma once

#include <QUrl>

#include <functional>

namespace kobaru {

// Hands a web address to the desktop, which opens it in the user's web
// browser. Only http and https addresses are handed on.
void openWebAddress(const QUrl& address);

// While alive, addresses are handed to `opener` instead (for tests).
class UrlOpenerOverride {
  public:
    using Opener = std::function<void(const QUrl& address)>;
    explicit UrlOpenerOverride(Opener opener);
    ~UrlOpenerOverride();
    UrlOpenerOverride(const UrlOpenerOverride&) = delete;
    UrlOpenerOverride& operator=(const UrlOpenerOverride&) = delete;

  private:
    Opener previous;
};

}  // namespace kobaru
