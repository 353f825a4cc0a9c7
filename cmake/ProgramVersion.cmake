# The program's version: this is the one place it is set. The project's
# VERSION, the generated header the launcher (no Qt) and the shared values
# read, the package and its manual page all take it from here.
set(GLYPHWORK_VERSION 2.02)

# The header ProgramVersion.h, made in BINARY_DIR/generated, and the target
# gw_version that puts it on a library's include path.
function(glyphwork_version_header binary_dir)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ProgramVersion.h.in ${binary_dir}/generated/ProgramVersion.h @ONLY)
  add_library(gw_version INTERFACE)
  target_include_directories(gw_version INTERFACE ${binary_dir}/generated)
endfunction()
