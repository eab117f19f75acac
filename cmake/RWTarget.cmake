# rw_own_code(TARGET [HOST]): the build settings of the project's own code. Warnings, as errors
# unless RW_WERROR is off; the sanitizer build instruments every target of ours, and the fuzz
# build adds the fuzzer's coverage to that. Our code reaches the library's internals under src/;
# a HOST target, like any host, sees the public headers only.
function(rw_own_code target)
  cmake_parse_arguments(PARSE_ARGV 1 RW "HOST" "" "")
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(RW_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(NOT RW_HOST)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
  endif()
  if(RW_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(RW_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()
