#!/bin/sh
# Installs, by Debian package name, everything the build, the tests (clang and
# its sanitizer and libFuzzer runtimes included), the benchmarks and the render
# host need, for Linux and for the Windows build (cross-compiled with mingw-w64,
# tested under wine). Then fetches Debian's source package of tinyxml2, which
# both modules compile in. Safe to run again: apt-get skips what is already
# present and a fetched source is kept. Run as
# root (or through sudo) on Debian bookworm.
set -eu

PACKAGES="
  build-essential
  cmake
  ninja-build
  pkg-config
  clang-format
  clang-14
  libclang-rt-14-dev
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  nlohmann-json3-dev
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
  python3
  dpkg-dev
  xz-utils
  googletest
  binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev
  gcc-mingw-w64-x86-64-posix
  g++-mingw-w64-x86-64-posix
  wine
  wine64
  libgl1-mesa-dri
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

# tinyxml2 from Debian's source package (apt checks its signature as for any
# package) into a cache outside the repository; cmake/Tinyxml2Source.cmake
# looks for it there. `apt-get source` needs a deb-src entry: when no source
# list names one, the configured Debian mirror's is added.
# The same folder as cmake/Tinyxml2Source.cmake computes.
case "${XDG_CACHE_HOME:-}" in
  /*) cache="$XDG_CACHE_HOME/vantle/tinyxml2" ;;
  *) cache="${HOME:?HOME names no folder for the tinyxml2 source}/.cache/vantle/tinyxml2" ;;
esac
if [ ! -f "$cache/source/tinyxml2.cpp" ]; then
  if ! grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
      /etc/apt/sources.list /etc/apt/sources.list.d/; then
    . /etc/os-release
    mirror=$(grep -rhsE '^[[:space:]]*URIs:[[:space:]]*[a-z]+://[^[:space:]]*/debian/?$' \
        /etc/apt/sources.list.d/ | head -n 1 | sed -E 's/^[[:space:]]*URIs:[[:space:]]*//')
    if [ -z "$mirror" ]; then
      mirror=$(grep -hsE '^[[:space:]]*deb[[:space:]]+[a-z]+://[^[:space:]]*/debian/?[[:space:]]' \
          /etc/apt/sources.list /etc/apt/sources.list.d/*.list | head -n 1 | awk '{print $2}')
    fi
    mirror=${mirror:-http://deb.debian.org/debian}
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$mirror" "$VERSION_CODENAME" | $SUDO tee /etc/apt/sources.list.d/vantle-deb-src.sources >/dev/null
    $SUDO apt-get update
  fi
  mkdir -p "$cache"
  work=$(mktemp -d "$cache/fetch.XXXXXX")
  # Source lists that were never fetched are fetched once before giving up.
  if ! (cd "$work" && apt-get source tinyxml2); then
    $SUDO apt-get update
    (cd "$work" && apt-get source tinyxml2)
  fi
  rm -rf "$cache/source"
  mv "$work"/tinyxml2-*/ "$cache/source"
  rm -rf "$work"
fi
