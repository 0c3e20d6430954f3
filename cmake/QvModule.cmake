# qv_add_module(<name> SOURCES ... DEPS ...)
# Declares one static library per source folder: target qv_<name>, with the
# project's warnings and Qt defines (target qv_pch), optionally with the
# precompiled Qt headers.
#
# The precompiled header is off by default: it holds every Qt umbrella header
# with debug information (about 370 MB), and every compilation that uses it
# spends seconds of system time mapping it, more than it saves in parsing,
# since the sources include only the Qt headers they use.
option(QV_PCH "Precompile the Qt umbrella headers" OFF)
# qv_base: what every module gets, windows or not (Qt Core and Sql, the
# project's warnings and defines). qv_pch adds the window modules' Qt.
add_library(qv_base INTERFACE)
target_link_libraries(qv_base INTERFACE Qt6::Core Qt6::Sql)
target_compile_definitions(qv_base INTERFACE QT_NO_FOREACH)
target_compile_options(qv_base INTERFACE -Wall -Wextra -Wno-unused-parameter)
add_library(qv_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(qv_pch PUBLIC qv_base Qt6::Widgets Qt6::PrintSupport Qt6::Network)
if(QV_PCH)
  target_precompile_headers(qv_pch PUBLIC ${CMAKE_SOURCE_DIR}/cmake/qv_pch.h)
endif()

# qv_use_pch(<target>): the shared precompiled header, when it is on.
function(qv_use_pch target)
  if(QV_PCH)
    target_precompile_headers(${target} REUSE_FROM qv_pch)
  endif()
endfunction()

# qv_add_module(<name> [HEADLESS] SOURCES ... DEPS ...): HEADLESS modules get
# Qt Core and Sql only (qv_base): a window header or a Qt Widgets or Gui
# header does not compile in them, and qv_check_headless() refuses to
# configure when one of them links a window module or Qt's Gui.
function(qv_add_module name)
  cmake_parse_arguments(M "HEADLESS" "" "SOURCES;DEPS" ${ARGN})
  add_library(qv_${name} STATIC ${M_SOURCES})
  if(M_HEADLESS)
    target_link_libraries(qv_${name} PUBLIC qv_base ${M_DEPS})
    set_property(GLOBAL APPEND PROPERTY QV_HEADLESS_MODULES qv_${name})
    foreach(f IN LISTS M_SOURCES)
      set_property(GLOBAL APPEND PROPERTY QV_HEADLESS_FILES "qv_${name}|${f}")
    endforeach()
    # every header compiles here, also one no source of the module includes
    set(includes)
    foreach(f IN LISTS M_SOURCES)
      if(f MATCHES "\\.h$")
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${f})
        string(APPEND includes "#include \"${rel}\"\n")
      endif()
    endforeach()
    if(includes)
      file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/qv_${name}_headers.cpp CONTENT "${includes}")
      target_sources(qv_${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/qv_${name}_headers.cpp)
    endif()
  else()
    target_link_libraries(qv_${name} PUBLIC qv_pch ${M_DEPS})
    qv_use_pch(qv_${name})
  endif()
  target_include_directories(qv_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  # what qv_check_modules reads: the project modules listed, the sources
  set(listed ${M_DEPS})
  list(FILTER listed INCLUDE REGEX "^qv_")
  string(JOIN "," listed ${listed})
  set_property(GLOBAL APPEND PROPERTY QV_MODULE_ROWS "module|qv_${name}|${listed}")
  foreach(f IN LISTS M_SOURCES)
    set_property(GLOBAL APPEND PROPERTY QV_MODULE_ROWS "file|qv_${name}|${f}")
  endforeach()
endfunction()

# qv_run_check(<manifest name> <rows property> <check> <test>): writes the
# rows of the global property to <build>/<manifest name>, runs
# cmake/<check>.cmake on src with it (-DMANIFEST) at configure and stops the
# configure on its refusal; the test <test> runs cmake/Test<check>.cmake,
# the same script on small made-up files.
function(qv_run_check manifest property check test)
  get_property(rows GLOBAL PROPERTY ${property})
  list(JOIN rows "\n" text)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${manifest} CONTENT "${text}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/${manifest}
                  -DSOURCE=${CMAKE_SOURCE_DIR}/src -P ${CMAKE_SOURCE_DIR}/cmake/${check}.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${out}${err}")
  endif()
  string(STRIP "${out}${err}" said)
  string(REGEX REPLACE "^-- " "" said "${said}")
  message(STATUS "${said}")
  add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} -DCHECK=${CMAKE_SOURCE_DIR}/cmake/${check}.cmake
           -DWORK=${CMAKE_BINARY_DIR}/${test} -P ${CMAKE_SOURCE_DIR}/cmake/Test${check}.cmake)
endfunction()

# Refuses to configure when a module includes a header of a module it does
# not list in its DEPS, or when the listed edges form a circle
# (cmake/CheckModules.cmake). Called once every module is declared.
function(qv_check_modules)
  qv_run_check(qv_modules.txt QV_MODULE_ROWS CheckModules module_check)
endfunction()

# qv_declare_floors(<folder> "<name>: <unit> <unit> …" …): the floors of the
# files of src/<folder>, lowest first; a unit is a header with its source,
# named without the extension. qv_check_includes() holds the folder to them.
function(qv_declare_floors folder)
  foreach(floor IN LISTS ARGN)
    string(REGEX REPLACE "^([^:]*):[ ]*(.*)$" "\\1" name "${floor}")
    string(REGEX REPLACE "^([^:]*):[ ]*(.*)$" "\\2" units "${floor}")
    string(REGEX REPLACE "[ \t\n]+" " " units "${units}")
    set_property(GLOBAL APPEND PROPERTY QV_FLOOR_ROWS "${folder}|${name}|${units}")
  endforeach()
endfunction()

# Refuses to configure on an include circle anywhere in src, or on an
# include running back up the declared floors of a folder
# (cmake/CheckIncludes.cmake). Called once every module is declared.
function(qv_check_includes)
  qv_run_check(qv_floors.txt QV_FLOOR_ROWS CheckIncludes include_check)
endfunction()

# The targets `target` links, directly or through others (imported Qt
# targets included), in `out`.
function(qv_link_closure target out)
  set(seen)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    set(libs)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND libs ${direct})
      endif()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND libs ${iface})
    endif()
    foreach(l IN LISTS libs)
      # $<LINK_ONLY:x> and the like: the target inside
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" l "${l}")
      if(TARGET ${l})
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Refuses to configure when a HEADLESS module links Qt's Gui, Widgets or
# PrintSupport, or a module that is not headless itself. Called once every
# module is declared.
function(qv_check_headless)
  get_property(headless GLOBAL PROPERTY QV_HEADLESS_MODULES)
  set(manifest)
  foreach(m IN LISTS headless)
    qv_link_closure(${m} closure)
    foreach(t IN LISTS closure)
      if(t MATCHES "^Qt6::(Gui|Widgets|PrintSupport|OpenGL)" OR t STREQUAL "qv_pch"
         OR (t MATCHES "^qv_" AND NOT t IN_LIST headless AND NOT t STREQUAL "qv_base"))
        message(FATAL_ERROR "${m} is a module without windows but links ${t}")
      endif()
      string(APPEND manifest "link|${m}|${t}\n")
    endforeach()
  endforeach()
  # The test `layering` reads what each module without windows holds and
  # links, and refuses a file of one that includes a header of a window module.
  get_property(files GLOBAL PROPERTY QV_HEADLESS_FILES)
  foreach(f IN LISTS files)
    string(APPEND manifest "file|${f}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/qv_layers.txt CONTENT "${manifest}")
  add_test(NAME layering COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/qv_layers.txt
           -DSOURCE=${CMAKE_SOURCE_DIR}/src -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
endfunction()

# qv_add_test(<name> SOURCES ... DEPS ...): one gtest binary, one ctest entry
# (each binary starts its own PostgreSQL cluster once, so tests are not split).
# With QV_TEST_UNITY the program's .cpp files compile as one unit (see
# qv_test_unity); its headers are listed so that moc sees them.
function(qv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  qv_test_unity(${name} units ${T_SOURCES})
  add_executable(${name} ${T_SOURCES} ${units})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE qv_test_support ${T_DEPS})
  qv_use_pch(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 1800)
endfunction()

# A test program's files share most of their text (Qt, gtest, the windows they
# drive): compiled one by one, each spends most of its time parsing the same
# headers again. Compiled as one unit they are parsed once, at a fifth of the
# cost. Names in a test file's anonymous namespace must then be unique among
# the files of its folder.
option(QV_TEST_UNITY "Compile each test program's files as one unit" ON)

# qv_test_unity(<name> <out> <sources>...): with QV_TEST_UNITY and more than
# one .cpp, writes <build>/<name>_unit.cpp including them all (by paths
# relative to tests/, so the file reads the same in every clone and ccache
# hits across clones), marks the .cpp files as not compiled on their own, and
# sets <out> to the unit; otherwise <out> is empty.
function(qv_test_unity name out)
  set(cpps ${ARGN})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  list(LENGTH cpps count)
  if(NOT QV_TEST_UNITY OR count LESS 2)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  list(SORT cpps)
  set(text "// Generated: the files of ${name}, compiled as one unit.\n")
  foreach(f IN LISTS cpps)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${f})
    string(APPEND text "#include \"${rel}\"\n")
  endforeach()
  set(unit ${CMAKE_CURRENT_BINARY_DIR}/${name}_unit.cpp)
  file(CONFIGURE OUTPUT ${unit} CONTENT "${text}")
  set_source_files_properties(${cpps} PROPERTIES HEADER_FILE_ONLY ON)
  set(${out} ${unit} PARENT_SCOPE)
endfunction()

# qv_glob_module(<name> [HEADLESS] [FILES ...] [EXCEPT ...] DEPS ...): a module
# made of every .cpp/.h below the current folder; nothing is declared while
# the folder has no source yet. FILES: only these files of the folder (the
# base of a folder whose other files are windows); EXCEPT: every file but
# these. A new file lands in the module without FILES. HEADLESS: see
# qv_add_module. Every module is recorded in the global property QV_MODULES.
function(qv_glob_module name)
  cmake_parse_arguments(M "HEADLESS" "" "DEPS;FILES;EXCEPT" ${ARGN})
  if(M_FILES)
    list(TRANSFORM M_FILES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    set(srcs ${M_FILES})
    set(hdrs ${M_FILES})
    list(FILTER hdrs INCLUDE REGEX "\\.h$")
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(M_EXCEPT)
      list(TRANSFORM M_EXCEPT PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
      list(REMOVE_ITEM srcs ${M_EXCEPT})
      list(REMOVE_ITEM hdrs ${M_EXCEPT})
    endif()
  endif()
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(NOT srcs)
    return()
  endif()
  set(deps)
  foreach(d IN LISTS M_DEPS)
    if(TARGET ${d})
      list(APPEND deps ${d})
    endif()
  endforeach()
  set(headless)
  if(M_HEADLESS)
    set(headless HEADLESS)
  endif()
  qv_add_module(${name} ${headless} SOURCES ${srcs} ${hdrs} DEPS ${deps})
  # Moc reruns when the set of files changes: Ninja only knows the headers moc
  # read last time, so an added header would link without its meta-object code.
  string(JOIN "\n" filelist ${srcs} ${hdrs})
  set(listfile ${CMAKE_CURRENT_BINARY_DIR}/qv_${name}_files.txt)
  set(oldlist "")
  if(EXISTS ${listfile})
    file(READ ${listfile} oldlist)
  endif()
  if(NOT oldlist STREQUAL filelist)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/qv_${name}_autogen/timestamp)
    file(WRITE ${listfile} "${filelist}")
  endif()
  set_property(GLOBAL APPEND PROPERTY QV_MODULES qv_${name})
endfunction()

# Links every module (in one rescanned group, so the order does not matter).
function(qv_link_all target)
  get_property(mods GLOBAL PROPERTY QV_MODULES)
  string(JOIN "," modlist ${mods})
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${modlist}>" ${QV_EXTERNAL_LIBS})
endfunction()
