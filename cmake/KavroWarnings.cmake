# Warnings are errors on the project's own code; third-party headers come in as
# system includes and stay out of it.
function(kavro_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# A project library: sources, public include root src/, warnings.
function(kavro_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PKG" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  kavro_target_warnings(${name})
endfunction()

# A GoogleTest executable registered with CTest. LABELS "display" marks tests
# that need an X display (run under xvfb-run by scripts/test).
function(kavro_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  kavro_target_warnings(${name})
  include(GoogleTest)
  if(ARG_LABELS)
    gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABELS}" DISCOVERY_TIMEOUT 60)
  else()
    gtest_discover_tests(${name} PROPERTIES LABELS unit DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# A folder whose every .cpp file belongs to one library; several people add
# files here without touching this list.
function(kavro_glob_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${ex}$")
  endforeach()
  if(sources)
    kavro_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Every *_test.cpp file of the folder becomes a test executable linked with
# DEPS; files ending in _display_test.cpp are labelled "display" (they need X).
function(kavro_glob_tests prefix)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(file IN LISTS tests)
    get_filename_component(stem ${file} NAME_WE)
    if(stem MATCHES "_display_test$")
      kavro_test(${prefix}_${stem} SOURCES ${file} DEPS ${ARG_DEPS} LABELS display)
    else()
      kavro_test(${prefix}_${stem} SOURCES ${file} DEPS ${ARG_DEPS})
    endif()
  endforeach()
endfunction()
