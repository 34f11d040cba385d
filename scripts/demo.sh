#!/usr/bin/env bash
# Builds the native preset, then runs plugin-host on the example session of
# Brevoid. Options are passed on to plugin-host (for instance --no-color).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset native >/dev/null
cmake --build --preset native >/dev/null
exec build/native/plugin-host "$@" examples/brevoid_session.txt
