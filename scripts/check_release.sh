#!/usr/bin/env bash
# Checks the release zip of the win32 preset: builds it here (when it is not
# built already), checks that it holds exactly the DLLs and plugin-host.exe
# of the build, the guide, LICENSE and the example scripts (texts with
# Windows line ends), that SHA256SUMS matches it, and that the unpacked
# plugin-host.exe runs the guide's scripts as the guide says (under Wine,
# finding the DLLs beside it); then builds it again
# from a copy of the source tree in a folder of another name and depth, with
# the tests and benchmarks off, and checks that the DLLs, plugin-host.exe,
# the zip and SHA256SUMS come out the same, byte for byte. The second build
# is handed what the first one was configured with: the maker of the Info
# texts, whether it is a release, and the commit, which its copy of the tree
# has no git folder to tell. It checks the maker that the zip's DLLs name as
# the build checks its settings, and that the tree and every example script
# in the zip are the commit's own. Ends with one line that says what it
# checked, "release ok" for a release.
#
#   scripts/check_release.sh                 the release manager's check: the
#                                            build must be a release
#                                            (-DPLUGINS_RELEASE=ON)
#   scripts/check_release.sh --development   the same checks of a test or
#                                            development build's zip, which
#                                            may carry a test maker and
#                                            name a changed tree (.dirty),
#                                            as scripts/test.sh runs it
#   scripts/check_release.sh [--development] ZIP
#                                            checks the copy ZIP of the zip
#                                            (a download of it) against the
#                                            build: SHA256SUMS matches it, it
#                                            holds the same files, the same
#                                            bytes. Nothing else is checked.
set -euo pipefail
cd "$(dirname "$0")/.."

development=false
given_zip=""
for arg in "$@"; do
  case "${arg}" in
    --development) development=true ;;
    -*)
      echo "usage: scripts/check_release.sh [--development] [ZIP]" >&2
      exit 2
      ;;
    *) given_zip=$(realpath "${arg}") ;;
  esac
done

build_release() {
  cmake --preset win32 "$@" >/dev/null
  cmake --build --preset win32 >/dev/null
  cpack --preset win32 >/dev/null
}

fail() {
  echo "release: $*" >&2
  status=1
}

# True iff `text` is `source` with every LF made CR LF.
is_crlf_copy() {
  cmp -s "$1" <(sed 's/$/\r/' "$2")
}

# The value of a setting in the win32 build's cache.
cached() {
  sed -n "s/^$1:[A-Z]*=//p" build/win32/CMakeCache.txt
}

status=0
build_release
settings=()
for setting in BREVOID_AUTHOR BREVOID_CONTACT TUNOK_AUTHOR TUNOK_CONTACT PLUGINS_RELEASE; do
  settings+=("-D${setting}=$(cached "${setting}")")
done
version=$(cat build/win32/build_version/build_version.txt)
commit=$(cached PLUGINS_SOURCE_COMMIT)
if [[ -z "${commit}" ]]; then
  commit=$(git rev-parse HEAD 2>/dev/null || true)
  [[ -z "${commit}" || "${version}" != *.dirty ]] || commit+=.dirty
fi
settings+=("-DPLUGINS_SOURCE_COMMIT=${commit}")
release=$(cached PLUGINS_RELEASE)
[[ "${release}" == ON ]] || release=OFF
if [[ "${development}" == false && "${release}" == OFF ]]; then
  fail "build/win32 is no release build (${version}): configure it with -DPLUGINS_RELEASE=ON" \
    "and the real maker (the README's \"Making the release\"), or check a development build" \
    "with --development"
fi
zip=${PWD}/build/win32/$(cut -d ' ' -f 3 build/win32/SHA256SUMS)
if [[ -n "${given_zip}" ]]; then
  [[ "$(sha256sum <"${given_zip}" | cut -d ' ' -f 1)" == "$(cut -d ' ' -f 1 build/win32/SHA256SUMS)" ]] ||
    fail "SHA256SUMS does not match ${given_zip}"
  zip=${given_zip}
else
  (cd build/win32 && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match ${zip}"
fi

unpacked=build/release-check
rm -rf "${unpacked}"
mkdir -p "${unpacked}"
(cd "${unpacked}" && cmake -E tar xf "${zip}")
expected=$(printf '%s\n' Brevoid.dll Tunok.dll plugin-host.exe GUIDE.txt LICENSE.txt examples/*.txt | sort)
listing=$(cd "${unpacked}" && find . -type f | sed 's|^\./||' | sort)
[[ "${listing}" == "${expected}" ]] ||
  fail "${zip} holds"$'\n'"${listing}"$'\n'"instead of"$'\n'"${expected}"
for file in plugins/Brevoid.dll plugins/Tunok.dll plugin-host.exe; do
  cmp -s "build/win32/${file}" "${unpacked}/$(basename "${file}")" ||
    fail "$(basename "${file}") in ${zip} is not build/win32/${file}"
done
is_crlf_copy "${unpacked}/GUIDE.txt" build/win32/GUIDE.txt ||
  fail "GUIDE.txt is not the guide of the release (build/win32/GUIDE.txt) with CR LF"
is_crlf_copy "${unpacked}/LICENSE.txt" LICENSE || fail "LICENSE.txt is not LICENSE with CR LF"
for script in examples/*.txt; do
  is_crlf_copy "${unpacked}/${script}" "${script}" || fail "${script} in the zip is not ${script} with CR LF"
done
if [[ -n "${given_zip}" ]]; then
  ((status != 0)) || echo "zip ok: ${given_zip} is the build's zip, file for file and byte for byte"
  exit "${status}"
fi
# The maker that the zip's own DLLs name in their Info texts, checked as
# the build checks its settings (cmake/ReleaseMaker.cmake).
info=$(cd "${unpacked}" &&
  printf '/calldll {Brevoid} {Info}\n/calldll {Tunok} {Info}\n' |
    WINEPREFIX="${PWD}/../win32/wineprefix" WINEDEBUG=-all wine plugin-host.exe --no-color - 2>/dev/null |
    tr -d '\r') || fail "plugin-host.exe from the zip could not call Info"
maker=()
while IFS= read -r line; do
  case "${line}" in
    " Author: "*) maker+=("-DBREVOID_AUTHOR=${line# Author: }") ;;
    "  Email: "*) maker+=("-DBREVOID_CONTACT=${line#  Email: }") ;;
    "     Author: "*) maker+=("-DTUNOK_AUTHOR=${line#     Author: }") ;;
    "      Email: "*) maker+=("-DTUNOK_CONTACT=${line#      Email: }") ;;
  esac
done <<<"${info}"
if ((${#maker[@]} == 4)); then
  maker[0]=${maker[0]%.}
  cmake "${maker[@]}" -DRELEASE="${release}" -P cmake/ReleaseMaker.cmake >/dev/null 2>&1 ||
    fail "the zip's DLLs name no maker fit for a ${version} zip: ${maker[*]}"
else
  fail "the Info texts of the zip's DLLs name no maker:"$'\n'"${info}"
fi
if [[ "${development}" == false ]]; then
  # A release is its commit as it stands: the tree now, and each text the
  # zip holds is the commit's own.
  cmake -DTREE="${PWD}" -DCOMMIT="$(cached PLUGINS_SOURCE_COMMIT)" -P cmake/SourceVersion.cmake ||
    fail "the release's tree differs from its commit"
  for script in "${unpacked}"/examples/*.txt; do
    name=examples/$(basename "${script}")
    cmp -s "${script}" <(git show "HEAD:${name}" 2>/dev/null | sed 's/$/\r/') ||
      fail "${name} in ${zip} is not the commit's own"
  done
fi

transcript=$(cd "${unpacked}" &&
  WINEPREFIX="${PWD}/../win32/wineprefix" WINEDEBUG=-all \
    wine plugin-host.exe --no-color 'examples\identify_item.txt' 'examples\formats.txt' 2>/dev/null) ||
  fail "plugin-host.exe from the zip failed on the guide's scripts"
[[ "${transcript}" == "$(cat tests/golden/formats.expected)" ]] ||
  fail "plugin-host.exe from the zip printed"$'\n'"${transcript}"$'\n'"instead of tests/golden/formats.expected"

copy=build/reproducible/another/folder/gloamery-plugins
rm -rf build/reproducible
mkdir -p "${copy}"
tar -c --exclude=./build --exclude=./.git . | tar -x -C "${copy}"
(cd "${copy}" && build_release -DPLUGINS_BUILD_TESTS=OFF -DPLUGINS_BUILD_BENCHMARKS=OFF "${settings[@]}")
for file in plugins/Brevoid.dll plugins/Tunok.dll plugin-host.exe "$(basename "${zip}")" SHA256SUMS; do
  cmp -s "build/win32/${file}" "${copy}/build/win32/${file}" ||
    fail "not reproducible: build/win32/${file} differs from ${copy}/build/win32/${file}"
done
if ((status == 0)); then
  checked="$(basename "${zip}") holds the build's DLLs, plugin-host.exe, the guide, LICENSE and"
  checked+=" the examples, SHA256SUMS matches, its DLLs name their maker, the guide's scripts"
  checked+=" run from it, and a second build from a copy of the tree gives the same bytes"
  if [[ "${development}" == false ]]; then
    echo "release ok: ${checked}; it is its commit as it stands"
  else
    echo "development build ok (${version}, no release): ${checked}"
  fi
fi
exit "${status}"
