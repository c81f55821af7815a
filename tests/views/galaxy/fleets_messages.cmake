# The fleets console: its rules, the console against a canned server and end to end against the
# local game server.
orbanel_add_test(NAME test_fleet_console_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fleet_console_rules.cpp
  LIBS orbanel_galaxy_views)
orbanel_add_test(NAME test_fleet_view SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fleet_view.cpp
  LIBS orbanel_galaxy_test_support)
orbanel_add_test(NAME test_fleet_view_e2e SERVER SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fleet_view_e2e.cpp
  LIBS orbanel_shell_test_support)
# The message centre: its rules, the view against a canned server and end to end.
orbanel_add_test(NAME test_message_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_message_rules.cpp
  LIBS orbanel_galaxy_views)
orbanel_add_test(NAME test_messages_view SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_messages_view.cpp
  LIBS orbanel_galaxy_test_support)
orbanel_add_test(NAME test_messages_view_e2e SERVER SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_messages_view_e2e.cpp
  LIBS orbanel_galaxy_test_support)
