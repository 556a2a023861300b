#!/bin/sh
# Installs, by Debian package name, everything the build, the tests, the
# benchmarks and the render host need. Safe to run again: apt-get skips what
# is already present. Run as root (or through sudo) on Debian bookworm.
set -eu

PACKAGES="
  build-essential
  cmake
  ninja-build
  pkg-config
  clang-format
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  nlohmann-json3-dev
  libtinyxml2-dev
  libsndfile1-dev
  libcairo2-dev
  fonts-liberation2
  libxcb1-dev
  libxcb-xtest0-dev
  libxcb-keysyms1-dev
  x11proto-dev
  xvfb
  xauth
  juce-modules-source-data
  valgrind
"

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  # --no-install-recommends keeps juce-modules-source-data from pulling GUI stacks.
  $SUDO apt-get install -y --no-install-recommends $missing
fi
