#!/usr/bin/env bash
# Builds Pagewright and starts it with its bundled base library.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --target pagewright
exec "${PW_BUILD_DIR:-build}/bin/pagewright" "$@"
