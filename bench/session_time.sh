#!/usr/bin/env bash
# Times a whole plugin-host session of 200,000 lines (the identify cycle of
# a sword, 28,572 times over) against a baseline plugin-host in the same
# sitting, with hyperfine: the ratio is the cost of what plugin-host does
# around the plug-ins' calls (reading the lines, recording each step for its
# judge, running the replies). Both run the same plug-ins, from PLUGINS.
#
# Usage: bench/session_time.sh HOST BASELINE_HOST PLUGINS [RUNNER]
#   RUNNER runs each program (wine for a Windows build); the folders are
#   then given as Wine sees them (Z:/...).
set -euo pipefail
[[ $# -ge 3 ]] || { sed -n '2,10p' "$0" >&2; exit 2; }
host="$1" baseline="$2" plugins="$3" runner="${4:-}"
command -v hyperfine >/dev/null || { echo "needs hyperfine (Debian: hyperfine)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "${work}"' EXIT
session="${work}/session.txt"
awk 'BEGIN {
  for (i = 1; lines < 200000; ++i) {
    split("/calldll {Brevoid} {ItemClear}|/calldll {Brevoid} {ItemName} {a runed longsword " i \
          "}|/calldll {Brevoid} {ItemLevel} {25}|/calldll {Brevoid} {ItemAffect} {HITROLL,+2}|" \
          "/calldll {Brevoid} {ItemAttributes} {ANTI_MAGE TWO_HANDED GLOW}|" \
          "/calldll {Brevoid} {ItemBrief} {say }|/showme {done " i "}", cycle, "|")
    for (j = 1; j <= 7 && lines < 200000; ++j) { print cycle[j]; ++lines }
  }
}' >"${session}"
where="${session}"
[[ -z "${runner}" ]] || where="Z:${session}"
hyperfine --warmup 1 --runs 5 \
  "${runner} ${baseline} --plugins ${plugins} ${where} >/dev/null" \
  "${runner} ${host} --plugins ${plugins} ${where} >/dev/null"
