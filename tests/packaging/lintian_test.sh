#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package passes lintian with every check, pedantic and informational
# ones included: lintian prints nothing. Skipped (77) when lintian is not
# installed.
#
#   lintian_test.sh OUT
set -euo pipefail
command -v lintian > /dev/null || { echo "lintian is not installed (scripts/setup installs it)"; exit 77; }
report=$(lintian --pedantic -I --tag-display-limit 0 "$1"/kobaru_*.deb)
[ -z "$report" ] || { printf '%s\n' "$report"; exit 1; }
