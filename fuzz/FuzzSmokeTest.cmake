# In a build without the fuzzers, one ctest test builds them with clang (when
# clang is installed) in a folder of their own and runs each for a few
# seconds on its corpus, so a regression of the readers shows in CI.
if(NOT GLYPHWORK_BUILD_FUZZERS)
  find_program(GLYPHWORK_CLANGXX NAMES clang++-14 clang++)
  if(GLYPHWORK_CLANGXX)
    add_test(NAME fuzz_smoke
      COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DBUILD=${PROJECT_BINARY_DIR}/fuzz-smoke
              -DCLANG=${GLYPHWORK_CLANGXX} -P ${PROJECT_SOURCE_DIR}/fuzz/FuzzSmoke.cmake)
    set_tests_properties(fuzz_smoke PROPERTIES TIMEOUT 1200 LABELS fuzz)
  else()
    message(STATUS "clang++ not found: the fuzz smoke test is not added")
  endif()
endif()
