# SPDX-License-Identifier: MIT
# Runs the layering check on tests/data/layers, whose two upward includes must be reported exactly.
#   cmake -DPYTHON=... -DSCRIPT=... -P check-layers-fixture.cmake   (working folder: tests/data/layers)
execute_process(COMMAND ${PYTHON} ${SCRIPT} src RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected "src/pool/record.h:8: pool may not include widgets\nsrc/testrun/model.h:3: testrun may not include windows\n")
if(NOT code EQUAL 1 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "expected exit 1 and\n${expected}got exit ${code} and\n${out}${err}")
endif()
