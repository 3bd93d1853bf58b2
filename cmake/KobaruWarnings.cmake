add_library(kobaru_warnings INTERFACE)
add_library(kobaru::warnings ALIAS kobaru_warnings)
target_compile_options(kobaru_warnings INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
