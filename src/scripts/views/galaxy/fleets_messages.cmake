# The fleets console and the message centre: their rules, their views and their registration.
target_sources(orbanel_galaxy_views PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/fleet_console_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fleet_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fleets_messages_registration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/messages_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/messages_view_sheet.cpp
)
