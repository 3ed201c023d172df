# The live agent, included by standin/CMakeLists.txt: its sources, and the
# character's letter grid (character.txt) turned into a header at build time.
set(AGENT_SOURCES
  agent/agent.cpp
  agent/request_queue.cpp
  agent/character_window.cpp
  agent/playing.cpp
  agent/speech_balloon.cpp
  agent/frame.cpp
  agent/animations.cpp
  agent/question.cpp
  agent/balloon_look.cpp
  agent/text_layout.cpp
  agent/speech_tags.cpp
  agent/balloon_codes.cpp)

set(AGENT_ART_HEADER ${CMAKE_CURRENT_BINARY_DIR}/agent/character_art.h)
add_picture_from_grid(${AGENT_ART_HEADER} ${CMAKE_CURRENT_SOURCE_DIR}/agent/make_art.py
                      ${CMAKE_CURRENT_SOURCE_DIR}/agent/character.txt "The agent character's bitmap")
add_custom_target(agent_art DEPENDS ${AGENT_ART_HEADER})

# What a target built from AGENT_SOURCES needs: the header first, and GDI
# (PUBLIC for a static library, whose users link it).
function(use_agent target scope)
  add_dependencies(${target} agent_art)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/agent)
  target_link_libraries(${target} ${scope} gdi32)
endfunction()
