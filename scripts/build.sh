#!/usr/bin/env bash
# Configures and builds Pagewright into build/ (or $PW_BUILD_DIR).
# PW_WERROR=1 makes every compiler warning an error (CI builds that way).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${PW_BUILD_DIR:-build}
werror=OFF
[ "${PW_WERROR:-0}" = 1 ] && werror=ON
cmake -S . -B "$build" -G Ninja -DPAGEWRIGHT_WERROR="$werror" >/dev/null
cmake --build "$build" -j"$(nproc)" "$@"
