# The rule both resource tables hold their entries to: a name of letters, digits, '_', '-' and
# '.', unique without regard to case (lookups ignore case), naming a file that exists.
#
# vantle_check_resource(<caller> <name> <file> <folded-list-variable>)
#   Fails the configuration with a message starting "<caller>: " when the entry breaks the
#   rule; otherwise appends the upper-cased name to the caller's list of names so far.

include_guard(GLOBAL)

function(vantle_check_resource caller name file folded_variable)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "${caller}: no file ${file}")
    endif()
    if(NOT name MATCHES "^[A-Za-z0-9_.-]+$")
        message(FATAL_ERROR "${caller}: bad resource name '${name}'")
    endif()
    string(TOUPPER "${name}" upper)
    if(upper IN_LIST ${folded_variable})
        message(FATAL_ERROR "${caller}: '${name}' named twice")
    endif()
    list(APPEND ${folded_variable} "${upper}")
    set(${folded_variable} "${${folded_variable}}" PARENT_SCOPE)
endfunction()
