#!/bin/sh
# Installs the Debian packages the build needs, when they are missing: the build machine's own
# and, unless --native is given, those of the 64-bit Arm cross build (the aarch64 preset).
set -eu
# JACK 2's headers, which SDL_mixer's need: of the two JACKs only this one installs for two
# architectures at once.
PKGS="cmake g++ make pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libpng-dev libjpeg-dev libfreetype-dev libjack-jackd2-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri xvfb xauth
  libpugixml-dev fonts-dejavu-core openjdk-17-jdk-headless
  clang-format clang-tidy python3 clang-14 libclang-rt-14-dev"
# The cross compiler, qemu's user mode that runs what it builds (through the arm64 loader and
# libraries, no binfmt), and the arm64 builds of the libraries beside the build machine's own.
CROSS_PKGS="g++-aarch64-linux-gnu qemu-user
  libpugixml-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 libpng-dev:arm64 libjpeg-dev:arm64
  libfreetype-dev:arm64 libjack-jackd2-dev:arm64 libegl-dev:arm64 libgles-dev:arm64"
[ "${1:-}" = "--native" ] && CROSS_PKGS=""

missing() {
  out=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || out="$out $p"
  done
  echo "$out"
}
native=$(missing $PKGS)
cross=$(missing $CROSS_PKGS)
[ -z "$native$cross" ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ -n "$cross" ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $SUDO dpkg --add-architecture arm64
fi
$SUDO apt-get update -q
if [ -n "$native" ]; then
  echo "installing:$native"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $native
fi
if [ -n "$cross" ]; then
  echo "installing for the arm64 build:$cross"
  # What the -dev packages merely recommend is not needed to build or run the tests.
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $cross
fi
