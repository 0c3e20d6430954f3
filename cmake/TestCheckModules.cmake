# cmake -DCHECK=<CheckModules.cmake> -DWORK=<scratch folder> -P TestCheckModules.cmake
#
# Runs the module check on small made-up modules: one case a row, with the
# modules' listed edges, whether the check must pass, and a text its refusal
# must carry.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/CheckCase.cmake)
# a folder of its own per run: two runs of the tests in one build folder
# must not write over each other's cases
string(RANDOM LENGTH 8 run)
set(WORK "${WORK}/${run}")
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/src/alpha/alpha.h" "#pragma once\nint alpha();\n")
file(WRITE "${WORK}/src/alpha/alpha.cpp" "#include \"alpha/alpha.h\"\nint alpha() { return 1; }\n")
file(WRITE "${WORK}/src/beta/beta.cpp" "#include \"alpha/alpha.h\"\n#include \"beta.h\"\n#include <vector>\nint beta() { return alpha(); }\n")
file(WRITE "${WORK}/src/beta/beta.h" "#pragma once\nint beta();\n")
file(WRITE "${WORK}/src/gamma/gamma.cpp" "#include \"generated/none.h\"\nint gamma() { return 0; }\n")

# name | alpha lists | beta lists | gamma lists | passes | refusal text
set(cases
  "listed edge passes|||qv_beta|YES|"
  "unlisted include fails||||NO|beta/beta.cpp (qv_beta) includes \"alpha/alpha.h\" of qv_alpha, which qv_beta does not list"
  "circle fails|qv_gamma|qv_alpha|qv_beta|NO|circle: qv_alpha -> qv_gamma -> qv_beta -> qv_alpha")
set(failed 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" c "${case}")
  list(GET c 0 name)
  list(GET c 1 alpha)
  list(GET c 2 beta)
  list(GET c 3 gamma)
  list(GET c 4 passes)
  list(GET c 5 expected)
  if(name MATCHES "^listed")
    set(beta qv_alpha)
  endif()
  set(m "${WORK}/${name}.txt")
  file(WRITE "${m}"
    "module|qv_alpha|${alpha}\nfile|qv_alpha|${WORK}/src/alpha/alpha.h\nfile|qv_alpha|${WORK}/src/alpha/alpha.cpp\n"
    "module|qv_beta|${beta}\nfile|qv_beta|${WORK}/src/beta/beta.cpp\nfile|qv_beta|${WORK}/src/beta/beta.h\n"
    "module|qv_gamma|${gamma}\nfile|qv_gamma|${WORK}/src/gamma/gamma.cpp\n")
  qv_check_case("${name}" "${passes}" "${expected}" failed -DMANIFEST=${m} -DSOURCE=${WORK}/src)
endforeach()
if(failed GREATER 0)
  message(FATAL_ERROR "${failed} module check case(s) failed")
endif()
file(REMOVE_RECURSE "${WORK}")
