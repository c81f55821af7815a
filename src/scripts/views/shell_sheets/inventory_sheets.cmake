# Inventory, boost picker and reward popup; the rankings sheet.
target_sources(orbanel_shell_sheets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/boost_picker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/flip_book.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inventory_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inventory_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inventory_sheets_registration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rankings_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rankings_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reward_popup.cpp
)
