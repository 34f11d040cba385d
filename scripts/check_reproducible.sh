#!/usr/bin/env bash
# Checks that the release is reproducible: builds the win32 preset here (when
# it is not built already) and again from a copy of the source tree in a
# folder of another name and depth, with the tests off, and compares the
# DLLs, plugin-host.exe, the zip and SHA256SUMS byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."

build_release() {
  cmake --preset win32 "$@" >/dev/null
  cmake --build --preset win32 -j6 >/dev/null
  cpack --preset win32 >/dev/null
}

build_release
copy=build/reproducible/another/folder/gloamery-plugins
rm -rf build/reproducible
mkdir -p "${copy}"
tar -c --exclude=./build --exclude=./.git . | tar -x -C "${copy}"
(cd "${copy}" && build_release -DPLUGINS_BUILD_TESTS=OFF)

status=0
cd build/win32
zip=$(cut -d ' ' -f 3 SHA256SUMS)
for file in plugins/Brevoid.dll plugins/Tunok.dll plugin-host.exe "${zip}" SHA256SUMS; do
  if ! cmp -s "${file}" "../../${copy}/build/win32/${file}"; then
    echo "not reproducible: build/win32/${file} differs from ${copy}/build/win32/${file}" >&2
    status=1
  fi
done
sha256sum --quiet -c SHA256SUMS || status=1
exit "${status}"
