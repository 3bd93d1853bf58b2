#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kobaru-batch's bash completion, as bash-completion loads it: options, the
# values of the options that take a fixed set, folders for -o, and files
# and folders for the photos. Skipped (77) without bash-completion.
#
#   completion_test.sh COMPLETION_FILE
set -uo pipefail
completion=$(realpath -- "$1")
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || { echo "bash-completion is not installed (scripts/setup installs it)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
mkdir -p "$work/photos" "$work/small"
touch "$work/photos.jpg" "$work/list.txt"
cd "$work"

# shellcheck disable=SC1090
source "$framework"
source "$completion"

# complete LINE: the sorted candidates for the last word of LINE (a line
# ending in a blank completes an empty word).
complete_line() {
    local line=$1
    COMP_LINE=$line
    COMP_POINT=${#line}
    read -ra COMP_WORDS <<< "$line"
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _kobaru_batch kobaru-batch "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

fail=0
check() {
    local line=$1 expected=$2 got
    got=$(complete_line "$line")
    if [ "$got" != "$expected" ]; then
        printf 'completing "%s": expected "%s", got "%s"\n' "$line" "$expected" "$got"
        fail=1
    fi
}

check 'kobaru-batch --si' '--side --size'
check 'kobaru-batch --no' '--no-enlarge'
check 'kobaru-batch -o small --side ' 'height long short width'
check 'kobaru-batch --side=l' 'long'
check 'kobaru-batch --rotate f' 'flip-horizontal flip-vertical'
check 'kobaru-batch --metadata ' 'all icc none'
check 'kobaru-batch --overwrite a' 'all ask'
check 'kobaru-batch --sharp ' '0 1 2 3 4 5'
check 'kobaru-batch --quality ' ''
check 'kobaru-batch -o ' 'photos small'
check 'kobaru-batch --output=s' 'small'
check 'kobaru-batch -o small ' 'list.txt photos photos.jpg small'
check 'kobaru-batch -o small ph' 'photos photos.jpg'
check 'kobaru-batch --files-from ' '- list.txt photos photos.jpg small'
check 'kobaru-batch -- --s' ''
exit $fail
