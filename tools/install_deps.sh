#!/usr/bin/env bash
# Installs the Debian packages the build and its tests need; does nothing when all are present.
# (python3-numpy: the model generator, whose checks run as a test.)
set -euo pipefail
# qt6-base-dev holds Qt Sql's headers and CMake files; the local server's SQLite driver is its own package.
packages=(cmake ninja-build g++ qt6-base-dev libqt6sql6-sqlite libqt6opengl6-dev qt6-websockets-dev
  qt6-multimedia-dev qt6-svg-dev
  qtkeychain-qt6-dev qcoro-qt6-dev libtinygltf-dev libmeshoptimizer-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good xvfb xauth fonts-noto-core fonts-dejavu-core
  python3-numpy)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
