# cmake -DPROGRAM=<test program> -DWORKING_DIRECTORY=<folder> -DOUTPUT=<file> -DTIMEOUT=<seconds>
#   [-DLOCK=<resource>] [-DOWN_DISPLAY=<suite>,<suite>... -DDISPLAY_RUNNER=<xvfb-run>]
#   -P QuivalaTestSuites.cmake
# Writes into OUTPUT one CTest test per GoogleTest suite of PROGRAM, named after the suite and
# running only that suite's cases, in the folder, within the time, holding the resource lock
# if one is given; the suites of OWN_DISPLAY run under DISPLAY_RUNNER, on an X server of
# their own. A process per suite rather
# than per case: most of a case's time as a process of its own went to starting the program
# and its fixture's libraries (SDL, Mesa), and the cases of one suite share their fixture.
# A failing case is still named in the test's output ("[  FAILED  ] Suite.Case").

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}")
endif()

# The listing names each suite on a line of its own ("Suite." or "Prefix/Suite/0.  # TypeParam
# = ..."), followed by its cases indented by two spaces.
string(REPLACE "\n" ";" lines "${listing}")
set(properties TIMEOUT ${TIMEOUT})
if(LOCK)
  list(APPEND properties RESOURCE_LOCK ${LOCK})
endif()
list(JOIN properties " " properties)
string(REPLACE "," ";" own_display "${OWN_DISPLAY}")
set(script "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(runner "")
    if(DISPLAY_RUNNER AND suite IN_LIST own_display)
      set(runner "[==[${DISPLAY_RUNNER}]==] -a -s [==[-screen 0 1280x1024x24 -noreset]==] ")
    endif()
    string(APPEND script
      "add_test([==[${suite}]==] ${runner}[==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] ${properties})\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${script}")
