# The Debian packages that the quick start's two commands and CI need, and
# the one way they are installed. Sourced by scripts/demo.sh,
# scripts/test.sh and .ci/run.

# plugin-host and the plug-ins, natively, with the test suite configured.
demo_packages=(build-essential cmake libgtest-dev googletest)

# Every stage of scripts/test.sh: the benchmarks, line editing and the
# plug-ins built by clang and lld natively; clang's libFuzzer and sanitizers
# (fuzz); MinGW-w64, 32-bit Wine, Xvfb and Python for the Windows DLLs,
# their tests and the release zip (win32).
test_packages=("${demo_packages[@]}" libbenchmark-dev libedit-dev binutils
               clang lld libclang-rt-14-dev
               g++-mingw-w64-i686 wine wine32:i386 xvfb xauth python3)

# install_missing_packages PACKAGE...
#
# Installs those of the packages that dpkg does not have, saying which: as
# root, or through sudo where it is there; 32-bit ones (name:i386) add the
# i386 architecture to dpkg first. Without root or sudo it prints the one
# command to run and fails. On a machine without dpkg it does nothing.
install_missing_packages() {
  command -v dpkg-query >/dev/null || return 0
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "${package}" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("${package}")
  done
  ((${#missing[@]})) || return 0

  local as_root=()
  if ((EUID != 0)); then
    if command -v sudo >/dev/null; then
      as_root=(sudo)
    else
      local add_i386=""
      [[ " ${missing[*]}" == *":i386"* ]] && add_i386="dpkg --add-architecture i386 && "
      echo "missing Debian packages: ${missing[*]}" >&2
      echo "run as root: ${add_i386}apt-get update && apt-get install -y ${missing[*]}" >&2
      return 1
    fi
  fi
  echo "installing the Debian packages this needs: ${missing[*]}" >&2
  if [[ " ${missing[*]}" == *":i386"* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386 || return 1
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}
