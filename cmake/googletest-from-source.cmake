# GoogleTest for a cross build: the target system has no installed GoogleTest, so it is built
# from Debian's sources (package googletest) with the project's compiler. Its targets keep the
# names find_package(GTest) gives (GTest::gtest, GTest::gtest_main), and the test programs are
# listed when CTest runs, through the cross-compiling emulator, rather than after each link.

set(TESSIVO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
if(NOT EXISTS ${TESSIVO_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${TESSIVO_GOOGLETEST_SOURCE} (Debian: apt-get install googletest)")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TESSIVO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

foreach(library gtest gtest_main)
  if(NOT TARGET GTest::${library})
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()

# Listing the tests needs the emulator, which the build itself should not.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
