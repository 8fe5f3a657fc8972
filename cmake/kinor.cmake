# Settings for kinor's own targets (not for third-party code).
function(kinor_own_code target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
  if(KINOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The module's code keeps its symbols to itself; only InitkinorDLL is exported.
# No "unique" symbols either: the loader never unloads a library that
# defines one a program looked up, and a host must be able to unload kinor.
function(kinor_hidden_symbols target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${target} PRIVATE -fno-gnu-unique)
endfunction()

# kinor_folder_sources(TARGET): adds every .cpp of the calling folder to TARGET.
function(kinor_folder_sources target)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  target_sources(${target} PRIVATE ${sources})
endfunction()

# kinor_gtest(NAME LABEL sources... [LIBS libs...]): one GoogleTest binary,
# its cases registered with CTest under LABEL ("unit" or "gl").
function(kinor_gtest name label)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  kinor_own_code(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KINOR_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    KINOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KINOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()
