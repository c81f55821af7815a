# Production and energy, menu and planet switcher, account and settings, sound details.
target_sources(orbanel_shell_sheets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/account_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account_sheets_registration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/production_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/production_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/secret_clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sheet_slot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_details_sheet.cpp
)
