# One interface target carries the warning flags every target of ours uses.
add_library(towers_warnings INTERFACE)
if(MSVC)
  target_compile_options(towers_warnings INTERFACE /W4 $<$<BOOL:${TOWERS_WERROR}>:/WX>)
else()
  target_compile_options(towers_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                         $<$<BOOL:${TOWERS_WERROR}>:-Werror>)
endif()
