# For the module checks (check_exports.cmake, check_dependencies.cmake), run as scripts with
# LISTER and MODULE set.
#
# read_module_listing(<variable> <option> ...)
#   Sets <variable> to what `LISTER <option>... MODULE` prints; fails when it cannot read it.

function(read_module_listing variable)
    execute_process(COMMAND ${LISTER} ${ARGN} ${MODULE}
        OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${LISTER} could not read ${MODULE}")
    endif()
    set(${variable} "${listing}" PARENT_SCOPE)
endfunction()
