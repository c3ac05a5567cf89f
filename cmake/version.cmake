# The project version as a header: every program links vorsta_version and includes "vorsta_version.h", so
# --version, the package and the manual pages all say the version of project().
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${PROJECT_BINARY_DIR}/generated/vorsta_version.h @ONLY)
add_library(vorsta_version INTERFACE)
target_include_directories(vorsta_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
