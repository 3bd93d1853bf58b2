add_library(kobaru_warnings INTERFACE)
add_library(kobaru::warnings ALIAS kobaru_warnings)
target_compile_options(kobaru_warnings INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wnon-virtual-dtor>
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wshadow=local>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
