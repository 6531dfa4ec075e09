#!/usr/bin/env bash
# Installs what building, running and testing Vantora needs on Debian 12.
# Only packages that are missing are installed, so a second run is quick.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  clang libclang-rt-14-dev
  qtbase5-dev libqt5svg5-dev qttools5-dev-tools
  qt5-image-formats-plugins libpng-dev
  xvfb xauth fonts-dejavu-core
  shared-mime-info desktop-file-utils
  chromium php-cli openssl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Node.js and npm may come from outside Debian (Debian's packages conflict with
# such an install), so only the commands are asked for.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
