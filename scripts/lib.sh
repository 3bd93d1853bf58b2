# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts in this folder. Source it; do not run it.

KOBARU_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KOBARU_BUILD=${KOBARU_BUILD:-$KOBARU_ROOT/build}

say() { printf '\033[1m==> %s\033[0m\n' "$*" >&2; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_packages FILE...: installs every package listed in the files
# (one per line, # comments) that is not installed yet.
install_packages() {
    local wanted missing=()
    wanted=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$@")
    for p in $wanted; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        say "installing ${missing[*]}"
        as_root apt-get update -qq
        DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# fetch_deb_jpegs PACKAGE DEST: unpacks a Debian package into a cache and
# copies its .jpg files into DEST (the repository ships no photos of others).
fetch_deb_jpegs() {
    local pkg=$1 dest=$2 cache=$KOBARU_BUILD/downloads
    mkdir -p "$cache" "$dest"
    if [ ! -d "$cache/$pkg" ]; then
        say "fetching sample photos from $pkg"
        (cd "$cache" && rm -f "${pkg}"_*.deb && apt-get download -q "$pkg" >/dev/null)
        dpkg -x "$cache/${pkg}"_*.deb "$cache/$pkg.tmp"
        mv "$cache/$pkg.tmp" "$cache/$pkg"
        rm -f "$cache/${pkg}"_*.deb
    fi
    find "$cache/$pkg" -type f -iname '*.jpg' -exec cp -n {} "$dest/" \;
}

configure_and_build() {
    say "building in $KOBARU_BUILD"
    local generator=()
    [ -f "$KOBARU_BUILD/CMakeCache.txt" ] || generator=(-G Ninja)
    cmake -S "$KOBARU_ROOT" -B "$KOBARU_BUILD" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$KOBARU_BUILD" --parallel "$(nproc)"
}
