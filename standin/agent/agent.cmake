# The live agent, included by standin/CMakeLists.txt: its sources, and the
# character's letter grid (character.txt) and the header made from it.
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

add_picture_from_grid(agent_character ${CMAKE_CURRENT_SOURCE_DIR}/agent/character_art.h
                      ${CMAKE_CURRENT_SOURCE_DIR}/agent/make_art.py ${CMAKE_CURRENT_SOURCE_DIR}/agent/character.txt)

# What a target built from AGENT_SOURCES needs: GDI (PUBLIC for a static
# library, whose users link it).
function(use_agent target scope)
  target_link_libraries(${target} ${scope} gdi32)
endfunction()
