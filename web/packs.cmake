# Sorts the assets into the web's two packs: OUT/core (what every screen
# needs) and OUT/4x (the pictures for canvases of more than 2.5 pixels a
# scene pixel). The art sources stay out of both.
file(REMOVE_RECURSE ${OUT}/core ${OUT}/4x)
file(MAKE_DIRECTORY ${OUT}/core ${OUT}/4x)
file(COPY ${SRC}/ DESTINATION ${OUT}/core PATTERN art EXCLUDE PATTERN 4x EXCLUDE)
file(COPY ${SRC}/sprites/png/4x/ DESTINATION ${OUT}/4x)
file(TOUCH ${OUT}/stamp)
