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
add_library(qv_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(qv_pch PUBLIC Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Network)
target_compile_definitions(qv_pch PUBLIC QT_NO_FOREACH)
target_compile_options(qv_pch PUBLIC -Wall -Wextra -Wno-unused-parameter)
if(QV_PCH)
  target_precompile_headers(qv_pch PUBLIC ${CMAKE_SOURCE_DIR}/cmake/qv_pch.h)
endif()

# qv_use_pch(<target>): the shared precompiled header, when it is on.
function(qv_use_pch target)
  if(QV_PCH)
    target_precompile_headers(${target} REUSE_FROM qv_pch)
  endif()
endfunction()

function(qv_add_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(qv_${name} STATIC ${M_SOURCES})
  target_link_libraries(qv_${name} PUBLIC qv_pch ${M_DEPS})
  qv_use_pch(qv_${name})
  target_include_directories(qv_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# qv_add_test(<name> SOURCES ... DEPS ...): one gtest binary, one ctest entry
# (each binary starts its own PostgreSQL cluster once, so tests are not split).
function(qv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE qv_test_support ${T_DEPS})
  qv_use_pch(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# qv_glob_module(<name> DEPS ...): a module made of every .cpp/.h below the
# current folder; nothing is declared while the folder has no source yet.
# Every module is recorded in the global property QV_MODULES.
function(qv_glob_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(NOT srcs)
    return()
  endif()
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(deps)
  foreach(d IN LISTS M_DEPS)
    if(TARGET ${d})
      list(APPEND deps ${d})
    endif()
  endforeach()
  qv_add_module(${name} SOURCES ${srcs} ${hdrs} DEPS ${deps})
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
