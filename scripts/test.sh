#!/usr/bin/env bash
# Builds and runs the whole test suite, stage by stage: the native build;
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer; the
# byte loops alone, without the SSE2 path, under both sanitizers too; a
# short run of each fuzz target (clang with libFuzzer); the Windows DLLs and
# the whole suite under Wine (under Xvfb when there is no display), then the
# release zip and its checks (scripts/check_release.sh --development). On
# Debian it first installs the packages that the stages need and the machine
# lacks. Elsewhere a stage whose tools are missing is skipped and names the
# packages it needs; with CI=true a missing tool fails instead. Ends with one
# line per stage; stops at the first stage that fails.
set -uo pipefail
cd "$(dirname "$0")/.."

# On Debian, what the stages lack is installed first (scripts/packages.sh).
source scripts/packages.sh
install_missing_packages "${test_packages[@]}" || exit 1

stages=(native sanitize scalar fuzz win32)

# Builds use every processor unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
declare -A outcome=()

summary() {
  echo "=== summary ==="
  for stage in "${stages[@]}"; do
    echo "${stage} ${outcome[${stage}]:-not run, an earlier stage failed}"
  done
}

# Runs stage $1 with the command after it; on failure prints the summary and exits.
run_stage() {
  local stage=$1
  shift
  echo "=== ${stage} ==="
  if "$@"; then
    outcome[${stage}]=ok
  else
    outcome[${stage}]=FAILED
    summary
    exit 1
  fi
}

# Skips stage $1 for want of the packages named after it, or fails under CI.
skip_stage() {
  local stage=$1
  shift
  local need
  need=$(printf '%s, ' "$@")
  need=${need%, }
  if [[ "${CI:-}" == "true" ]]; then
    echo "CI must run the ${stage} stage; missing: ${need}" >&2
    outcome[${stage}]="FAILED: missing ${need}"
    summary
    exit 1
  fi
  echo "=== ${stage}: skipped, missing ${need} ==="
  outcome[${stage}]="skipped: missing ${need}"
}

preset_suite() {
  cmake --preset "$1" && cmake --build --preset "$1" && ctest --preset "$1"
}

# True iff clang++ can build a libFuzzer target with ASan and UBSan.
fuzz_toolchain_present() {
  command -v clang++ >/dev/null || return 1
  local probe
  probe="$(mktemp -d)"
  echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' \
    >"${probe}/probe.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "${probe}/probe.cpp" -o "${probe}/probe" 2>/dev/null
  local status=$?
  rm -rf "${probe}"
  return "${status}"
}

# The release checks make a zip, which needs a maker: the check's own,
# passed explicitly, so that every build of the check carries the same.
release_check_maker=(-DBREVOID_AUTHOR="Release check" -DBREVOID_CONTACT=release-check@example.org
                     -DTUNOK_AUTHOR="Release check" -DTUNOK_CONTACT=release-check@example.org)

win32_suite() {
  cmake --preset win32 "${release_check_maker[@]}" && cmake --build --preset win32 || return 1
  if [[ -n "${DISPLAY:-}" ]]; then
    ctest --preset win32 || return 1
  else
    xvfb-run -a ctest --preset win32 || return 1
  fi
  scripts/check_release.sh --development && release_check_refuses_tampered_zips &&
    ls -l build/win32/plugins/Brevoid.dll build/win32/plugins/Tunok.dll build/win32/*.zip
}

# The release check fails on a copy of the zip with a file added, or with a
# byte of a DLL changed, and names what differs.
release_check_refuses_tampered_zips() {
  local work zip tamper says
  work="$(mktemp -d)"
  zip=$(realpath build/win32/gloamery-plugins-*-win32.zip)
  for tamper in extra_file changed_dll; do
    rm -rf "${work}/unpacked" && mkdir -p "${work}/unpacked"
    (cd "${work}/unpacked" && cmake -E tar xf "${zip}")
    case "${tamper}" in
      extra_file)
        echo "not the release's" >"${work}/unpacked/examples/extra.txt"
        says="holds"
        ;;
      changed_dll)
        printf 'X' | dd of="${work}/unpacked/Brevoid.dll" bs=1 seek=1000 conv=notrunc 2>/dev/null
        says="Brevoid.dll in"
        ;;
    esac
    (cd "${work}/unpacked" && cmake -E tar cf "${work}/${tamper}.zip" --format=zip -- *)
    if scripts/check_release.sh --development "${work}/${tamper}.zip" >/dev/null 2>"${work}/err" ||
      ! grep -q "^release: ${says}\|^release: .*${says}" "${work}/err"; then
      echo "the release check did not refuse a zip with its ${tamper/_/ }:" >&2
      cat "${work}/err" >&2
      rm -rf "${work}"
      return 1
    fi
    echo "the release check refuses a zip with its ${tamper/_/ }"
  done
  rm -rf "${work}"
}

run_stage native preset_suite native
run_stage sanitize preset_suite sanitize
run_stage scalar preset_suite scalar

if fuzz_toolchain_present; then
  run_stage fuzz preset_suite fuzz
else
  skip_stage fuzz "clang with libFuzzer (clang, libclang-rt-14-dev)"
fi

missing=()
command -v i686-w64-mingw32-g++-posix >/dev/null || missing+=("MinGW-w64 (g++-mingw-w64-i686)")
command -v wine >/dev/null || missing+=("Wine (wine, wine32:i386)")
[[ -n "${DISPLAY:-}" ]] || command -v xvfb-run >/dev/null || missing+=("a display or Xvfb (xvfb, xauth)")
command -v python3 >/dev/null || missing+=("Python 3 for the release zip (python3)")
if ((${#missing[@]})); then
  skip_stage win32 "${missing[@]}"
else
  run_stage win32 win32_suite
fi

summary
