# The page's floor (bench/web/bare_web.cpp): a bare SDL program linked with
# the game page's libraries and flags, put into build-web/bench/ with a
# page of its own. Not built by default: the browser benchmark asks for it
# (cmake --build --preset web --target carom_bare_web).
set(CAROM_BARE_SITE ${CMAKE_BINARY_DIR}/bench)
add_executable(carom_bare_web EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/bare_web.cpp)
target_link_libraries(carom_bare_web PRIVATE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
set_target_properties(carom_bare_web PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CAROM_BARE_SITE} OUTPUT_NAME bare SUFFIX .js)
target_link_options(carom_bare_web PRIVATE ${CAROM_PAGE_LINK_OPTIONS})
add_custom_command(TARGET carom_bare_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/bare.html ${CAROM_BARE_SITE}/index.html)
