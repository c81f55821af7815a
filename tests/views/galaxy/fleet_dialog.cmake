# The send-fleet dialog: its rules, the dialog against a canned server, and end to end against the
# local game server.
orbanel_add_test(NAME test_fleet_dialog_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fleet_dialog_rules.cpp
  LIBS orbanel_galaxy_views)
orbanel_add_test(NAME test_fleet_dialog SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fleet_dialog.cpp
  LIBS orbanel_shell_test_support)
orbanel_add_test(NAME test_fleet_dialog_e2e SERVER SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fleet_dialog_e2e.cpp
  LIBS orbanel_shell_test_support)
