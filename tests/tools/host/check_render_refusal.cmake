# Runs PROGRAM with ARGS (a ;-list) and fails unless it exits with a code other than 0 and
# its error output matches EXPECTED: a refused input must not pass for a finished render.
execute_process(COMMAND ${PROGRAM} ${ARGS}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(code EQUAL 0)
    message(FATAL_ERROR "exit code 0; output:\n${out}${err}")
endif()
if(NOT code MATCHES "^[0-9]+$")
    message(FATAL_ERROR "the program did not exit normally: ${code}\n${err}")
endif()
if(NOT err MATCHES "${EXPECTED}")
    message(FATAL_ERROR "exit code ${code}, but the message does not match '${EXPECTED}':\n${err}")
endif()
message(STATUS "exit code ${code}: ${err}")
