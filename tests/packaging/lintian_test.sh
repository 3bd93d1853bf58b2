#!/usr/bin/env bash
# The package has no lintian error (warnings and notes are shown, not
# failed on). Skipped (77) when lintian is not installed.
#
#   lintian_test.sh OUT
set -euo pipefail
command -v lintian > /dev/null || { echo "lintian is not installed (scripts/setup installs it)"; exit 77; }
lintian --fail-on error --tag-display-limit 0 "$1"/kobaru_*.deb
