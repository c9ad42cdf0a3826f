# Sorts the assets into the web's packs: OUT/core (the tables, scenes and
# texts, and what the logo and the menu draw: all the game needs to show its
# first screens), OUT/rest (the sounds, the fonts and the other screens'
# pictures, fetched after the first frame), OUT/2x and OUT/4x (the pictures
# for canvases of more than 1.25 and 2.5 pixels a scene pixel). The art
# sources stay out of all of them.
# With -DTABLES=1, OUT/tables instead: the tables and scenes alone (no
# pictures, sounds or fonts), all the solver reads.
cmake_policy(SET CMP0057 NEW)
if(TABLES)
  file(REMOVE_RECURSE ${OUT}/tables)
  file(MAKE_DIRECTORY ${OUT}/tables)
  file(COPY ${SRC}/ DESTINATION ${OUT}/tables FILES_MATCHING PATTERN "*.json" PATTERN "*.cfg" PATTERN art EXCLUDE)
  file(TOUCH ${OUT}/stamp)
  return()
endif()
# The pictures of the logo and the menu (the menu's boards, with their texts,
# wait for the rest).
set(FIRST_PICTURES
  sprites/png/1x/spr_logo.png sprites/png/1x/spr_logoflash.png sprites/png/1x/spr_menuTitle.png
  sprites/png/1x/spr_playButton.png sprites/png/1x/spr_settings.png sprites/png/1x/spr_creditButton.png
  sprites/png/1x/spr_instructButton.png sprites/png/1x/spr_menuball.png sprites/png/1x/spr_platform.png
  backdrops/bg_menu.png)
file(REMOVE_RECURSE ${OUT}/core ${OUT}/rest ${OUT}/2x ${OUT}/4x)
file(MAKE_DIRECTORY ${OUT}/core ${OUT}/rest ${OUT}/2x ${OUT}/4x)
file(COPY ${SRC}/ DESTINATION ${OUT}/rest PATTERN art EXCLUDE PATTERN 2x EXCLUDE PATTERN 4x EXCLUDE)
file(GLOB_RECURSE all RELATIVE ${OUT}/rest ${OUT}/rest/*)
foreach(f IN LISTS all)
  if(f MATCHES "\\.(json|cfg)$" OR f MATCHES "^icons/" OR f IN_LIST FIRST_PICTURES)
    get_filename_component(dir ${f} DIRECTORY)
    file(MAKE_DIRECTORY ${OUT}/core/${dir})
    file(RENAME ${OUT}/rest/${f} ${OUT}/core/${f})
  endif()
endforeach()
foreach(f IN LISTS FIRST_PICTURES)
  if(NOT EXISTS ${OUT}/core/${f})
    message(FATAL_ERROR "web/packs.cmake: the first pack's ${f} is not among the assets")
  endif()
endforeach()
file(COPY ${SRC}/sprites/png/2x/ DESTINATION ${OUT}/2x)
file(COPY ${SRC}/sprites/png/4x/ DESTINATION ${OUT}/4x)
file(TOUCH ${OUT}/stamp)
