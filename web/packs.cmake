# Sorts the assets into the web's packs: OUT/core (what every screen needs),
# OUT/2x and OUT/4x (the pictures for canvases of more than 1.25 and 2.5
# pixels a scene pixel). The art sources stay out of all of them.
# With -DTABLES=1, OUT/tables instead: the tables and scenes alone (no
# pictures, sounds or fonts), all the solver reads.
if(TABLES)
  file(REMOVE_RECURSE ${OUT}/tables)
  file(MAKE_DIRECTORY ${OUT}/tables)
  file(COPY ${SRC}/ DESTINATION ${OUT}/tables FILES_MATCHING PATTERN "*.json" PATTERN "*.cfg" PATTERN art EXCLUDE)
  file(TOUCH ${OUT}/stamp)
  return()
endif()
file(REMOVE_RECURSE ${OUT}/core ${OUT}/2x ${OUT}/4x)
file(MAKE_DIRECTORY ${OUT}/core ${OUT}/2x ${OUT}/4x)
file(COPY ${SRC}/ DESTINATION ${OUT}/core PATTERN art EXCLUDE PATTERN 2x EXCLUDE PATTERN 4x EXCLUDE)
file(COPY ${SRC}/sprites/png/2x/ DESTINATION ${OUT}/2x)
file(COPY ${SRC}/sprites/png/4x/ DESTINATION ${OUT}/4x)
file(TOUCH ${OUT}/stamp)
