#!/usr/bin/env bash
# Installs the Debian packages Pagewright needs to build, test and run.
# Asks apt only when something is missing, so a warm machine starts at once.
set -euo pipefail
# desktop-file-utils, appstream and shared-mime-info check the installed desktop entry,
# AppStream metadata and MIME type (tests/install).
packages=(cmake ninja-build g++ qt6-base-dev libpugixml-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth fonts-dejavu-core libgl-dev
          desktop-file-utils appstream shared-mime-info)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
