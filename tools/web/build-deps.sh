#!/usr/bin/env bash
# Builds the libraries of the browser version (SDL2, SDL2_image, SDL2_mixer,
# SDL2_ttf, FreeType) with emscripten from the Debian source packages of the
# machine's own suite, as static libraries, into a prefix in the cache folder:
#
#   ${XDG_CACHE_HOME:-$HOME/.cache}/carom/web-deps/<key>/prefix
#
# The key names the source versions, the compiler's version and this
# recipe, so a new version of any of them builds afresh and an unchanged one
# is reused. Prints the prefix on its last line. Needs emcc, apt-get and
# dpkg-source (the caller installs them).
set -euo pipefail

cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/carom/web-deps"
jobs="${CAROM_JOBS:-$(nproc)}"

say() { echo "web-deps: $*" >&2; }

# Source package and version of each library, as the machine's own package
# lists give them for the -dev packages.
binaries=(libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfreetype-dev)
declare -A version
sources=()
for bin in "${binaries[@]}"; do
  info="$(apt-cache show --no-all-versions "$bin" 2>/dev/null || true)"
  v="$(sed -n 's/^Version: //p' <<<"$info" | sed -n 1p)"
  src="$(sed -n 's/^Source: //p' <<<"$info" | sed -n 1p)"
  [ -n "$v" ] || { say "apt knows no package $bin (run apt-get update)"; exit 1; }
  [ -n "$src" ] || src="$bin"
  if [[ "$src" =~ ^([^ ]+)\ \((.+)\)$ ]]; then
    src="${BASH_REMATCH[1]}"
    v="${BASH_REMATCH[2]}"
  fi
  v="${v%%+b[0-9]*}"  # a rebuild of the binary only: same source
  version[$src]="$v"
  sources+=("$src")
done

# The whole output is read: a reader that stops at the first line would leave
# emcc writing into a closed pipe, and under pipefail that fails the build.
emcc_version="$(emcc --version | sed -n 1p)"
recipe="$(sha256sum "$0" | cut -c1-12)"
key_text="$(for s in "${sources[@]}"; do echo "$s=${version[$s]}"; done; echo "$emcc_version"; echo "$recipe")"
key="$(sha256sum <<<"$key_text" | cut -c1-16)"
dir="$cache_root/$key"
prefix="$dir/prefix"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# One build of a key at a time; a second caller waits and then reuses it.
mkdir -p "$cache_root"
exec 9>"$cache_root/$key.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

say "building into $dir"
say "$(tr '\n' ' ' <<<"$key_text")"
rm -rf "$dir"
mkdir -p "$dir"
work="$dir/work"
mkdir -p "$work" "$prefix"
echo "$key_text" >"$dir/key.txt"

# A private apt configuration that knows the deb-src form of the machine's
# own sources, so that the system's configuration stays as it is.
apt="$work/apt"
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
: >"$apt/sources.list"
shopt -s nullglob
for f in /etc/apt/sources.list.d/*.sources; do
  sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >>"$apt/sources.list"
done
shopt -u nullglob
apt_opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
  -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=$(id -un)")
say "fetching the source packages"
apt-get "${apt_opts[@]}" update -qq >&2
mkdir -p "$work/src"
(
  cd "$work/src"
  for s in "${sources[@]}"; do
    apt-get "${apt_opts[@]}" source -qq --download-only "$s=${version[$s]}" >&2
  done
  # apt checked the files against the archive's signed index; dpkg-source checks them against the .dsc.
  for dsc in *.dsc; do dpkg-source -x "$dsc" >&2; done
)
srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | sed -n 1p; }

export NODE_PATH=/usr/share/nodejs
cflags="-O2"
common=(-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags")

build() {  # name source-dir cmake-options...
  local name="$1" src="$2"
  shift 2
  say "building $name"
  emcmake cmake -S "$src" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; exit 1; }
  { cmake --build "$work/build-$name" -j "$jobs" && cmake --install "$work/build-$name"; } >>"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; exit 1; }
}

# FreeType: TrueType fonts only, no HarfBuzz, PNG, bzip2 or Brotli.
build freetype "$(srcdir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON

# SDL2: video, events, audio and timers on the browser; no threads.
build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL2_DISABLE_SDL2MAIN=ON

# PNG through the built-in decoder, nothing else.
build sdl2-image "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

# Ogg Vorbis through the built-in decoder, and WAVE.
build sdl2-mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=ON -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_OGG=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_CMD=OFF

# Fonts through the FreeType above, without HarfBuzz.
build sdl2-ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"

# nlohmann_json is headers only: a copy in the prefix, so that no host
# header folder comes before emscripten's own.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

rm -rf "$work"
touch "$prefix/.complete"
say "done"
echo "$prefix"
