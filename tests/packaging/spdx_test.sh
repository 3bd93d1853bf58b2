#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/add-spdx puts the licence line where each language reads it as a
# comment, keeps "#!" and document type lines first, leaves data and
# documents alone, and changes nothing the second time (in a repository of
# its own made here).
#
#   spdx_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
command -v git > /dev/null || { echo "git is not installed"; exit 77; }
git -C "$source_dir" rev-parse --git-dir > /dev/null 2>&1 || { echo "not a git checkout"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
repo=$work/repo
mkdir -p "$repo/scripts" "$repo/src" "$repo/help" "$repo/man" "$repo/fuzz/corpus/x"
cp "$source_dir/scripts/add-spdx" "$source_dir/scripts/lib.sh" "$repo/scripts/"

# file name, content before, expected content after (\n-separated via printf %b)
cases=(
    "src/a.cpp|int a;\n|// SPDX-License-Identifier: GPL-3.0-or-later\nint a;\n"
    "src/b.h|#pragma once\n|// SPDX-License-Identifier: GPL-3.0-or-later\n#pragma once\n"
    "src/CMakeLists.txt|add_library(a a.cpp)\n|# SPDX-License-Identifier: GPL-3.0-or-later\nadd_library(a a.cpp)\n"
    "src/tool.sh|#!/bin/sh\necho hi\n|#!/bin/sh\n# SPDX-License-Identifier: GPL-3.0-or-later\necho hi\n"
    "src/run|#!/usr/bin/env bash\nexit 0\n|#!/usr/bin/env bash\n# SPDX-License-Identifier: GPL-3.0-or-later\nexit 0\n"
    "help/p.html|<!DOCTYPE html>\n<html></html>\n|<!DOCTYPE html>\n<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n<html></html>\n"
    "help/s.css|body {}\n|/* SPDX-License-Identifier: GPL-3.0-or-later */\nbody {}\n"
    "man/k.1.in|.TH K 1\n|.\\\\\" SPDX-License-Identifier: GPL-3.0-or-later\n.TH K 1\n"
    "src/done.cpp|// SPDX-License-Identifier: GPL-3.0-or-later\nint b;\n|// SPDX-License-Identifier: GPL-3.0-or-later\nint b;\n"
    "fuzz/corpus/x/seed|#!/bin/sh not a script\n|#!/bin/sh not a script\n"
    "README.md|# Title\n|# Title\n"
)
for c in "${cases[@]}"; do
    IFS='|' read -r name before _ <<< "$c"
    printf '%b' "$before" > "$repo/$name"
done
chmod +x "$repo/src/run"
git -C "$repo" init -q
git -C "$repo" add -A

fail=0
for round in 1 2; do
    "$repo/scripts/add-spdx"
    for c in "${cases[@]}"; do
        IFS='|' read -r name _ after <<< "$c"
        if [ "$(cat "$repo/$name")" != "$(printf '%b' "$after")" ]; then
            echo "round $round: $name reads:" && cat "$repo/$name"
            fail=1
        fi
    done
done
[ -x "$repo/src/run" ] || { echo "the program lost its execute bit"; fail=1; }
# Everything now carries the line, so --check passes.
"$repo/scripts/add-spdx" --check || fail=1
exit $fail
