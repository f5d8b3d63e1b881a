#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12. Safe to re-run:
# packages that are already there are not fetched again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config zlib1g-dev curl ca-certificates
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgif-dev libfreetype-dev
  xvfb xauth xdotool wmctrl x11-utils openbox imagemagick fonts-ipafont-gothic unzip xclip libx11-dev libxfixes-dev
  clang libclang-rt-14-dev
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
