#!/usr/bin/env bash
# Counts the instructions of one identify cycle and of one snprintf of the
# same line, and of the stream of generated items (bench/item_stream.h)
# against its floor (each setter's args copied into its field, then one
# snprintf of each reply) and against the snprintf lines alone, with
# callgrind, free of the machine's noise: the same binary gives the same
# counts on every run. Each is counted in a run of its own of
# build/native/bench/cycle_instructions, inside the function that runs it
# (callgrind --toggle-collect), and divided by the number of runs.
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
stream_briefs=$(instructions_in CountedStreamBriefs)
stream_brief_snprintfs=$(instructions_in CountedStreamBriefSnprintfs)
stream_customs=$(instructions_in CountedStreamCustoms)
stream_custom_snprintfs=$(instructions_in CountedStreamCustomSnprintfs)
stream_brief_floor=$(instructions_in CountedStreamBriefFloor)
stream_custom_floor=$(instructions_in CountedStreamCustomFloor)
items=$(awk '/^items / { print $2 }' "${work}/CountedSnprintfs.stdout")

# Prints one figure's line: NAME, its count, its baseline's, the runs, the target.
figure_line() {
  awk -v name="$1" -v figure="$2" -v baseline="$3" -v runs="$4" -v target="$5" 'BEGIN {
    printf "  %-50s %9.0f in vs %9.0f in  ratio %5.2f  %s\n",
           name, figure / runs, baseline / runs, figure / baseline, target
  }'
}

echo "Instructions per call, counted by callgrind (${program}):"
figure_line "BM_IdentifyCycle (${runs} runs)" "${cycle}" "${snprintf}" "${runs}" "target <= 0.65"
figure_line "BM_ItemStream/custom:0 (per item of ${items})" "${stream_briefs}" \
  "${stream_brief_floor}" "${items}" "target <= 1.2, the floor"
figure_line "BM_ItemStream/custom:1 (per item of ${items})" "${stream_customs}" \
  "${stream_custom_floor}" "${items}" "target <= 1.2, the floor"
figure_line "BM_ItemStream/custom:0 (per item of ${items})" "${stream_briefs}" \
  "${stream_brief_snprintfs}" "${items}" "the snprintf lines alone"
figure_line "BM_ItemStream/custom:1 (per item of ${items})" "${stream_customs}" \
  "${stream_custom_snprintfs}" "${items}" "the snprintf lines alone"
