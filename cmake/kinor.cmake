# Settings for kinor's own targets (not for third-party code).
function(kinor_own_code target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
  if(KINOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # Every program of a sanitized build starts with the tree's sanitizer settings.
  get_target_property(type ${target} TYPE)
  if(KINOR_SANITIZE AND type STREQUAL "EXECUTABLE")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.c)
  endif()
endfunction()

# The module's code keeps its symbols to itself; only InitkinorDLL is exported.
# No "unique" symbols either: the loader never unloads a library that
# defines one a program looked up, and a host must be able to unload kinor.
function(kinor_hidden_symbols target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
endfunction()

# kinor_folder_sources(TARGET [SUBFOLDERS...]): adds every .cpp of the
# calling folder (or of the given subfolders of it) to TARGET.
function(kinor_folder_sources target)
  set(folders ${ARGN})
  if(NOT folders)
    set(folders .)
  endif()
  foreach(folder ${folders})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    target_sources(${target} PRIVATE ${sources})
  endforeach()
endfunction()

# kinor_gtest(NAME LABEL sources... [LIBS libs...]): one GoogleTest binary,
# its cases registered with CTest under LABEL ("unit" or "gl").
function(kinor_gtest name label)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  kinor_own_code(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Tests name their shared helpers from the tree's root (tests/host/...).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    KINOR_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    KINOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KINOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()


# kinor_x_server_test(NAME TARGET [FILTER]): runs the GoogleTest binary TARGET
# (the cases FILTER names, all without one) once more on a real X server:
# Xvfb through xvfb-run, with Qt's xcb platform. Skipped without xvfb-run.
# The screen is large enough for the main window at a pixel ratio of 2. Two
# servers started at once may pick the same free display: the runs of one
# build take turns, and each build and test looks from a display number of
# its own (from a hash of their names) so that builds side by side rarely meet.
function(kinor_x_server_test name target)
  find_program(KINOR_XVFB_RUN xvfb-run)
  if(NOT KINOR_XVFB_RUN)
    message(STATUS "xvfb-run not found: ${name} is left out")
    return()
  endif()
  set(filter)
  if(ARGN)
    set(filter --gtest_filter=${ARGN})
  endif()
  string(MD5 hash "${CMAKE_BINARY_DIR}/${name}")
  string(SUBSTRING "${hash}" 0 4 hash)
  math(EXPR first_display "0x${hash} % 800 + 100")
  add_test(NAME ${name}
    COMMAND ${KINOR_XVFB_RUN} -a -n ${first_display} -s "-screen 0 2400x1800x24"
      env QT_QPA_PLATFORM=xcb $<TARGET_FILE:${target}> ${filter})
  set_tests_properties(${name} PROPERTIES LABELS qt RESOURCE_LOCK x_server TIMEOUT 300)
endfunction()

# kinor_layer_check(LAYER BELOW...): links every object of LAYER into a
# shared object that may resolve symbols only from the BELOW targets (and the
# system libraries they bring). A reference from LAYER to anything above it
# (platform/, the views, the module entry) is an undefined symbol there, and
# -Wl,--no-undefined makes it fail the build.
function(kinor_layer_check layer)
  set(check ${layer}_layer_check)
  set(source ${CMAKE_BINARY_DIR}/layer_check/${check}.cpp)
  file(CONFIGURE OUTPUT ${source}
       CONTENT "// Linked with the whole of ${layer} and what lies below it only.\n")
  add_library(${check} SHARED ${source})
  target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>" ${ARGN})
  target_link_options(${check} PRIVATE -Wl,--no-undefined)
  set_target_properties(${check} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer_check)
endfunction()

# kinor_link_module(TARGET): links the whole module into TARGET, as libkinor.so
# holds it (the entry, every object of the views and of the core), so a test
# reaches the view and its model directly.
function(kinor_link_module target)
  target_link_libraries(${target} PRIVATE kinor_entry)
  kinor_link_whole_layers(${target})
endfunction()

# kinor_link_whole_layers(TARGET): every object of the views and the core
# goes into TARGET, whether or not something refers to it (their objects
# register templates and classes at load time).
function(kinor_link_whole_layers target)
  target_link_libraries(${target} PRIVATE kinor_views kinor_core kinor_model kinor_platform)
  set_target_properties(${target} PROPERTIES
    LINK_LIBRARY_OVERRIDE_kinor_views WHOLE_ARCHIVE
    LINK_LIBRARY_OVERRIDE_kinor_core WHOLE_ARCHIVE)
endfunction()

# kinor_include_root(TARGET SCOPE PATH...): gives TARGET (PUBLIC, PRIVATE or
# INTERFACE) an include folder that holds only PATH... : folders or single
# headers of the tree, named as its includes name them ("platform",
# "render/bmp_file.h"). Each is a symbolic link in the build folder to the
# tree's own file, so an edit is seen at once; an include of anything else
# is not found there, and a file that includes a layer it may not fails to
# compile.
function(kinor_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  # Made again only when the list changed, so that a configure run never
  # pulls the links away from under a build.
  set(listed "${PROJECT_SOURCE_DIR}: ${ARGN}")
  set(made "")
  if(EXISTS ${root}.list)
    file(READ ${root}.list made)
  endif()
  if(NOT made STREQUAL listed OR NOT EXISTS ${root})
    file(REMOVE_RECURSE ${root})
    foreach(path ${ARGN})
      get_filename_component(parent ${root}/${path} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
    endforeach()
    file(WRITE ${root}.list "${listed}")
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()
