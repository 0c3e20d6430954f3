# Shared by the include checks (CheckLayers.cmake, CheckModules.cmake), run
# with cmake -P: the project headers a source file includes, and the circles
# of a graph.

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

# qv_find_circles(<nodes> <prefix> <out>): the edges of node n are the list
# ${<prefix>n}; each circle met by a depth-first walk from every node not yet
# finished, as "a -> b -> a".
function(qv_find_circles nodes prefix out)
  set(found)
  foreach(start IN LISTS nodes)
    if(DEFINED done_${start})
      continue()
    endif()
    set(path "${start}")
    set(on_${start} 1)
    set(next_${start} ${${prefix}${start}})
    while(path)
      list(GET path -1 top)
      if(NOT next_${top})
        list(POP_BACK path)
        unset(on_${top})
        set(done_${top} 1)
        continue()
      endif()
      list(POP_FRONT next_${top} d)
      if(DEFINED done_${d})
        continue()
      endif()
      if(DEFINED on_${d})
        list(FIND path "${d}" at)
        list(SUBLIST path ${at} -1 circle)
        list(APPEND circle "${d}")
        list(JOIN circle " -> " text)
        list(APPEND found "${text}")
        continue()
      endif()
      list(APPEND path "${d}")
      set(on_${d} 1)
      set(next_${d} ${${prefix}${d}})
    endwhile()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
