# The fleets console: its rules, and the console against a canned server.
orbanel_add_test(NAME test_fleet_console_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fleet_console_rules.cpp
  LIBS orbanel_galaxy_views)
orbanel_add_test(NAME test_fleet_view SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fleet_view.cpp
  LIBS orbanel_shell_test_support)
target_include_directories(test_fleet_view PRIVATE ${CMAKE_SOURCE_DIR}/tests/shell)
