# 64-bit Arm Linux with Debian's cross compiler and the arm64 packages installed beside the
# build machine's own (multiarch: headers under /usr/include, libraries and pkg-config files
# under /usr/lib/aarch64-linux-gnu). Programs run under qemu's user mode, which finds the arm64
# loader and libraries where multiarch puts them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The arm64 libraries' .pc files, not the build machine's.
find_program(PKG_CONFIG_EXECUTABLE NAMES aarch64-linux-gnu-pkg-config REQUIRED)

find_program(TIDORA_QEMU_AARCH64 NAMES qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TIDORA_QEMU_AARCH64})
