# The fuzz smoke test of a gcc build: configures fuzz/ as a project of its
# own with clang in BUILD, builds the targets and runs each one's smoke test.
foreach(step
    "${CMAKE_COMMAND};-S;${SOURCE}/fuzz;-B;${BUILD};-G;Ninja;-DCMAKE_BUILD_TYPE=Debug;-DCMAKE_CXX_COMPILER=${CLANG}"
    "${CMAKE_COMMAND};--build;${BUILD}"
    "${CMAKE_CTEST_COMMAND};--test-dir;${BUILD};--output-on-failure")
  execute_process(COMMAND ${step} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "fuzz smoke step failed (${result}): ${step}")
  endif()
endforeach()
