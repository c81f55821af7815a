# The interface kit: UI (look, units, texts, sound), Pace and the sound mixer.
add_library(orbanel_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/audio/audio_bus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/audio_clips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/audio_decode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/audio_effects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/audio_length.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/audio_mixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/audio_player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/audio_stream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/elided_label.cpp
  ${CMAKE_CURRENT_LIST_DIR}/galaxy_grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kit_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kit_label.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kit_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout_units.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pace_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/style_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/three_d_switch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_fonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_theme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui.h
)
target_include_directories(orbanel_ui PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(orbanel_ui PUBLIC orbanel_engine Qt6::Widgets Qt6::Multimedia Qt6::Svg)
