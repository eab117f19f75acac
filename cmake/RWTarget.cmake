# Warnings are errors in our own code; the sanitizer build instruments every target of ours, and
# the fuzz build adds the fuzzer's coverage to that.
function(rw_own_code target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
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
