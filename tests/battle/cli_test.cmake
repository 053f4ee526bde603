# Runs valdane-battle for each kind of battle twice and compares the outputs; reads the JSON
# fields and checks that frames are written.
function(run_battle out)
  execute_process(COMMAND ${PROGRAM} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "valdane-battle ${ARGN} failed (${rc}): ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(field --kind field --side0 warrior=1 --side1 warrior=2 --json)
set(castle --kind castle --side0 warrior=1 --side1 warrior=2,soldiers=600 --walls 100,200,300 --json)
set(dragon --kind dragon --weather 2 --side0 warrior=290 --side1 warrior=2,soldiers=900 --json)
set(waza --kind field --rand-state 99 --terrain 2 --weather 1 --side0 warrior=1,tactic=defence,formation=4
    --side1 warrior=2,tactic=waza,formation=1,gauge=160 --json)
foreach(kind field castle dragon waza)
  run_battle(first ${${kind}})
  run_battle(second ${${kind}})
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "${kind}: two runs differ:\n${first}\n${second}")
  endif()
  foreach(key ticks remaining merit morale_change gauge_change rand_state)
    string(JSON value ERROR_VARIABLE missing GET "${first}" ${key})
    if(missing)
      message(FATAL_ERROR "${kind}: no ${key} in ${first}: ${missing}")
    endif()
  endforeach()
  message(STATUS "${kind}: ${first}")
endforeach()
# The technique run reports, per side, the technique played and what it struck down; a
# weather technique's weather is reported after the battle.
string(JSON played GET "${first}" techniques 1 waza)
if(played LESS 1)
  message(FATAL_ERROR "the technique played is missing: ${first}")
endif()
run_battle(qi --kind field --side0 warrior=1,soldiers=500 --side1 warrior=2,tactic=waza,formation=1,waza=6,gauge=160 --json)
string(JSON struck GET "${qi}" techniques 1 struck_down)
if(struck LESS 1)
  message(FATAL_ERROR "the qi blasts struck nobody: ${qi}")
endif()
run_battle(rain --kind field --side0 warrior=1 --side1 warrior=2,tactic=waza,formation=1,waza=127,gauge=160 --json)
string(JSON after GET "${rain}" weather end)
string(JSON changed GET "${rain}" weather changed)
if(NOT after EQUAL 1 OR NOT changed)
  message(FATAL_ERROR "technique 127 did not bring the rain: ${rain}")
endif()
string(FIND "${first}" "\"walls\"" at)
if(NOT at LESS 0)
  message(FATAL_ERROR "walls printed for a field battle")
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
run_battle(text --kind field --side0 warrior=1 --side1 warrior=2 --frames ${WORK} --every 40)
file(GLOB frames ${WORK}/frame_*.bmp)
list(LENGTH frames n)
if(n LESS 2)
  message(FATAL_ERROR "no frames written: ${text}")
endif()

# The frames show the pictures of the data folder; drawing them leaves the battle as it was.
if(EXISTS ${DATA}/01/index.dat)
  file(REMOVE_RECURSE ${WORK}/pictures)
  file(MAKE_DIRECTORY ${WORK}/pictures)
  run_battle(plain ${waza})
  run_battle(pictured ${waza} --data ${DATA} --frames ${WORK}/pictures --every 50)
  if(NOT plain STREQUAL pictured)
    message(FATAL_ERROR "the pictures changed the battle:\n${plain}\n${pictured}")
  endif()
  file(GLOB pictured_frames ${WORK}/pictures/frame_*.bmp)
  if(NOT pictured_frames)
    message(FATAL_ERROR "no frames written with the pictures: ${pictured}")
  endif()
endif()
execute_process(COMMAND ${PROGRAM} ${field} --data ${WORK}/no-such-folder --frames ${WORK}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "no image folder")
  message(FATAL_ERROR "a data folder without pictures was accepted (${rc}): ${err}")
endif()
# With the built pictures the frames show the battlefield, and the battle ends as without them.
if(DATA AND EXISTS ${DATA}/01/index.dat)
  foreach(kind field castle dragon)
    file(REMOVE_RECURSE ${WORK})
    file(MAKE_DIRECTORY ${WORK})
    run_battle(drawn ${${kind}} --frames ${WORK} --every 30 --data ${DATA})
    run_battle(plain ${${kind}})
    if(NOT drawn STREQUAL plain)
      message(FATAL_ERROR "${kind}: the pictures changed the battle:\n${drawn}\n${plain}")
    endif()
    # The pixel at the middle of the field (640 x 480, 24 bits, rows bottom-up).
    file(READ ${WORK}/frame_000030.bmp pixel OFFSET 459894 LIMIT 3 HEX)
    if(pixel STREQUAL "000000")
      message(FATAL_ERROR "${kind}: the frame shows no ground at the middle of the field")
    endif()
  endforeach()
endif()

execute_process(COMMAND ${PROGRAM} --kind field --side0 warrior=1 RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "a missing side was accepted")
endif()

# Values outside their ranges are refused with a message, and so is a tactic for a castle's
# attacker.
foreach(bad "--kind;field;--side0;warrior=1,soldiers=1001;--side1;warrior=2"
            "--kind;field;--side0;warrior=1,soldiers=-1;--side1;warrior=2"
            "--kind;field;--side0;warrior=1;--side1;warrior=2,attack=11"
            "--kind;field;--side0;warrior=1;--side1;warrior=2,defence=-1"
            "--kind;field;--side0;warrior=1;--side1;warrior=2,morale=121"
            "--kind;field;--side0;warrior=1;--side1;warrior=2,gauge=2147483647"
            "--kind;field;--side0;warrior=1;--side1;warrior=2,type=31"
            "--kind;field;--side0;warrior=1;--side1;warrior=2,voice=5"
            "--kind;castle;--side0;warrior=1;--side1;warrior=2,tactic=attack"
            "--kind;castle;--side0;warrior=1;--side1;warrior=2,tactic=waza,formation=1"
            "--kind;castle;--side0;warrior=1;--side1;warrior=2;--walls;1,10000,1")
  execute_process(COMMAND ${PROGRAM} ${bad} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "valdane-battle: ")
    message(FATAL_ERROR "accepted or no message: ${bad} (${rc}) ${err}")
  endif()
endforeach()
run_battle(edge --kind castle --side0 warrior=1 --side1 warrior=2,soldiers=1000,attack=10,tactic=none
           --walls 9999,0,1 --json)
