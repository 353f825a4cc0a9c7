# Helpers shared by the subsystem, test and benchmark folders.

set(GLYPHWORK_WARNINGS -Wall -Wextra)

# One static library per subsystem folder: every .cpp of the folder (main.cpp
# excepted), so helpers can add files without touching the build.
function(glyphwork_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  add_library(gw_${name} STATIC ${sources})
  target_include_directories(gw_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(gw_${name} PRIVATE ${GLYPHWORK_WARNINGS})
  target_link_libraries(gw_${name} PUBLIC ${ARG_DEPS})
endfunction()

# One GoogleTest executable per test folder, every .cpp in it; each test runs
# under the offscreen platform with fresh configuration and data folders
# (set up by the shared test main).
function(glyphwork_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(test_${name} ${sources})
  target_compile_options(test_${name} PRIVATE ${GLYPHWORK_WARNINGS})
  target_link_libraries(test_${name} PRIVATE gw_testsupport ${ARG_LIBS})
  target_compile_definitions(test_${name} PRIVATE
    GLYPHWORK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GLYPHWORK_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    GLYPHWORK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(test_${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${ARG_TIMEOUT})
endfunction()
