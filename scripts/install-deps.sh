#!/bin/sh
# Installs the Debian packages the build needs, when they are missing.
set -eu
PKGS="cmake g++ make pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libpng-dev libjpeg-dev libfreetype-dev
  libpugixml-dev fonts-dejavu-core openjdk-17-jdk-headless
  clang-format clang-tidy python3"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "installing:$missing"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing
fi
