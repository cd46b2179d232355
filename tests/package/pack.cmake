# Packs the build into a folder of its own, emptied first so that exactly one
# package is there to check.
# Arguments: -DCPACK=... -DCONFIG=<CPackConfig.cmake> -DOUT=<folder>
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" -G DEB --config "${CONFIG}" -B "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${result}")
endif()
