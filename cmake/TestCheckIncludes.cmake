# cmake -DCHECK=<CheckIncludes.cmake> -DWORK=<scratch folder> -P TestCheckIncludes.cmake
#
# Runs the include check on small made-up source folders: one case a row,
# with its files (each "path:included,included", paths below src), the floors
# of its folder d (each "name:unit+unit", lowest first), whether the check
# must pass, and a text its refusal must carry.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/CheckCase.cmake)
# a folder of its own per run: two runs of the tests in one build folder
# must not write over each other's cases
string(RANDOM LENGTH 8 run)
set(WORK "${WORK}/${run}")
file(REMOVE_RECURSE "${WORK}")

set(held "d/low.h: d/low.cpp:d/low.h d/high.h:d/low.h d/high.cpp:d/high.h,x/a.h x/a.h: x/b.h:x/a.h")
# name | files | floors of d | passes | refusal text
set(cases
  "floors held|${held}|low:low high:high|YES|"
  "include circle|${held} x/a.h:x/b.h|low:low high:high|NO|include circle: x/a.h -> x/b.h -> x/a.h"
  "arrow up the floors|${held} d/low.cpp:d/low.h,d/high.h|low:low high:high|NO|d/low.cpp (floor \"low\") includes d/high.h of the floor above it, \"high\""
  "circle of units on one floor|${held} d/low.cpp:d/low.h,d/high.h|all:low+high|NO|circle of units in d: d/high -> d/low -> d/high"
  "file on no floor|${held} d/stray.cpp:d/low.h|low:low high:high|NO|d/stray.cpp stands on no floor of d"
  "floor naming no file|${held}|low:low high:high+gone|NO|the floors of d name d/gone, which has no file")
set(failed 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" c "${case}")
  list(GET c 0 name)
  list(GET c 1 files)
  list(GET c 2 floors)
  list(GET c 3 passes)
  list(LENGTH c n)
  set(expected "")
  if(n GREATER 4)
    list(GET c 4 expected)
  endif()
  string(REPLACE " " "_" dir "${name}")
  set(src "${WORK}/${dir}/src")
  # a later entry for the same path replaces the earlier one
  string(REPLACE " " ";" files "${files}")
  foreach(f IN LISTS files)
    string(REPLACE ":" ";" f "${f}")
    list(GET f 0 path)
    list(LENGTH f parts)
    set(text "#pragma once\n")
    if(parts GREATER 1)
      list(GET f 1 incs)
      string(REPLACE "," ";" incs "${incs}")
      foreach(i IN LISTS incs)
        string(APPEND text "#include \"${i}\"\n")
      endforeach()
    endif()
    file(WRITE "${src}/${path}" "${text}")
  endforeach()
  set(rows "")
  string(REPLACE " " ";" floors "${floors}")
  foreach(fl IN LISTS floors)
    string(REPLACE ":" ";" fl "${fl}")
    list(GET fl 0 floor)
    list(GET fl 1 units)
    string(REPLACE "+" " " units "${units}")
    string(APPEND rows "d|${floor}|${units}\n")
  endforeach()
  file(WRITE "${WORK}/${dir}/floors.txt" "${rows}")
  qv_check_case("${name}" "${passes}" "${expected}" failed -DSOURCE=${src} -DMANIFEST=${WORK}/${dir}/floors.txt)
endforeach()
if(failed GREATER 0)
  message(FATAL_ERROR "${failed} include check case(s) failed")
endif()
file(REMOVE_RECURSE "${WORK}")
