# Plays the program headless on the fixed clock with the input script SCRIPT and checks what
# it printed (the scene changes, dialog results, a war's or a campaign's summary). The script
# says what to expect in lines starting with "#>":
#   #> args OPTIONS       the program's options, e.g. --war 0 1 1, or --new 0 --summary
#   #> exit N             the program's exit code
#   #> expect REGEX       its output must hold a match ("\n" a line break)
# With HOME given the program runs from a copy of its own there (see below); RESET empties
# that copy's saves first.
file(STRINGS ${SCRIPT} lines)
set(args "")
set(want_exit "")
set(expects "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#> args (.*)$")
    separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^#> exit ([0-9]+)$")
    set(want_exit ${CMAKE_MATCH_1})
  elseif(line MATCHES "^#> expect (.*)$")
    list(APPEND expects "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT args OR want_exit STREQUAL "")
  message(FATAL_ERROR "${SCRIPT}: needs '#> args' and '#> exit' lines")
endif()
file(MAKE_DIRECTORY ${WORK})
# The saves go to the History folder beside the program: the program is copied into HOME, its
# Data folder linked entry by entry but for History, so that the scripts' saves stay apart
# from those of the build (where other tests expect empty slots).
if(HOME)
  get_filename_component(data ${PROGRAM} DIRECTORY)
  set(data ${data}/Data)
  file(MAKE_DIRECTORY ${HOME}/Data/History)
  file(COPY ${PROGRAM} DESTINATION ${HOME})
  get_filename_component(program_name ${PROGRAM} NAME)
  set(PROGRAM ${HOME}/${program_name})
  file(GLOB entries RELATIVE ${data} ${data}/*)
  foreach(entry IN LISTS entries)
    if(NOT entry STREQUAL "History" AND NOT EXISTS ${HOME}/Data/${entry})
      file(CREATE_LINK ${data}/${entry} ${HOME}/Data/${entry} SYMBOLIC)
    endif()
  endforeach()
  if(RESET)
    file(GLOB saves ${HOME}/Data/History/*)
    if(saves)
      file(REMOVE ${saves})
    endif()
  endif()
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
          ${PROGRAM} --headless ${args} --input ${SCRIPT}
  WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
  TIMEOUT 240)
set(failed "")
if(NOT rc STREQUAL want_exit)
  string(APPEND failed "exit code ${rc}, expected ${want_exit}\n")
endif()
foreach(pattern IN LISTS expects)
  # "\n" in a pattern is a line break.
  string(REPLACE "\\n" "\n" regex "${pattern}")
  if(NOT out MATCHES "${regex}")
    string(APPEND failed "no match for: ${pattern}\n")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "${SCRIPT}:\n${failed}--- output:\n${out}--- errors:\n${err}")
endif()
