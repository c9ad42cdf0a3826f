# The game in the browser: the SDL front end the window shares (src/frontend)
# driven by the browser's animation frames (src/app/web_main.cpp), its assets
# packed beside it, and a page of its own. The compiler's output lands in
# build-web/out/; web/site.mjs puts the site together in build-web/site/,
# which any static file server can serve.
set(CAROM_SITE ${CMAKE_BINARY_DIR}/site)
set(CAROM_OUT ${CMAKE_BINARY_DIR}/out)
set(CAROM_WEB ${CMAKE_CURRENT_SOURCE_DIR}/web)
find_program(CAROM_NODE NAMES node nodejs REQUIRED)
# The scripts the page runs before its first frame are minified
# (web/minify.mjs, with Debian's node-terser).
set(CAROM_MINIFY ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${CAROM_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/minify.mjs)

# The assets in four packs: what the first screens need, the rest (fetched
# after the first frame), and the 2x and 4x pictures, which the page fetches
# only for canvases that show them.
file(GLOB_RECURSE CAROM_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/*)
set(CAROM_PACKS ${CMAKE_BINARY_DIR}/packs)
add_custom_command(
  OUTPUT ${CAROM_PACKS}/stamp
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_CURRENT_SOURCE_DIR}/assets -DOUT=${CAROM_PACKS} -P ${CAROM_WEB}/packs.cmake
  DEPENDS ${CAROM_ASSET_FILES} ${CAROM_WEB}/packs.cmake
  COMMENT "Sorting the assets into the web packs")
foreach(density 2x 4x)
  add_custom_command(
    OUTPUT ${CAROM_OUT}/carom-${density}.data ${CAROM_OUT}/carom-${density}.js
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CAROM_OUT}
    COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${CAROM_OUT}/carom-${density}.data
            --preload ${CAROM_PACKS}/${density}@/assets/sprites/png/${density} --js-output=${CAROM_OUT}/carom-${density}.js
    DEPENDS ${CAROM_PACKS}/stamp
    WORKING_DIRECTORY ${CAROM_PACKS}
    COMMENT "Packing the ${density} pictures")
endforeach()
# The core pack has a script of its own too, so that the page can fetch it
# beside the game's code rather than inside it.
add_custom_command(
  OUTPUT ${CAROM_OUT}/carom.data ${CAROM_OUT}/carom-data.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CAROM_OUT}
  COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${CAROM_OUT}/carom.data
          --preload ${CAROM_PACKS}/core@/assets --js-output=${CAROM_OUT}/carom-data.js
  COMMAND ${CAROM_MINIFY} ${CAROM_OUT}/carom-data.js
  DEPENDS ${CAROM_PACKS}/stamp ${CAROM_WEB}/minify.mjs
  WORKING_DIRECTORY ${CAROM_PACKS}
  COMMENT "Packing the assets")
add_custom_command(
  OUTPUT ${CAROM_OUT}/carom-rest.data ${CAROM_OUT}/carom-rest.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CAROM_OUT}
  COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${CAROM_OUT}/carom-rest.data
          --preload ${CAROM_PACKS}/rest@/assets --js-output=${CAROM_OUT}/carom-rest.js
  DEPENDS ${CAROM_PACKS}/stamp
  WORKING_DIRECTORY ${CAROM_PACKS}
  COMMENT "Packing the assets that come after the first frame")
add_custom_target(carom_packs DEPENDS ${CAROM_PACKS}/stamp ${CAROM_OUT}/carom.data ${CAROM_OUT}/carom-rest.data
  ${CAROM_OUT}/carom-2x.data ${CAROM_OUT}/carom-4x.data)

# Code that no frame of play runs (the start-up's command line, data and
# saves, the editor, the runner's dump and replays, the hints' requests) is
# optimised for size: the page downloads and compiles less before its first
# frame. What a frame runs stays at the preset's -O2 (all of it at -Os made
# the sliding map's frames slower with the processor throttled), and so does
# the solver's search, which the editor's Prove runs in its workers.
set(CAROM_WEB_COLD_SOURCES ${CAROM_EDITOR_SOURCES} ${CAROM_RUNNER_SOURCES}
  src/game/cli.cpp src/game/data.cpp src/game/hints.cpp src/game/replays.cpp src/game/headless_game.cpp
  src/runtime/json_file.cpp src/runtime/ini.cpp src/runtime/assets.cpp
  src/app/web_proof.cpp)
set_source_files_properties(${CAROM_WEB_COLD_SOURCES} PROPERTIES COMPILE_OPTIONS -Os)

add_executable(carom src/app/web_main.cpp src/app/web_proof.cpp src/app/web_sound.cpp)
target_link_libraries(carom PRIVATE carom_frontend)
add_dependencies(carom carom_packs)
set_target_properties(carom PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CAROM_OUT} SUFFIX .js
  LINK_DEPENDS "${CAROM_PACKS}/stamp;${CAROM_WEB}/library-funcs.txt;${CAROM_WEB}/sound.js;${CAROM_WEB}/minify.mjs")
# How C++ exceptions are thrown, as every object of the web build was
# compiled (CMAKE_CXX_FLAGS of the `web` preset): WebAssembly's own
# exceptions, where a call that may throw costs nothing until it throws;
# emscripten's older way goes through JavaScript for every such call, a
# larger and slower code.
if(CMAKE_CXX_FLAGS MATCHES "-fwasm-exceptions")
  set(CAROM_WEB_EXCEPTIONS -fwasm-exceptions)
else()
  set(CAROM_WEB_EXCEPTIONS -fexceptions)
endif()
# What every program of the page is linked with (the game, and the bare
# program that is its floor in bench/web/).
set(CAROM_PAGE_LINK_OPTIONS
  ${CAROM_WEB_EXCEPTIONS}
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0)
target_link_options(carom PRIVATE
  ${CAROM_PAGE_LINK_OPTIONS}
  "-sEXPORTED_FUNCTIONS=[_main,_carom_back,_carom_saves_kept,_carom_link_handed,_carom_dropped,_carom_pack_arrived]"
  "-sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency,ccall]"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CAROM_WEB}/library-funcs.txt"
  -sFORCE_FILESYSTEM=1
  # The page's sound through Web Audio (src/app/web_sound.h).
  "SHELL:--pre-js ${CAROM_WEB}/sound.js")
add_custom_command(TARGET carom POST_BUILD COMMAND ${CAROM_MINIFY} ${CAROM_OUT}/carom.js
  COMMENT "Minifying the game's script")

# The site: the page, its manifest, icons, the save store and the service
# worker, with the large files named by their content.
set(CAROM_SITE_SOURCES ${CAROM_WEB}/site.mjs ${CAROM_WEB}/index.html ${CAROM_WEB}/sw.js ${CAROM_WEB}/saves.mjs
  ${CAROM_WEB}/prove.mjs ${CAROM_WEB}/code-worker.js
  ${CAROM_WEB}/manifest.webmanifest ${CAROM_WEB}/icons/icon-192.png ${CAROM_WEB}/icons/icon-512.png)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
  COMMAND ${CAROM_NODE} ${CAROM_WEB}/site.mjs ${CAROM_WEB} ${CAROM_OUT} ${CAROM_SITE}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
  DEPENDS carom carom-prove ${CAROM_OUT}/carom.data ${CAROM_OUT}/carom-data.js ${CAROM_OUT}/carom-rest.data
          ${CAROM_OUT}/carom-rest.js ${CAROM_OUT}/carom-2x.data
          ${CAROM_OUT}/carom-2x.js ${CAROM_OUT}/carom-4x.data ${CAROM_OUT}/carom-4x.js ${CAROM_SITE_SOURCES}
  COMMENT "Putting the site together")
add_custom_target(carom_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)

include(${CMAKE_CURRENT_SOURCE_DIR}/bench/web/bare.cmake)

# The headless runner for node, on the machine's own files: the test command
# plays every shipped shot's replay with it and with the Linux build, and
# both must end alike (tools/web/test.sh). The wasm is compiled at once, as
# node's own fetch cannot read a file path.
add_executable(carom-node src/app/main.cpp)
target_link_libraries(carom-node PRIVATE carom_runner)
set_target_properties(carom-node PROPERTIES SUFFIX .js)
target_link_options(carom-node PRIVATE ${CAROM_WEB_EXCEPTIONS} -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sNODERAWFS=1
  -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)

# The editor's Prove in the page's workers (src/app/prove_worker.cpp, driven
# by web/prove.mjs): the solver alone on the game's tables and scenes, built
# into it, without SDL. Fully optimised, as the proof is all simulation; the
# page loads it only when a level is proven.
set(CAROM_PROVE_DATA ${CMAKE_BINARY_DIR}/prove-data)
add_custom_command(
  OUTPUT ${CAROM_PROVE_DATA}/stamp
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_CURRENT_SOURCE_DIR}/assets -DOUT=${CAROM_PROVE_DATA} -DTABLES=1
          -P ${CAROM_WEB}/packs.cmake
  DEPENDS ${CAROM_ASSET_FILES} ${CAROM_WEB}/packs.cmake
  COMMENT "Sorting the tables and scenes the solver reads")
add_custom_target(carom_prove_data DEPENDS ${CAROM_PROVE_DATA}/stamp)
add_executable(carom-prove src/app/prove_worker.cpp)
target_link_libraries(carom-prove PRIVATE carom_game)
target_compile_options(carom-prove PRIVATE -O3)
add_dependencies(carom-prove carom_prove_data)
set_target_properties(carom-prove PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CAROM_OUT} SUFFIX .js
  LINK_DEPENDS "${CAROM_PROVE_DATA}/stamp;${CAROM_WEB}/prove-worker.js")
target_link_options(carom-prove PRIVATE
  -O3
  ${CAROM_WEB_EXCEPTIONS}
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=worker
  -sEXIT_RUNTIME=0
  -sINVOKE_RUN=0
  "-sEXPORTED_FUNCTIONS=[_carom_prove_plan,_carom_prove_part,_carom_prove_merge]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall]"
  "SHELL:--pre-js ${CAROM_WEB}/prove-worker.js"
  "SHELL:--embed-file ${CAROM_PROVE_DATA}/tables@/assets")
