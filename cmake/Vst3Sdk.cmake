# The VST3 SDK comes from Debian's juce-modules-source-data, which carries a
# copy of SDK 3.7.2 (interfaces, base and parts of public.sdk). Its sources
# are compiled into one static library without our warning flags; its headers
# reach our code as system headers.

set(VANTLE_VST3_SDK_DIR
    /usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK
    CACHE PATH "Root of the VST3 SDK copy")

if(NOT EXISTS ${VANTLE_VST3_SDK_DIR}/pluginterfaces/base/funknown.h)
    message(FATAL_ERROR
        "VST3 SDK not found under ${VANTLE_VST3_SDK_DIR}.\n"
        "Install Debian's juce-modules-source-data (scripts/install-deps.sh does) "
        "or set VANTLE_VST3_SDK_DIR to another copy.")
endif()

set(_sdk ${VANTLE_VST3_SDK_DIR})
add_library(vantle_vst3sdk STATIC
    ${_sdk}/base/source/baseiids.cpp
    ${_sdk}/base/source/fbuffer.cpp
    ${_sdk}/base/source/fdebug.cpp
    ${_sdk}/base/source/fobject.cpp
    ${_sdk}/base/source/fstreamer.cpp
    ${_sdk}/base/source/fstring.cpp
    ${_sdk}/base/source/updatehandler.cpp
    ${_sdk}/base/thread/source/flock.cpp
    ${_sdk}/pluginterfaces/base/conststringtable.cpp
    ${_sdk}/pluginterfaces/base/coreiids.cpp
    ${_sdk}/pluginterfaces/base/funknown.cpp
    ${_sdk}/pluginterfaces/base/ustring.cpp
    ${_sdk}/public.sdk/source/common/memorystream.cpp
    ${_sdk}/public.sdk/source/common/pluginview.cpp
    ${_sdk}/public.sdk/source/vst/vstbus.cpp
    ${_sdk}/public.sdk/source/vst/vstcomponent.cpp
    ${_sdk}/public.sdk/source/vst/vstcomponentbase.cpp
    ${_sdk}/public.sdk/source/vst/vsteditcontroller.cpp
    ${_sdk}/public.sdk/source/vst/vstinitiids.cpp
    ${_sdk}/public.sdk/source/vst/vstparameters.cpp
    ${_sdk}/public.sdk/source/vst/vstpresetfile.cpp
    ${PROJECT_SOURCE_DIR}/sdk/gui_interface_ids.cpp)
target_include_directories(vantle_vst3sdk SYSTEM PUBLIC ${_sdk})
target_compile_features(vantle_vst3sdk PUBLIC cxx_std_20)
target_compile_definitions(vantle_vst3sdk PUBLIC
    $<IF:$<CONFIG:Debug>,DEVELOPMENT=1,RELEASE=1>)
find_package(Threads REQUIRED)
target_link_libraries(vantle_vst3sdk PUBLIC Threads::Threads)
# The SDK's sources are not ours to fix; keep their warnings out of the log.
target_compile_options(vantle_vst3sdk PRIVATE -w ${VANTLE_FUZZ_COVERAGE_OPTIONS})
unset(_sdk)
