# The send-fleet dialog: its rules, its widget and its registration.
target_sources(orbanel_galaxy_views PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/fleet_dialog_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fleet_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fleet_dialog_registration.cpp
)
