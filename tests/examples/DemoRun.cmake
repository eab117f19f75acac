# cmake -DPROGRAM=<rwdemo> -DSTORE=<store file> -DSTATUS=<0|1> -DSAYS=<text;text…>
#       [-DNEVER_SAYS=<text;text…>] [-DFRESH=ON | -DCONTENT=<text>] -P DemoRun.cmake
# Runs the demo host on the store file (deleted first with FRESH, written with CONTENT first) and
# checks that it ended with the exit status expected, not by a signal, that what it wrote to
# standard output and standard error holds every text of SAYS and none of NEVER_SAYS.
if(FRESH)
  file(REMOVE "${STORE}")
endif()
if(DEFINED CONTENT)
  file(WRITE "${STORE}" "${CONTENT}")
endif()
execute_process(COMMAND "${PROGRAM}" "${STORE}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "${PROGRAM} ${STORE} ended with ${status}, not ${STATUS}:\n${out}\n${err}")
endif()
foreach(text IN LISTS SAYS)
  string(FIND "${out}${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} ${STORE} did not say \"${text}\":\n${out}\n${err}")
  endif()
endforeach()
foreach(text IN LISTS NEVER_SAYS)
  string(FIND "${out}${err}" "${text}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} ${STORE} said \"${text}\":\n${out}\n${err}")
  endif()
endforeach()
