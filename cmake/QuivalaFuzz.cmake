# The fuzz build and the fuzz targets (see fuzz/README.md).
#
# With QUIVALA_FUZZ=ON (clang only) every library is compiled with coverage for
# libFuzzer (fuzzer-no-link) and with AddressSanitizer and UndefinedBehaviorSanitizer,
# and each fuzz target links libFuzzer. stb is then compiled from its headers with the
# same instrumentation instead of coming from Debian's prebuilt library.
# Without it, each fuzz target is a plain program that feeds the files it is given to
# the same entry point, and the test build replays every committed corpus through it.

if(QUIVALA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUIVALA_FUZZ needs clang: configure with CC=clang CXX=clang++ (scripts/fuzz.sh does)")
  endif()
  if(QUIVALA_SANITIZE)
    message(FATAL_ERROR "QUIVALA_FUZZ brings its own sanitizers: leave QUIVALA_SANITIZE empty")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)

  find_library(QUIVALA_DEBIAN_STB stb REQUIRED)
  add_library(stb STATIC ${PROJECT_SOURCE_DIR}/fuzz/support/StbImplementation.c)
  target_link_libraries(stb PUBLIC quivala_stb ${QUIVALA_DEBIAN_STB})
  # Debian's stb has undefined behaviour of its own that we cannot mend (signed shifts,
  # an index one past a Huffman table inside its struct, an offset on a null pointer):
  # it keeps AddressSanitizer, which still stops any access outside its memory.
  target_compile_options(stb PRIVATE -fno-sanitize=undefined)
endif()

# quivala_fuzz_target(<name> SOURCES <files>... [SEEDS <files>...] [DEPS <targets>...])
# One target over one reader: its sources define LLVMFuzzerTestOneInput; its seed
# sources register the seeds the project's own writers make (fuzz/support/FuzzSeeds.h).
# The committed corpus is fuzz/corpus/<name>/, the dictionary fuzz/dict/<name>.dict if
# any. Nothing is made before every subsystem it needs has code.
function(quivala_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;SEEDS;DEPS" ${ARGN})
  foreach(dep IN LISTS ARG_DEPS)
    if(dep IN_LIST QUIVALA_SUBSYSTEMS AND NOT TARGET ${dep})
      return()
    endif()
  endforeach()
  set(target fuzz_${name})
  if(QUIVALA_FUZZ)
    add_executable(${target} ${ARG_SOURCES})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    quivala_fuzz_replay_main()
    add_executable(${target} ${ARG_SOURCES} $<TARGET_OBJECTS:quivala_fuzz_replay_main>)
    quivala_replay_flags(${target})
    add_test(NAME fuzz_replay.${name} COMMAND ${target} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS fuzz_replay TIMEOUT 120)
  endif()
  target_compile_options(${target} PRIVATE ${QUIVALA_WARNINGS})
  quivala_fuzz_link(${target} ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY QUIVALA_FUZZ_TARGETS ${name})
  list(TRANSFORM ARG_SEEDS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set_property(GLOBAL APPEND PROPERTY QUIVALA_FUZZ_SEED_SOURCES ${ARG_SEEDS})
  set_property(GLOBAL APPEND PROPERTY QUIVALA_FUZZ_SEED_DEPS ${ARG_DEPS})
endfunction()

# A replay program runs its corpus once through the libraries, which keep their own
# optimisation: like the tests, its own code is compiled plain, which is quicker to build.
function(quivala_replay_flags target)
  target_compile_options(${target} PRIVATE -O0 -g0)
endfunction()

# The plain driver of every replay program, compiled once for all of them.
function(quivala_fuzz_replay_main)
  if(NOT TARGET quivala_fuzz_replay_main)
    add_library(quivala_fuzz_replay_main OBJECT ${PROJECT_SOURCE_DIR}/fuzz/support/ReplayMain.cpp)
    target_compile_options(quivala_fuzz_replay_main PRIVATE ${QUIVALA_WARNINGS})
    quivala_replay_flags(quivala_fuzz_replay_main)
  endif()
endfunction()

# Links the libraries, with every object file of the subsystem libraries among
# them: classes register their names from their own source files, and a stream can
# name any of them. (The objects stand in for whole-archive linking, which defines
# a library twice when the link line repeats it after a library that needs it.)
function(quivala_fuzz_link target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  foreach(library IN LISTS ARGN)
    if(library IN_LIST QUIVALA_SUBSYSTEMS)
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:${library}>)
    endif()
  endforeach()
endfunction()
