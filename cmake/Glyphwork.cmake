# Helpers shared by the subsystem, test and benchmark folders.

set(GLYPHWORK_WARNINGS -Wall -Wextra)

# One static library per subsystem folder: every .cpp of the folder (main.cpp
# and the entry files of loadable modules and of the program's executables,
# *ModuleMain.cpp and *ProgramMain.cpp, excepted), so helpers
# can add files without touching the build.
# A subfolder with its own CMakeLists.txt builds a library of its own.
function(glyphwork_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX ".*/(main|[A-Za-z]+ModuleMain|[A-Za-z]+ProgramMain)\\.cpp$")
  file(GLOB_RECURSE own_builds ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(own_build ${own_builds})
    get_filename_component(own_folder ${own_build} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${own_folder}/")
  endforeach()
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

# One of the program's executables that the launcher starts (exec): its own
# entry file plus the static libraries it is made of, beside the launcher in
# a build tree and in the program's folder of the library folder when
# installed (see platform/loader/ProgramFiles.h).
function(glyphwork_program name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE ${GLYPHWORK_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE LINKER:--as-needed)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  install(TARGETS ${name} RUNTIME DESTINATION ${GLYPHWORK_MODULE_DESTINATION})
endfunction()

# A part of the program the executable opens with dlopen when it needs it
# (see platform/ProgramModule.h): the module's own entry file plus the
# static libraries it is made of, their symbols kept private to the module.
function(glyphwork_module name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_library(${name} MODULE ${source})
  target_compile_options(${name} PRIVATE ${GLYPHWORK_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE LINKER:--exclude-libs,ALL LINKER:--as-needed)
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  install(TARGETS ${name} LIBRARY DESTINATION ${GLYPHWORK_MODULE_DESTINATION})
endfunction()
