# Readers of the server's shared records: one value struct per record or tight family.
target_sources(orbanel_services PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/records/catalogue_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/records/coords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/records/me_reply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/records/overview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/records/planet_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/records/queue_item.cpp
  ${CMAKE_CURRENT_LIST_DIR}/records/resource_triple.cpp
  ${CMAKE_CURRENT_LIST_DIR}/records/reward_bundle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/records/slot_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/records/timed_event.cpp
  ${CMAKE_CURRENT_LIST_DIR}/records/unit_definition.cpp
)
target_include_directories(orbanel_services PUBLIC ${CMAKE_CURRENT_LIST_DIR}/records)
