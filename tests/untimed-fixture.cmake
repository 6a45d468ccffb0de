# SPDX-License-Identifier: MIT
# Configures tests/data/untimed, which adds a test without brimlow_add_test(): the configuration
# must fail and name that test alone.
#   cmake -DSOURCE=... -DBINARY=... -DMODULE=... -DGENERATOR=... -P untimed-fixture.cmake
file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
                        -DBRIMLOW_TESTS_MODULE=${MODULE}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(code EQUAL 0 OR NOT err MATCHES "Tests without a TIMEOUT: untimed\\. ")
  message(FATAL_ERROR "expected the configuration to fail for the test 'untimed' alone; got exit ${code} and\n"
                      "${out}${err}")
endif()
