# Starts the real executable where the application or its web profile cannot be created and
# expects the fatal start-up exit: status 101 and one line saying running the application failed.
#   cmake -DHOST=<zentia> -DSCRATCH=<folder> -P check_fatal_start.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/run" "${SCRATCH}/home")
file(WRITE "${SCRATCH}/not-a-folder" "")

function(expect_fatal name)
  # A private runtime folder, so a running instance elsewhere never takes the launch over.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "XDG_RUNTIME_DIR=${SCRATCH}/run" "HOME=${SCRATCH}/home"
            QTWEBENGINE_DISABLE_SANDBOX=1 ${ARGN} "${HOST}"
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 60)
  if(NOT rc STREQUAL "101")
    message(SEND_ERROR "${name}: exit status ${rc}, expected 101\n${err}")
  elseif(NOT err MATCHES "zentia: running the application failed: ")
    message(SEND_ERROR "${name}: no fatal start-up message\n${err}")
  endif()
endfunction()

expect_fatal("no platform plugin" QT_QPA_PLATFORM=no-such-platform)
expect_fatal("web profile storage cannot be created" QT_QPA_PLATFORM=offscreen "XDG_DATA_HOME=${SCRATCH}/not-a-folder/data")
file(REMOVE_RECURSE "${SCRATCH}")
