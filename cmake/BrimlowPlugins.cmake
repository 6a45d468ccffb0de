# SPDX-License-Identifier: MIT
# The program's plugins: code that only some windows need, in Qt plugins loaded on first use.
#
# The program looks for them in one folder, relative to itself: <libdir>/brimlow as seen from
# <bindir>, so an installed copy finds its own plugins wherever it was installed and never a folder
# of the build machine. The build's program (src/app) finds the build's plugins by the same rule;
# other programs of the build (tests, benchmarks) are told the folder through BRIMLOW_PLUGIN_DIR.
include(GNUInstallDirs)
file(RELATIVE_PATH BRIMLOW_PLUGIN_RELDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/brimlow)
set(BRIMLOW_PLUGIN_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/brimlow)
set(BRIMLOW_BUILD_BIN_DIR ${PROJECT_BINARY_DIR}/src/app)
cmake_path(ABSOLUTE_PATH BRIMLOW_PLUGIN_RELDIR BASE_DIRECTORY ${BRIMLOW_BUILD_BIN_DIR} NORMALIZE
  OUTPUT_VARIABLE BRIMLOW_BUILD_PLUGIN_DIR)

# Plugins named here are linked into the program instead (as static Qt plugins, found by the same
# loader): to measure what loading one at run time saves at start-up (bench/STARTUP.md).
set(BRIMLOW_LINKED_PLUGINS "" CACHE STRING "Plugins linked into the program instead of loaded at run time")

# brimlow_add_plugin(NAME CLASS_NAME class SOURCES ...): the plugin brimlow_NAME, with the project's
# settings. Link what it needs to the target brimlow_NAME afterwards.
function(brimlow_add_plugin name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CLASS_NAME" "SOURCES")
  set(target brimlow_${name})
  if(name IN_LIST BRIMLOW_LINKED_PLUGINS)
    qt_add_plugin(${target} STATIC CLASS_NAME ${arg_CLASS_NAME})
    # The plugin's import travels with it to every program that links brimlow_gui.
    target_link_libraries(brimlow_gui PUBLIC ${target})
  else()
    qt_add_plugin(${target} SHARED CLASS_NAME ${arg_CLASS_NAME})
    set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${BRIMLOW_BUILD_PLUGIN_DIR})
    install(TARGETS ${target} LIBRARY DESTINATION ${BRIMLOW_PLUGIN_INSTALL_DIR})
    # Building the program builds what it loads.
    add_dependencies(brimlow_gui ${target})
  endif()
  target_sources(${target} PRIVATE ${arg_SOURCES})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE brimlow_settings)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()
