# Removes the maker's folder from the roaming application-data folder (%APPDATA%) of every
# wine prefix whose path begins with PREFIX: the Windows tests' own prefixes
# (cmake/WindowsTests.cmake), so a test run starts without per-user files and leaves none.
#   cmake -DPREFIX=<path> -P ClearWineUserFiles.cmake
if(NOT PREFIX)
    message(FATAL_ERROR "PREFIX must name the tests' wine prefix")
endif()
file(GLOB folders LIST_DIRECTORIES true "${PREFIX}*/drive_c/users/*/AppData/Roaming/Tolvek")
if(folders)
    file(REMOVE_RECURSE ${folders})
endif()
