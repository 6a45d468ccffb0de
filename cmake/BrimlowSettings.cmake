# SPDX-License-Identifier: MIT
# Settings every target of ours shares.
add_library(brimlow_settings INTERFACE)
target_compile_features(brimlow_settings INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
option(BRIMLOW_WERROR "Treat compiler warnings as errors" OFF)
target_compile_options(brimlow_settings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
  -Wnull-dereference -Wimplicit-fallthrough -Wformat=2 -Wcast-qual -Wunused)
if(BRIMLOW_WERROR)
  target_compile_options(brimlow_settings INTERFACE -Werror)
endif()
# No path of the build machine in what is built (debug information, __FILE__ in Qt's log and
# assert macros): the installed program and plugins name their sources relative to the source
# folder. The build folder comes last, so it wins where it lies inside the source folder. In gdb,
# `directory <source folder>` finds the sources again. Switching it off lets the compiler cache
# share objects between checkouts in different folders while developing.
option(BRIMLOW_FILE_PREFIX_MAP "Keep the build machine's paths out of what is built" ON)
if(BRIMLOW_FILE_PREFIX_MAP)
  target_compile_options(brimlow_settings INTERFACE
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
endif()
target_compile_definitions(brimlow_settings INTERFACE
  BRIMLOW_VERSION="${PROJECT_VERSION}"
  QT_DISABLE_DEPRECATED_UP_TO=0x060400)

if(BRIMLOW_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # Applied to the whole build so Qt's inline code and our tests agree on the ABI.
  add_compile_options(${_san})
  add_link_options(${_san})
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()
