# Warning set shared by every target of the project.
add_library(vorsta_warnings INTERFACE)
target_compile_options(vorsta_warnings INTERFACE -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
if(VORSTA_WERROR)
  target_compile_options(vorsta_warnings INTERFACE -Werror)
endif()
