#!/usr/bin/env bash
# Builds and runs the whole test suite: the native build, then the same
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, then a short
# run of each fuzz target (clang with libFuzzer; required when CI=true).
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
