# Shared by the tests of the include checks (TestCheckModules.cmake,
# TestCheckIncludes.cmake), run with cmake -P.

# qv_check_case(<name> <passes> <refusal text> <failed variable> <-D args>…):
# runs the check CHECK with the -D args. The case holds when the check passes
# and `passes` is true, or fails and its refusal carries the text; otherwise
# it says so and adds one to <failed variable>.
function(qv_check_case name passes expected qv_failed_var)
  execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(ok TRUE)
  if(passes AND NOT rc EQUAL 0)
    set(ok FALSE)
  elseif(NOT passes AND rc EQUAL 0)
    set(ok FALSE)
  elseif(NOT passes)
    string(FIND "${err}" "${expected}" at)
    if(at EQUAL -1)
      set(ok FALSE)
    endif()
  endif()
  if(ok)
    message(STATUS "ok: ${name}")
  else()
    message(STATUS "FAILED: ${name} (exit ${rc})\n${out}${err}")
    math(EXPR n "${${qv_failed_var}} + 1")
    set(${qv_failed_var} ${n} PARENT_SCOPE)
  endif()
endfunction()
