#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a real window manager the main window's stored position is its outer
# frame's, and the next start puts the frame back there: the window must not
# creep by one title bar per start. A dialog shown twice opens at the same
# place both times; the picture file dialog opens over the main window. Runs its own X server, so that its window manager touches
# no other test's windows.
set -euo pipefail
kobaru=$1

for tool in Xvfb openbox xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits up to sixty seconds for a command to succeed: a loaded machine (a
# parallel build, every other test) can take many seconds to start a server.
wait_for() {
    for _ in $(seq 600); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
wait_for test -s "$work/display" || fail "the X server did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "the window manager did not start"
xdotool mousemove 1023 767

export KOBARU_REGISTRY_DIR="$work/registry"
export XDG_CONFIG_HOME="$work/config"
settings="$KOBARU_REGISTRY_DIR/HKEY_CURRENT_USER.reg"

# The top-left corner of the frame around a client window, from the client's
# absolute position and the frame extents the window manager announces.
frame_corner() {
    local id=$1 x y left top
    x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
    read -r left _ top _ < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$((x - left)),$((y - top))"
}

main_window() { xdotool search --onlyvisible --name '^Kobaru$' | head -n 1; }

# Whether one of the tool's menus is open: a popup, which the window
# manager does not frame (the pointer stays in a corner, away from the
# controls' tool tips, which are popups too).
menu_open() {
    local id
    for id in $(xdotool search --onlyvisible --class kobaru); do
        xwininfo -id "$id" | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}

# Opens a menu of the main window with its Alt key and waits until it shows.
open_menu() {
    xdotool windowactivate --sync "$main" key --clearmodifiers "alt+$1"
    wait_for menu_open || fail "the menu alt+$1 did not open"
}

# Starts the tool, runs the given checks while it is up, and closes it
# through its menu so that it stores its settings.
with_kobaru() {
    "$kobaru" >/dev/null 2>&1 &
    local pid=$!
    wait_for main_window || fail "the main window did not appear"
    main=$(main_window)
    wait_for sh -c "xprop -id $main _NET_FRAME_EXTENTS | grep -q ="
    "$@"
    open_menu f
    xdotool key x
    wait_for sh -c "! kill -0 $pid" || fail "the tool did not close"
}

# The outer frame of a client window: "x y width height".
frame_geometry() {
    local id=$1 corner width height left right top bottom
    corner=$(frame_corner "$id")
    width=$(xwininfo -id "$id" | sed -n 's/.*Width: *//p')
    height=$(xwininfo -id "$id" | sed -n 's/.*Height: *//p')
    read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "${corner%,*} ${corner#*,} $((width + left + right)) $((height + top + bottom))"
}

# A framed window of the tool other than the main window, once one shows.
other_window() {
    local id
    for id in $(xdotool search --onlyvisible --class kobaru); do
        [ "$id" != "$main" ] || continue
        xprop -id "$id" _NET_FRAME_EXTENTS | grep -q = && { echo "$id"; return 0; }
    done
    return 1
}

stored() { grep -i "^\"$1\"=" "$settings" | sed 's/.*dword://'; }

expect_frame_at() {
    local corner
    corner=$(frame_corner "$main")
    [ "$corner" = "$1" ] || fail "main window frame at $corner, expected $1"
}

# First start: the frame at the top-left corner, and stored as 0, 0.
with_kobaru expect_frame_at 0,0
[ "$(stored Left),$(stored Top)" = "00000000,00000000" ] ||
    fail "stored $(stored Left),$(stored Top) after the first start"

# A remembered place comes back exactly, start after start.
sed -i 's/^"Left"=dword:.*/"Left"=dword:000000c8/; s/^"Top"=dword:.*/"Top"=dword:00000096/' \
    "$settings"
with_kobaru expect_frame_at 200,150

# The picture file dialog (画像ファイルを開く, Ctrl+P) opens centred over the
# main window (outer frames, kept on the screen), not at the screen's corner.
file_dialog_centred() {
    xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+p
    wait_for other_window || fail "the file dialog did not appear"
    local dialog mx my mw mh dx dy dw dh x y
    dialog=$(other_window)
    read -r mx my mw mh < <(frame_geometry "$main")
    read -r dx dy dw dh < <(frame_geometry "$dialog")
    x=$((mx + (mw - dw) / 2))
    y=$((my + (mh - dh) / 2))
    if [ $((x + dw)) -gt 1024 ]; then x=$((1024 - dw)); fi
    if [ $((y + dh)) -gt 768 ]; then y=$((768 - dh)); fi
    if [ "$y" -lt 0 ]; then y=0; fi
    if [ "$x" -lt 0 ]; then x=0; fi
    # Before it is shown, the dialog's frame is taken to be the main
    # window's; a resizable window's frame can be a few pixels larger (here
    # a grip at the bottom), so the centre may be off by half of that.
    local off_x=$((dx > x ? dx - x : x - dx)) off_y=$((dy > y ? dy - y : y - dy))
    [ "$off_x" -le 3 ] && [ "$off_y" -le 3 ] ||
        fail "file dialog at $dx,$dy (${dw}x$dh), expected $x,$y over the main window at $mx,$my (${mw}x$mh)"
    xdotool key Escape
    wait_for sh -c "! xdotool search --onlyvisible --class kobaru | grep -qx $dialog" ||
        fail "the file dialog did not close"
}
at_200_150_with_file_dialog() {
    expect_frame_at 200,150
    file_dialog_centred
}
with_kobaru at_200_150_with_file_dialog
[ "$(stored Left),$(stored Top)" = "000000c8,00000096" ] ||
    fail "stored $(stored Left),$(stored Top) after two starts at 200,150"

# The About box opens at the same place the first and the second time.
about_corner() {
    open_menu h
    xdotool key a
    wait_for xdotool search --onlyvisible --name 'Kobaruについて' || fail "no About box"
    local about
    about=$(xdotool search --onlyvisible --name 'Kobaruについて' | head -n 1)
    wait_for sh -c "xprop -id $about _NET_FRAME_EXTENTS | grep -q ="
    frame_corner "$about"
    xdotool key Escape
    wait_for sh -c "! xdotool search --onlyvisible --name 'Kobaruについて'"
}
about_twice() {
    local first second
    first=$(about_corner)
    second=$(about_corner)
    [ "$first" = "$second" ] || fail "About box at $first, then at $second"
}
with_kobaru about_twice

echo "window places kept"
