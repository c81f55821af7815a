# The galaxy map, the orbit strip, the galaxy place view and its slot rows.
target_sources(orbanel_galaxy_views PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/galaxy_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/galaxy_map_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/galaxy_place_registration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/galaxy_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/galaxy_view_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/galaxy_view_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_legend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/orbit_strip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/orbit_strip_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shield_mark.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slot_row_rules.cpp
)
target_link_libraries(orbanel_galaxy_views PUBLIC Qt6::Svg)
