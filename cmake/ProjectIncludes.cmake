# Shared by the include checks (CheckLayers.cmake, CheckModules.cmake), run
# with cmake -P: the project headers a source file includes.

# qv_project_includes(<file> <source root> <out>): for each `#include "…"` of
# <file>, the header it names, resolved below <source root> or beside <file>,
# as "<spelling>|<absolute path>"; includes that resolve to no file (generated
# files, system headers spelled with quotes) are left out.
function(qv_project_includes path source out)
  get_filename_component(dir "${path}" DIRECTORY)
  file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  set(found_all)
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" inc "${line}")
    foreach(candidate "${source}/${inc}" "${dir}/${inc}")
      if(EXISTS "${candidate}")
        get_filename_component(candidate "${candidate}" ABSOLUTE)
        list(APPEND found_all "${inc}|${candidate}")
        break()
      endif()
    endforeach()
  endforeach()
  set(${out} ${found_all} PARENT_SCOPE)
endfunction()
