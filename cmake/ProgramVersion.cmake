# The program's version comes from one place, the project's VERSION: a
# generated header gives it to the launcher (no Qt) and to the shared values.
configure_file(${CMAKE_CURRENT_LIST_DIR}/ProgramVersion.h.in ${PROJECT_BINARY_DIR}/generated/ProgramVersion.h @ONLY)
add_library(gw_version INTERFACE)
target_include_directories(gw_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
