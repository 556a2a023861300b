# The per-user folder of a test run. ctest points HOME and XDG_CONFIG_HOME at a folder in the
# build tree before it starts the first test, and empties it first, so everything the run
# starts (the test programs, the tools run end to end, the scripts) begins without per-user
# files and never sees the user's own. The test programs go further: each makes a fresh folder
# of its own (tests/support/test_main.cpp), and so does each test that needs one
# (tests/vst/config_home.h). Under wine the per-user folder is the throwaway prefix's
# (cmake/WindowsTests.cmake); HOME still keeps wine's own files out of the user's home.

set(VANTLE_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/vantle_test_home.cmake @ONLY CONTENT [[
file(REMOVE_RECURSE "@VANTLE_TEST_HOME@")
file(MAKE_DIRECTORY "@VANTLE_TEST_HOME@/config")
set(ENV{HOME} "@VANTLE_TEST_HOME@")
set(ENV{XDG_CONFIG_HOME} "@VANTLE_TEST_HOME@/config")
]])

# Every folder's test file sets it, so that a run of one folder's tests
# (ctest --test-dir build/tests/tools) has it too; done once all folders are known.
function(vantle_set_test_home directory)
    set_property(DIRECTORY ${directory} APPEND PROPERTY TEST_INCLUDE_FILES
        ${CMAKE_BINARY_DIR}/vantle_test_home.cmake)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        vantle_set_test_home(${subdirectory})
    endforeach()
endfunction()
cmake_language(DEFER CALL vantle_set_test_home ${PROJECT_SOURCE_DIR})
