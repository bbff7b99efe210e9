#!/usr/bin/env bash
# Installs what building and testing need on a Debian 12 machine (as root).
# Does nothing when everything is already there.
set -euo pipefail

packages=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 cmake ninja-build googletest
          wine wine64 wine32:i386 xvfb x11-utils xdotool imagemagick locales
          procps binutils-mingw-w64-i686 fonts-wqy-zenhei libz-mingw-w64-dev python3 git
          python3-xlib)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "setup: run as root (apt-get is needed for: ${missing[*]})" >&2
    exit 1
  fi
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
