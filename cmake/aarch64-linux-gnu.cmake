# Cross build for a phone's processor (arm64, little-endian) on a Debian desktop: Debian's cross
# compilers, the arm64 builds of our libraries from multiarch, and qemu-user to run what we build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)

# Headers without an architecture (glm, nlohmann_json, CLI11, stb) live under /usr; libraries and
# their CMake and pkg-config files under the arm64 multiarch folders.
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_LIBRARY_ARCHITECTURE ${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${triple}/pkgconfig:/usr/share/pkgconfig)

# Test discovery and the tests that start the game run the arm64 programs through qemu.
find_program(FPS_QEMU qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${FPS_QEMU};-L;/usr/${triple})
