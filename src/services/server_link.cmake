# The server link (Api) and the client state (GameState).
add_library(orbanel_services STATIC
  api.cpp
  api_endpoints.cpp
  api_stream.cpp
  game_state.cpp
  game_state_events.cpp
  game_state_queries.cpp
  page_origin.cpp
  services.cpp
)
target_include_directories(orbanel_services PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(orbanel_services PRIVATE ORBANEL_DEFAULT_HOST="${ORBANEL_DEFAULT_HOST}")
target_link_libraries(orbanel_services PUBLIC
  orbanel_engine orbanel_ui Qt6::Network Qt6::WebSockets QCoro6::Network QCoro6::WebSockets)
