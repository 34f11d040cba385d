#!/usr/bin/env bash
# Builds and runs the whole test suite: the native build, then the same
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, then a short
# run of each fuzz target (clang with libFuzzer), then, where
# MinGW-w64 and Wine are installed, the Windows DLLs and the whole suite
# under Wine (under Xvfb when there is no display), and the release zip.
# Without them the Windows part is skipped, and says so; with CI=true a
# missing tool is an error instead.
set -euo pipefail
cd "$(dirname "$0")/.."

for preset in native sanitize; do
  echo "=== ${preset} ==="
  cmake --preset "${preset}"
  cmake --build --preset "${preset}"
  ctest --preset "${preset}"
done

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

if fuzz_toolchain_present; then
  echo "=== fuzz ==="
  cmake --preset fuzz
  cmake --build --preset fuzz
  ctest --preset fuzz
elif [[ "${CI:-}" == "true" ]]; then
  echo "CI needs clang with libFuzzer for the fuzz targets" >&2
  exit 1
else
  echo "=== fuzz: skipped, no clang with libFuzzer ==="
fi

echo "=== win32 ==="
missing=()
# Both thread models: posix for the test programs, win32 for the shipped DLLs.
{ command -v i686-w64-mingw32-g++-posix && command -v i686-w64-mingw32-g++-win32; } >/dev/null ||
  missing+=("MinGW-w64 (g++-mingw-w64-i686)")
command -v wine >/dev/null || missing+=("Wine (wine, wine32:i386)")
[[ -n "${DISPLAY:-}" ]] || command -v xvfb-run >/dev/null || missing+=("a display or Xvfb (xvfb, xauth)")
if ((${#missing[@]})); then
  if [[ "${CI:-}" == "true" ]]; then
    echo "win32: FAILED, CI must run the Windows suite; missing:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
  fi
  echo "win32: SKIPPED, the Windows DLLs were neither built nor tested; missing:"
  printf '  %s\n' "${missing[@]}"
  exit 0
fi
cmake --preset win32
cmake --build --preset win32
if [[ -n "${DISPLAY:-}" ]]; then
  ctest --preset win32
else
  xvfb-run -a ctest --preset win32
fi
cpack --preset win32
zip=$(ls build/win32/gloamery-plugins-*-win32.zip)
listing=$(cmake -E tar tf "${zip}")
for file in Brevoid.dll Tunok.dll INSTALL.txt; do
  grep -qx "${file}" <<<"${listing}" || { echo "${zip} lacks ${file}" >&2; exit 1; }
done
ls -l build/win32/plugins/Brevoid.dll build/win32/plugins/Tunok.dll "${zip}"
