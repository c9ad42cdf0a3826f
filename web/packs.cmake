# Sorts the assets into the web's two packs: OUT/core (what every screen
# needs) and OUT/4x (the pictures for canvases of more than 2.5 pixels a
# scene pixel). The art sources stay out of both.
# With -DTABLES=1, OUT/tables instead: the tables and scenes alone (no
# pictures, sounds or fonts), all the solver reads.
if(TABLES)
  file(REMOVE_RECURSE ${OUT}/tables)
  file(MAKE_DIRECTORY ${OUT}/tables)
  file(COPY ${SRC}/ DESTINATION ${OUT}/tables FILES_MATCHING PATTERN "*.json" PATTERN "*.cfg" PATTERN art EXCLUDE)
  file(TOUCH ${OUT}/stamp)
  return()
endif()
file(REMOVE_RECURSE ${OUT}/core ${OUT}/4x)
file(MAKE_DIRECTORY ${OUT}/core ${OUT}/4x)
file(COPY ${SRC}/ DESTINATION ${OUT}/core PATTERN art EXCLUDE PATTERN 4x EXCLUDE)
file(COPY ${SRC}/sprites/png/4x/ DESTINATION ${OUT}/4x)
file(TOUCH ${OUT}/stamp)
