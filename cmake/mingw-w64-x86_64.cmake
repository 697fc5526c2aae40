# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads variant:
# the win32 one has no std::thread). Libraries built for Windows by scripts/cross-sdl2
# are found through CMAKE_PREFIX_PATH, which is a root of its own: only roots are searched.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program is one file that runs on a stock Windows: the GCC and C++ run-times
# and winpthread linked in, so no MinGW DLL has to travel with it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Programs the build runs (the icon tool, test discovery) run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
# pkg-config reads only the .pc files of libraries built for Windows: MinGW's own
# folder here, and (as FindPkgConfig adds them) those of CMAKE_PREFIX_PATH, never
# the host's. A constant, so that try_compile's nested projects, which read this
# file again without CMAKE_PREFIX_PATH, leave it as it is.
set(ENV{PKG_CONFIG_LIBDIR} /usr/x86_64-w64-mingw32/lib/pkgconfig)
