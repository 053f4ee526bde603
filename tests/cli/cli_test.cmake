# One row of the command-line table (see CMakeLists.txt): PROGRAM, NAME, MISSING, RANGE, WRONG.
function(run expected_rc)
  execute_process(COMMAND ${PROGRAM} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc STREQUAL "${expected_rc}")
    message(FATAL_ERROR "${NAME} ${ARGN}: exit code ${rc}, not ${expected_rc}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# The reason, then the usage, on standard error; nothing on standard output.
function(refused pattern)
  run(2 ${ARGN})
  if(NOT err MATCHES "^${NAME}: ${pattern}\nusage: ${NAME} " OR NOT out STREQUAL "")
    message(FATAL_ERROR "${NAME} ${ARGN}: expected '${pattern}' and the usage on standard "
                        "error, got:\n${out}---\n${err}")
  endif()
endfunction()

run(0 --help)
if(NOT out MATCHES "^usage: ${NAME} .*\n  -h, --help " OR NOT err STREQUAL "")
  message(FATAL_ERROR "${NAME} --help: no usage on standard output:\n${out}---\n${err}")
endif()
run(0 -h)

refused("unknown option '--no-such-option'" --no-such-option)
if(NOT MISSING STREQUAL "-")
  refused("${MISSING} needs a value" ${MISSING})
endif()
if(NOT RANGE STREQUAL "-")
  string(REGEX REPLACE "=.*" "" option "${RANGE}")
  string(REGEX REPLACE ".*=" "" value "${RANGE}")
  refused("${option} must be a whole number from -?[0-9]+ to [0-9]+, not '${value}'" ${RANGE})
endif()
string(REPLACE "," ";" wrong "${WRONG}")
refused("[^\n]+" ${wrong})
