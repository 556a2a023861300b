# Data the module carries inside its shared object (the MIDI controller map,
# later the UI description and bitmaps), so the plug-in needs no files next
# to it. No external tool: a CMake script turns each file into a byte array.
#
# vantle_embed_resources(<target> [NAMESPACE <ns>] RESOURCES <name> <file> ...)
#   Builds the static library <target> from a generated C++ source defining
#   std::span<const PluginBase::EmbeddedResource> <ns>::embeddedResources()
#   (vst/embedded_resources.h); <ns> defaults to PluginBase, the table the
#   plug-in's loadDataResource searches. Names are looked up without regard
#   to case, so they must differ in more than case; they may hold letters,
#   digits, '_', '-' and '.'. Relative files are taken from the calling
#   folder, and the source is regenerated whenever one of them changes.

include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/ResourceNames.cmake)

function(vantle_embed_resources target)
    cmake_parse_arguments(ARG "" "NAMESPACE" "RESOURCES" ${ARGN})
    if(NOT ARG_NAMESPACE)
        set(ARG_NAMESPACE PluginBase)
    endif()
    if(NOT ARG_NAMESPACE MATCHES "^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*$")
        message(FATAL_ERROR "vantle_embed_resources(${target}): bad NAMESPACE '${ARG_NAMESPACE}'")
    endif()
    list(LENGTH ARG_RESOURCES count)
    math(EXPR odd "${count} % 2")
    if(count EQUAL 0 OR odd)
        message(FATAL_ERROR "vantle_embed_resources(${target}): RESOURCES takes <name> <file> pairs")
    endif()

    set(names)
    set(files)
    set(folded)
    math(EXPR last "${count} - 2")
    foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET ARG_RESOURCES ${i} name)
        list(GET ARG_RESOURCES ${j} file)
        get_filename_component(file "${file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        vantle_check_resource("vantle_embed_resources(${target})" "${name}" "${file}" folded)
        list(APPEND names "${name}")
        list(APPEND files "${file}")
    endforeach()

    # The lists travel to the script in a file: no quoting through the shell.
    set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest.cmake)
    set(content "set(EMBED_NAMESPACE \"${ARG_NAMESPACE}\")\n")
    foreach(name file IN ZIP_LISTS names files)
        string(APPEND content "list(APPEND EMBED_NAMES \"${name}\")\n")
        string(APPEND content "list(APPEND EMBED_FILES [==[${file}]==])\n")
    endforeach()
    file(CONFIGURE OUTPUT ${manifest} CONTENT "${content}" @ONLY)

    set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedResources.cmake)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DOUTPUT=${output}
                -P ${script}
        DEPENDS ${files} ${manifest} ${script}
        COMMENT "Embedding resources into ${target}"
        VERBATIM)

    add_library(${target} STATIC ${output})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_link_libraries(${target} PRIVATE vantle_warnings)
endfunction()
