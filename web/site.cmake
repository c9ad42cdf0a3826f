# Copies the page, its manifest and icons into SITE and writes the service
# worker from its template, with the list of the site's files and a version
# that changes with any of them.
file(COPY ${WEB}/manifest.webmanifest ${WEB}/icons DESTINATION ${SITE})
set(sizes "")
foreach(f carom.wasm carom.data carom-4x.data)
  file(SIZE ${SITE}/${f} n)
  list(APPEND sizes "\"${f}\": ${n}")
endforeach()
list(JOIN sizes ", " CAROM_SIZES)
set(CAROM_SIZES "{${CAROM_SIZES}}")
configure_file(${WEB}/index.html ${SITE}/index.html @ONLY)
set(files index.html manifest.webmanifest icons/icon-192.png icons/icon-512.png
  carom.js carom.wasm carom.data carom-4x.js carom-4x.data)
set(hashes "")
foreach(f IN LISTS files)
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes ${h})
endforeach()
file(READ ${WEB}/sw.js template)
string(SHA256 version "${hashes}${template}")
string(SUBSTRING ${version} 0 16 CAROM_VERSION)
# The small files are fetched when the service worker installs; the large
# ones it keeps when the page fetches them (the 4x pictures only where needed).
list(REMOVE_ITEM files carom.wasm carom.data carom-4x.data)
list(TRANSFORM files PREPEND "./")
list(TRANSFORM files PREPEND "\"")
list(TRANSFORM files APPEND "\"")
list(JOIN files ", " CAROM_FILES)
set(CAROM_FILES "[\"./\", ${CAROM_FILES}]")
string(CONFIGURE "${template}" sw @ONLY)
file(WRITE ${SITE}/sw.js "${sw}")
