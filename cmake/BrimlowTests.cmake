# SPDX-License-Identifier: MIT
# Test registration: every CTest entry has a TIMEOUT, so a test that hangs fails the run instead of
# stalling it.
#
#   brimlow_add_test(NAME <name> TIMEOUT <seconds> COMMAND <command> [<arg>...]
#                    [WORKING_DIRECTORY <dir>] [LABELS <label>...] [ENVIRONMENT <var=value>...])
#
# No argument of COMMAND may hold a semicolon. brimlow_check_test_timeouts() runs once the whole
# tree is configured and fails the configuration for a test added with add_test() directly.

function(brimlow_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;TIMEOUT;WORKING_DIRECTORY" "COMMAND;LABELS;ENVIRONMENT")
  if(NOT arg_NAME OR NOT arg_COMMAND)
    message(FATAL_ERROR "brimlow_add_test(${arg_NAME}): NAME and COMMAND are needed")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "brimlow_add_test(${arg_NAME}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_TIMEOUT MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "brimlow_add_test(${arg_NAME}): TIMEOUT needs a whole number of seconds")
  endif()
  set(where)
  if(arg_WORKING_DIRECTORY)
    set(where WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
  endif()
  add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND} ${where})
  set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  if(arg_LABELS)
    set_tests_properties(${arg_NAME} PROPERTIES LABELS "${arg_LABELS}")
  endif()
  if(arg_ENVIRONMENT)
    set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  set_property(GLOBAL APPEND PROPERTY BRIMLOW_TIMED_TESTS ${arg_NAME})
endfunction()

# CMake before 3.28 cannot read a test's properties from another folder, so the tests registered
# above are remembered by name and every folder's tests compared against them.
function(brimlow_check_test_timeouts)
  get_property(timed GLOBAL PROPERTY BRIMLOW_TIMED_TESTS)
  set(folders ${CMAKE_SOURCE_DIR})
  set(untimed)
  while(folders)
    list(POP_FRONT folders folder)
    get_property(tests DIRECTORY ${folder} PROPERTY TESTS)
    foreach(test IN LISTS tests)
      if(NOT test IN_LIST timed)
        list(APPEND untimed ${test})
      endif()
    endforeach()
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
  endwhile()
  if(untimed)
    list(JOIN untimed ", " untimed)
    message(FATAL_ERROR "Tests without a TIMEOUT: ${untimed}. Register them with brimlow_add_test() "
                        "(cmake/BrimlowTests.cmake).")
  endif()
endfunction()
