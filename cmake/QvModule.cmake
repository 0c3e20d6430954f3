# qv_add_module(<name> SOURCES ... DEPS ...)
# Declares one static library per source folder: target qv_<name>, with the
# project's warnings, Qt defines and the shared precompiled Qt headers.
add_library(qv_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(qv_pch PUBLIC Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Network)
target_compile_definitions(qv_pch PUBLIC QT_NO_FOREACH)
target_compile_options(qv_pch PUBLIC -Wall -Wextra -Wno-unused-parameter)
target_precompile_headers(qv_pch PUBLIC ${CMAKE_SOURCE_DIR}/cmake/qv_pch.h)

function(qv_add_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(qv_${name} STATIC ${M_SOURCES})
  target_link_libraries(qv_${name} PUBLIC qv_pch ${M_DEPS})
  target_precompile_headers(qv_${name} REUSE_FROM qv_pch)
  target_include_directories(qv_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# qv_add_test(<name> SOURCES ... DEPS ...): one gtest binary, one ctest entry
# (each binary starts its own PostgreSQL cluster once, so tests are not split).
function(qv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE qv_test_support ${T_DEPS})
  target_precompile_headers(${name} REUSE_FROM qv_pch)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()
