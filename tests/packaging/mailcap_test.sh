#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package makes Kobaru nobody's default: it runs no maintainer script
# and ships no list of default applications, and Debian's update-mime, run
# over the unpacked package as the mailcap package's trigger runs it over
# /usr, makes no mailcap line for it. As a check on the check, the same
# run without the package's mailcap entries file does make Kobaru's lines.
# Skipped (77) when update-mime (package mailcap) is not installed.
#
#   mailcap_test.sh OUT
set -euo pipefail
out=$1
update_mime=$(command -v update-mime || echo /usr/sbin/update-mime)
[ -x "$update_mime" ] || { echo "update-mime is not installed (scripts/setup installs mailcap)"; exit 77; }
debs=("$out"/kobaru_*.deb)

fail() { echo "$*" >&2; exit 1; }

# Only the control file and the checksums: no postinst, trigger or other
# script that could set a default.
members=$(dpkg-deb --ctrl-tarfile "${debs[0]}" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')
[ "$members" = "control md5sums " ] || fail "control members: $members"
if find "$out/root" -name '*mimeapps.list' -o -name 'defaults.list' -o -name 'mailcap*' | grep -q .; then
    fail "the package ships a list of default applications or mailcap file"
fi

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

# mailcap_lines ROOT: the mailcap update-mime writes for the desktop entries
# and mailcap entries below ROOT (and the system's own defaults).
mailcap_lines() {
    local root=$1
    sed -e "s|\"/usr/lib/mime/packages\"|\"$root/usr/lib/mime/packages\"|" \
        -e "s|\"/usr/share/applications\"|\"$root/usr/share/applications\"|" \
        "$update_mime" > "$work/update-mime"
    grep -q "$root/usr/lib/mime/packages" "$work/update-mime" &&
        grep -q "$root/usr/share/applications" "$work/update-mime" ||
        fail "update-mime reads other folders than this test expects"
    mkdir -p "$work/home"
    rm -f "$work/home/.mailcap"
    env -u DPKG_RUNNING_VERSION HOME="$work/home" perl "$work/update-mime" --local
    cat "$work/home/.mailcap"
}

cp -a "$out/root" "$work/package"
lines=$(mailcap_lines "$work/package")
if grep -i kobaru <<< "$lines"; then
    fail "update-mime made mailcap lines for Kobaru"
fi

# Without the entries file update-mime turns the desktop entry's nine types
# into lines: the file above is what keeps them out.
rm -r "$work/package/usr/lib/mime"
lines=$(mailcap_lines "$work/package")
[ "$(grep -c 'kobaru %s' <<< "$lines")" -eq 9 ] ||
    fail "without the entries file, expected nine kobaru lines; got: $(grep -i kobaru <<< "$lines")"
