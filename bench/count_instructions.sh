#!/usr/bin/env bash
# Counts the instructions of one identify cycle and of one snprintf of the
# same line with callgrind, free of the machine's noise: the same binary
# gives the same counts on every run. Each is counted in a run of its own
# of build/native/bench/cycle_instructions, inside the function that runs
# it (callgrind --toggle-collect), and divided by the number of runs.
#
# Usage: bench/count_instructions.sh [BUILD_DIR]   (default build/native)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build/native}"
program="${build_dir}/bench/cycle_instructions"
command -v valgrind >/dev/null || { echo "needs valgrind (Debian: valgrind)" >&2; exit 1; }
[[ -x "${program}" ]] || { echo "no ${program}: build it first (cmake --build --preset native)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "${work}"' EXIT

# Prints the instructions counted inside FUNCTION (and what it calls) over
# the program's whole run.
instructions_in() {
  local function="$1"
  valgrind --tool=callgrind --callgrind-out-file="${work}/${function}.out" \
    --toggle-collect="*${function}*" "${program}" >"${work}/${function}.stdout" \
    2>"${work}/${function}.log" || { cat "${work}/${function}.log" >&2; exit 1; }
  awk '/^totals:/ { print $2 }' "${work}/${function}.out"
}

cycle=$(instructions_in CountedIdentifyCycles)
snprintf=$(instructions_in CountedSnprintfs)
runs=$(awk '/^runs / { print $2 }' "${work}/CountedSnprintfs.stdout")

echo "Instructions per call, counted by callgrind (${program}, ${runs} runs):"
awk -v cycle="${cycle}" -v snprintf="${snprintf}" -v runs="${runs}" 'BEGIN {
  printf "  %-50s %9.0f in vs %9.0f in  ratio %5.2f  target <= 0.65\n",
         "BM_IdentifyCycle", cycle / runs, snprintf / runs, cycle / snprintf
}'
