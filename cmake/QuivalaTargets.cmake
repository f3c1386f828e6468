# Helpers shared by every subsystem folder, test folder and benchmark.

set(QUIVALA_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# Test code gains nothing from optimisation; building it plain keeps the suite quick to build.
function(quivala_test_flags target)
  target_compile_options(${target} PRIVATE ${QUIVALA_WARNINGS} -O0 -g0)
  # SDL's flags define _REENTRANT for the tests above the platform layer; the others
  # define it too, so that one precompiled header fits all (glibc gives it no meaning).
  target_compile_definitions(${target} PRIVATE _REENTRANT)
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
endfunction()

# GoogleTest's header, precompiled once per build tree for every test. It is made by a
# program of its own with the tests' flags (code for an executable, no optimisation):
# a header whose flags differ from a test's is not used (-Winvalid-pch says so).
function(quivala_precompile_test_headers name)
  if(NOT TARGET quivala_test_pch)
    set(source ${CMAKE_BINARY_DIR}/quivala_test_pch.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
    add_executable(quivala_test_pch EXCLUDE_FROM_ALL ${source})
    quivala_test_flags(quivala_test_pch)
    target_precompile_headers(quivala_test_pch PRIVATE <gtest/gtest.h>)
  endif()
  target_precompile_headers(${name} REUSE_FROM quivala_test_pch)
endfunction()

# Compiles a GoogleTest program as every test program is. Most of a test file's compile
# time goes to the headers it shares with the others, so its program is compiled eight
# files at a time: a test file keeps its helpers and using-declarations in a namespace
# named after it, where they meet no other file's.
function(quivala_test_program name)
  if(QUIVALA_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # GCC takes only the file it compiles for the main file, and would warn of every
    # fixture of an included file that lives in an anonymous namespace.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  quivala_test_flags(${name})
  quivala_precompile_test_headers(${name})
endfunction()

# Drops the subsystem libraries that have no code yet from a dependency list.
function(quivala_existing_targets out)
  set(kept)
  foreach(dep IN LISTS ARGN)
    if(dep IN_LIST QUIVALA_SUBSYSTEMS AND NOT TARGET ${dep})
      continue()
    endif()
    list(APPEND kept ${dep})
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# quivala_library(<name> [DEPS <targets>...])
# One static library per subsystem folder, made of every source in the folder.
# Headers are included from the repository root: #include "core/Core_Object.h".
# A folder without sources yet makes no target.
function(quivala_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  quivala_existing_targets(deps ${ARG_DEPS})
  add_library(${name} STATIC ${sources} ${headers})
  # As with the tests, most of a source file's compile time goes to the headers it shares
  # with its neighbours: a library is compiled eight files at a time, so two files of one
  # folder must not define the same name at file scope (anonymous namespaces included).
  # Script bindings (*Script.cpp, *Bindings.cpp) name their functions after the methods
  # they bind and their class `Self`: each keeps them in a namespace named after its file.
  if(QUIVALA_UNITY_LIBRARIES)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_compile_options(${name} PRIVATE ${QUIVALA_WARNINGS})
  # The libraries are kept free of warnings in GCC and clang; the test builds keep them so.
  if(QUIVALA_WERROR)
    target_compile_options(${name} PRIVATE -Werror)
  endif()
  target_link_libraries(${name} PUBLIC ${deps})
endfunction()

# quivala_test(<name> SOURCES <files>... [DEPS <targets>...] [OWN_DISPLAY <suites>...])
# A GoogleTest executable registered with CTest. Tests run with the working
# directory set to the test's binary folder. Nothing is made before the
# subsystem under test has code.
function(quivala_test name)
  # SHARES_RESOURCES: the cases write fixture files into one Resources folder beside the
  # binary, so its suites run one at a time (each suite is its own process under CTest).
  # OWN_DISPLAY: suites whose verdict depends on where the X pointer is run on an X server
  # of their own: on the one the suite shares, other tests move the pointer at any time.
  cmake_parse_arguments(ARG "SHARES_RESOURCES" "" "SOURCES;DEPS;OWN_DISPLAY" ${ARGN})
  set(lock "")
  if(ARG_SHARES_RESOURCES)
    set(lock ${name}_resources)
  endif()
  foreach(dep IN LISTS ARG_DEPS)
    if(dep IN_LIST QUIVALA_SUBSYSTEMS AND NOT TARGET ${dep})
      return()
    endif()
  endforeach()
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  quivala_test_program(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  quivala_register_test_suites(${name} "${lock}" "${ARG_OWN_DISPLAY}")
endfunction()

# Registers one CTest test per GoogleTest suite of the test program, listed from the program
# each time it is built (cmake/QuivalaTestSuites.cmake). Each suite has 900 s (a sanitizer build
# on two busy cores takes several times a plain one's time); the cases of a
# program that shares resources run one suite at a time; the suites named in own_display
# start an X server of their own (when xvfb-run is installed).
function(quivala_register_test_suites name lock own_display)
  find_program(QUIVALA_XVFB_RUN xvfb-run)
  set(display_runner "")
  if(own_display AND QUIVALA_XVFB_RUN)
    set(display_runner ${QUIVALA_XVFB_RUN})
  endif()
  list(JOIN own_display "," own_display)
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DWORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
            -DOUTPUT=${suites} -DTIMEOUT=900 -DLOCK=${lock}
            -DOWN_DISPLAY=${own_display} -DDISPLAY_RUNNER=${display_runner}
            -P ${PROJECT_SOURCE_DIR}/cmake/QuivalaTestSuites.cmake
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${suites}]==])\n"
    "  include([==[${suites}]==])\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# quivala_resgen(<stamp> <folder> <comment> [FRESH]): the command that generates the game's
# resources into <folder> (again whenever resgen changes) and then touches <stamp>; FRESH
# empties the folder first, otherwise what the game wrote there (high scores) stays.
function(quivala_resgen stamp folder comment)
  cmake_parse_arguments(ARG "FRESH" "" "" ${ARGN})
  set(empty_first)
  if(ARG_FRESH)
    set(empty_first COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder})
  endif()
  add_custom_command(OUTPUT ${stamp}
    ${empty_first}
    COMMAND resgen ${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS resgen
    COMMENT "${comment}"
    VERBATIM)
endfunction()

# The game's resources generated once per build tree into a fresh folder, set into <out>
# (again, from nothing, whenever resgen changes), through the target quivala_fresh_resources.
function(quivala_fresh_resources out)
  set(folder ${CMAKE_BINARY_DIR}/fresh_resources/Resources)
  if(NOT TARGET quivala_fresh_resources)
    set(stamp ${CMAKE_BINARY_DIR}/fresh_resources/resources.stamp)
    quivala_resgen(${stamp} ${folder} "Generating the game's resources for the tests" FRESH)
    add_custom_target(quivala_fresh_resources DEPENDS ${stamp})
  endif()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# The game's resources copied into <folder> from the one generation above (again whenever
# it is made anew), through the custom target <name>, before each of the targets that
# follow: a copy of its own, which its programs may write into.
function(quivala_generated_resources name folder comment)
  quivala_fresh_resources(generated)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/resources.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${generated} ${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${CMAKE_BINARY_DIR}/fresh_resources/resources.stamp
    COMMENT "${comment}"
    VERBATIM)
  add_custom_target(${name} DEPENDS ${stamp})
  add_dependencies(${name} quivala_fresh_resources)
  foreach(target IN LISTS ARGN)
    add_dependencies(${target} ${name})
  endforeach()
endfunction()
