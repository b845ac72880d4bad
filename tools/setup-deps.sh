#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Safe to run again: it only
# installs what is missing, and asks for sudo only when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libstb-dev libcereal-dev
  libglfw3-dev libegl-dev libopengl-dev libgl1-mesa-dri libopenal-dev
  # Rigid-body physics of the native builds: 3D and 2D.
  libbullet-dev libbox2d-dev
  # The browser build and its test: emscripten, the font subsetter, brotli for the build's
  # compressed files, Node.js with npm for the test's drivers, and the three engines phones run:
  # Chromium, Firefox and WebKit (its WebDriver and browser), the last two on a virtual display.
  emscripten fonttools python3 brotli nodejs chromium
  firefox-esr webkit2gtk-driver xvfb xauth
  # The library's reference from its headers (`make docs`, and its check in the test suite).
  doxygen
)
# Node.js builds from elsewhere carry npm; Debian's nodejs has it in a package of its own.
command -v npm >/dev/null 2>&1 || packages+=(npm)
# `setup-deps.sh fuzz`: clang and its libFuzzer and sanitizer runtimes, for `make fuzz` only.
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi
# `setup-deps.sh bench`: the peers `make bench` measures the game against (a hash set library,
# a tween library, and Python's headers and library, embedded in the suite to time its set of a
# word list) and the SCOWL word lists, the largest list the dictionary is timed on.
if [ "${1:-}" = bench ]; then
  packages+=(libabsl-dev libtweeny-dev python3-dev scowl)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "setup-deps: these packages are missing and this is not a Debian system: ${missing[*]}" >&2
  exit 1
fi
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "setup-deps: need root or sudo to install: ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "setup-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
