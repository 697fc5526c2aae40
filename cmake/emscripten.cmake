# Building for the web browser with Debian's emscripten: its own toolchain file
# (the one emcmake gives by default), with the libraries built for the browser
# by scripts/cross-sdl2 found through CMAKE_PREFIX_PATH as a root of its own
# (emscripten's toolchain searches only its sysroot), and searched first: the
# sysroot's own SDL2 package asks for emscripten's SDL2 port, a download.
#   emcmake cmake -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DCMAKE_PREFIX_PATH=PREFIX ...
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
list(PREPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})

# pkg-config reads only the .pc files of libraries built for the browser:
# emscripten's sysroot, as emconfigure has it, and (as FindPkgConfig adds them)
# those of CMAKE_PREFIX_PATH, never the host's. emcmake sets none of this.
set(ENV{PKG_CONFIG_LIBDIR} "${EMSCRIPTEN_SYSROOT}/local/lib/pkgconfig:${EMSCRIPTEN_SYSROOT}/lib/pkgconfig")
