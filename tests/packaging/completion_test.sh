#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kobaru-batch's bash completion, as bash-completion loads it: options, the
# values of the options that take a fixed set, folders for -o, and files
# and folders for the photos; and held against the program's own --help:
# every option it lists completes, with the values it lists, and the
# completion offers no option it does not list. Skipped (77) without
# bash-completion.
#
#   completion_test.sh COMPLETION_FILE KOBARU_BATCH
set -uo pipefail
completion=$(realpath -- "$1")
batch=$(realpath -- "$2")
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || { echo "bash-completion is not installed (scripts/setup installs it)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
export KOBARU_REGISTRY_DIR=$work/registry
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
check 'kobaru-batch --colour ' 'keep srgb'
check 'kobaru-batch --fit ' ''

# The entries of --help's option list, one a line: the option's names, the
# word standing for its value (none for a switch) and the values its text
# lists as "value（meaning）", each field apart by a TAB.
help_entries() {
    "$batch" --help | perl -CSD -Mutf8 -e '
        my ($in, @entries);
        while (<STDIN>) {
            chomp;
            if (/^オプション:$/) { $in = 1; next }
            next unless $in;
            last if $_ eq "";
            if (/^  (-\S.*?)(?:\s{2,}(.*))?$/) { push @entries, [$1, $2 // ""] }
            elsif (@entries) { $entries[-1][1] .= " $_" }
        }
        for my $entry (@entries) {
            my ($column, $text) = @$entry;
            my @names = $column =~ /(?:^|[ ,])(--?[[:alnum:]][[:alnum:]-]*)/g;
            (my $argument = $column) =~ s/(?:^|,?\s*)--?[[:alnum:]][[:alnum:]-]*//g;
            $argument =~ s/^\s+|\s+$//g;
            my @values = $text =~ /(?<![[:alnum:]])([a-z0-9][a-z0-9-]*)（/g;
            print join("\t", join(" ", @names), $argument, join(" ", @values)), "\n";
        }'
}

helped=()
while IFS=$'\t' read -r names argument values; do
    read -ra option_names <<< "$names"
    helped+=("${option_names[@]}")
    for name in "${option_names[@]}"; do
        got=$(complete_line "kobaru-batch -o small $name")
        if [[ " $got " != *" $name "* ]]; then
            printf '%s is in --help but does not complete (got "%s")\n' "$name" "$got"
            fail=1
        fi
    done
    long=${option_names[-1]}
    if [ -n "$values" ]; then
        check "kobaru-batch $long " "$(printf '%s\n' $values | sort -u | tr '\n' ' ' | sed 's/ $//')"
    elif [ -n "$argument" ] && [ "$argument" != フォルダ ] && [ "$argument" != 一覧 ]; then
        # A number, a box, a size or a name: never the files around.
        got=$(complete_line "kobaru-batch $long ")
        if [[ " $got " == *" photos.jpg "* || " $got " == *" small "* ]]; then
            printf '%s (%s) completes file names: "%s"\n' "$long" "$argument" "$got"
            fail=1
        fi
    fi
done < <(help_entries)
if [ ${#helped[@]} -eq 0 ]; then
    echo "no options read from kobaru-batch --help"
    fail=1
fi
for offered in $(complete_line 'kobaru-batch -o small -'); do
    if [[ " ${helped[*]} " != *" $offered "* ]]; then
        printf 'the completion offers %s, which --help does not list\n' "$offered"
        fail=1
    fi
done
exit $fail
