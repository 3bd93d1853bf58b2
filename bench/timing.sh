# SPDX-License-Identifier: GPL-3.0-or-later
# Timing for the batch benchmarks, sourced by them; $work is their scratch
# folder, and every run writes into a fresh $work/out.

# seconds COMMAND...: the wall time of one run, in seconds.
seconds() {
    rm -rf "$work/out" && mkdir -p "$work/out"
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$start $end" | awk '{printf "%.4f", $2 - $1}'
}

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
