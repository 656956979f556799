#!/usr/bin/env bash
# Builds Pagewright and installs it under PREFIX (default /usr/local):
#   PREFIX/bin/pagewright, PREFIX/bin/pagewright-cli
#   PREFIX/share/pagewright/{Base,Config,docs}       the bundled library and documentation
#   PREFIX/share/applications, metainfo, mime/packages, icons/hicolor
# DESTDIR=/some/folder stages the files there instead (for packaging).
#   bash scripts/install.sh [PREFIX]
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${1:-/usr/local}
build=${PW_BUILD_DIR:-build}
bash scripts/build.sh --target pagewright pagewright-cli app_icon
cmake --install "$build" --prefix "$prefix"
# On a live system, tell the desktop about the new entry, type and icon.
if [ -z "${DESTDIR:-}" ]; then
  share="$prefix/share"
  if command -v update-mime-database >/dev/null; then update-mime-database "$share/mime" || true; fi
  if command -v update-desktop-database >/dev/null; then update-desktop-database -q "$share/applications" || true; fi
  if command -v gtk-update-icon-cache >/dev/null; then gtk-update-icon-cache -q -t "$share/icons/hicolor" || true; fi
fi
echo "Installed into ${DESTDIR:-}$prefix"
