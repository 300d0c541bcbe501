# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix flavour, which has
# std::thread). Used by scripts/windows/build for Qt, the libraries and ZOVA itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
# Qt and the libraries built for Windows by scripts/windows/build live in var/windows/prefix.
if(DEFINED ENV{ZOVA_WINDOWS_PREFIX})
  set(ZOVA_WINDOWS_PREFIX $ENV{ZOVA_WINDOWS_PREFIX})
else()
  get_filename_component(ZOVA_WINDOWS_PREFIX ${CMAKE_CURRENT_LIST_DIR}/../var/windows/prefix ABSOLUTE)
endif()
set(CMAKE_FIND_ROOT_PATH ${ZOVA_WINDOWS_PREFIX} /usr/${triple})
list(APPEND CMAKE_PREFIX_PATH ${ZOVA_WINDOWS_PREFIX})
# Qt's tools (moc, uic, rcc, lrelease) are the machine's own Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Tests and tools built here run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
# pkg-config answers for the Windows libraries only, never the machine's own.
set(ENV{PKG_CONFIG_LIBDIR} ${ZOVA_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
