# What the command line's --script refuses
# (exit code 2, the reason on standard error, nothing on standard output).
function(refused pattern)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
                          ${PROGRAM} --headless ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc STREQUAL "2" OR NOT err MATCHES "^valdane: ${pattern}" OR NOT out STREQUAL "")
    message(FATAL_ERROR "${ARGN}: expected exit code 2 and '${pattern}', got ${rc}:\n${out}---\n${err}")
  endif()
endfunction()

refused("--script takes FAMILY NUMBER \\[FACTION\\]" --script 1)
refused("--script 7: must be a whole number from 1 to 6" --script 7 0)
refused("--script 1000: must be a whole number from 0 to 999" --script 3 1000)
refused("--script 40: must be a whole number from 0 to 39" --script 3 0 40)
refused("--script goes with none of" --script 3 0 --new 1)
refused("--script goes with none of" --script 3 0 --load 0)
refused("--war and --script exclude each other" --script --war 0 1 1)
