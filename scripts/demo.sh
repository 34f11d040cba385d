#!/usr/bin/env bash
# Builds plugin-host and the two plug-ins (native preset), then runs
# plugin-host on the example session of Brevoid. Options are passed on to
# plugin-host (for instance --no-color). What it does goes to stderr, the
# session to stdout.
set -euo pipefail
cd "$(dirname "$0")/.."

# On Debian, what the build lacks is installed first (scripts/packages.sh).
source scripts/packages.sh
install_missing_packages "${demo_packages[@]}"

# Builds use every processor unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"

echo "Configuring the native preset (build/native)..." >&2
cmake --preset native >/dev/null
echo "Building plugin-host and the plug-ins Brevoid.so and Tunok.so..." >&2
cmake --build --preset native --target plugin-host Brevoid Tunok >/dev/null
echo "Running examples/brevoid_session.txt through build/native/plugin-host:" >&2
echo >&2
exec build/native/plugin-host "$@" examples/brevoid_session.txt
