#!/usr/bin/env bash
# Builds the libraries the Windows build of carom links against (SDL2,
# SDL2_image, SDL2_mixer, SDL2_ttf with FreeType) from Debian's source
# packages with the mingw-w64 cross compiler, and prints the folder they are
# installed in.
#
# The folder is named after the versions of the sources and of the compiler,
# under ${XDG_CACHE_HOME:-$HOME/.cache}/carom/windows-deps, and is built only
# once: later runs find it and print it at once. A build that stops half-way
# leaves nothing that a later run would take for finished.
#
#   tools/windows/deps.sh           build when needed; print the folder
#   tools/windows/deps.sh --check   print the folder if it is built, else fail
#
# Only the codecs the game plays are built: PNG (stb_image; saving through
# miniz) and Ogg Vorbis (stb_vorbis). The sources come through a private apt
# configuration with deb-src lines for this machine's own suites, so the
# machine's apt setup is left as it is.
set -euo pipefail

host=x86_64-w64-mingw32
here="$(cd "$(dirname "$0")" && pwd)"
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/carom/windows-deps"
# Raise when the way the libraries are built changes.
recipe=2

say() { echo "carom deps: $*" >&2; }

# The source package (name=version) that built a binary package: the
# installed one's, so that the Windows build has the libraries the Linux build
# has, else the one apt would install (no network needed for either).
source_version() {
  local pkg="$1" src ver
  if [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" = 'install ok installed' ]; then
    dpkg-query -W -f='${source:Package}=${source:Version}\n' "$pkg"
    return
  fi
  src="$(apt-cache show --no-all-versions "$pkg" 2>/dev/null | sed -n 's/^Source: //p' | sed -n 1p)"
  ver="$(apt-cache show --no-all-versions "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sed -n 1p)"
  [ -n "$ver" ] || return 1
  if [[ "$src" == *"("*")"* ]]; then  # "Source: name (version)" after a binary-only upload
    ver="${src#*(}"
    ver="${ver%)*}"
  fi
  src="${src%% *}"
  echo "${src:-$pkg}=${ver%+b[0-9]*}"
}

# Binary packages whose sources are built, in build order.
binaries=(libfreetype-dev libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev)

sources=()
for b in "${binaries[@]}"; do
  s="$(source_version "$b")" || { say "apt knows no package $b (run apt-get update)"; exit 1; }
  sources+=("$s")
done
compiler="$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix 2>/dev/null || true)"
runtime="$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev 2>/dev/null || true)"
json="$(dpkg-query -W -f='${Version}' nlohmann-json3-dev 2>/dev/null || true)"
if [ -z "$compiler" ] || [ -z "$runtime" ] || [ -z "$json" ]; then
  say "needs gcc-mingw-w64-x86-64-posix, g++-mingw-w64-x86-64-posix and nlohmann-json3-dev installed"
  exit 1
fi
description="recipe $recipe; ${sources[*]}; gcc-mingw-w64 $compiler; mingw-w64 $runtime; nlohmann-json3 $json"
key="$(printf '%s' "$description" | sha256sum | cut -c1-16)"
prefix="$cache_root/$key"

if [ -f "$prefix/versions.txt" ]; then
  echo "$prefix"
  exit 0
fi
if [ "${1:-}" = "--check" ]; then
  say "not built yet: $description"
  exit 1
fi

# One build of a key at a time, so that two clones or a test and a build
# sharing the cache never remove each other's work; a second caller waits
# and then takes the finished folder.
mkdir -p "$cache_root"
exec 9>"$cache_root/.build-$key.lock"
flock 9
if [ -f "$prefix/versions.txt" ]; then
  echo "$prefix"
  exit 0
fi

say "building $description"
say "into $prefix (once; later builds reuse it)"
started=$(date +%s)
# What a stopped build left: no other build of this key runs while we hold the lock.
find "$cache_root" -maxdepth 1 -mindepth 1 -type d -name ".build-$key.*" -exec rm -rf {} +
work="$(mktemp -d "$cache_root/.build-$key.XXXXXX")"
trap 'say "failed; the logs are in $work"' ERR
stage="$work/prefix"

# A private apt configuration that knows only the sources of this machine's suites.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' | sort -u |
  sed 's/^/deb-src /' >"$apt_dir/sources.list"
[ -s "$apt_dir/sources.list" ] || { say "apt has no package sources configured"; exit 1; }
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=$(id -un)")
apt-get "${apt_opts[@]}" -qq update
mkdir -p "$work/src"
(cd "$work/src" && apt-get "${apt_opts[@]}" -qq source --only-source "${sources[@]}" >/dev/null)

src_dir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | sed -n 1p; }

jobs="$(nproc)"
[ "$jobs" -gt 6 ] && jobs=6
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

build() {  # build NAME SOURCE_DIR CMAKE_OPTIONS...
  local name="$1" dir="$2"
  shift 2
  say "$name"
  cmake -S "$dir" -B "$work/build/$name" "${generator[@]}" -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" -DCAROM_WINDOWS_DEPS="$stage" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_PREFIX_PATH="$stage" \
    "$@" >"$work/build-$name.log" 2>&1 || { tail -30 "$work/build-$name.log" >&2; say "$name failed; the logs are in $work"; exit 1; }
  cmake --build "$work/build/$name" -j "$jobs" >>"$work/build-$name.log" 2>&1 &&
    cmake --install "$work/build/$name" --strip >>"$work/build-$name.log" 2>&1 ||
    { tail -30 "$work/build-$name.log" >&2; say "$name failed; the logs are in $work"; exit 1; }
}

# FreeType as a static library inside SDL2_ttf.dll, without the optional
# compressed-font and colour-glyph helpers.
build freetype "$(src_dir freetype)" -DBUILD_SHARED_LIBS=OFF \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2 "$(src_dir libsdl2)" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
build sdl2_image "$(src_dir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_JPG_SAVE=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF
# The library's package file asks its users for libpng even when stb_image
# reads the PNGs; a DLL's users need no image library.
sed -i '/find_dependency(PNG)/d' "$stage/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
build sdl2_mixer "$(src_dir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=OFF
build sdl2_ttf "$(src_dir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

# The licence of each library that goes into the DLLs, from its own source:
# licenses/NAME/FILE, which the zip ships. stb_image and stb_vorbis are
# compiled into SDL2_image and SDL2_mixer; their terms head their sources.
licence() {  # licence NAME SOURCE_DIR FILE...
  local name="$1" dir="$2" f
  shift 2
  mkdir -p "$stage/licenses/$name"
  for f; do
    [ -f "$dir/$f" ] || { say "$name has no $f"; exit 1; }
    cp "$dir/$f" "$stage/licenses/$name/$(basename "$f")"
  done
}
licence SDL2 "$(src_dir libsdl2)" LICENSE.txt
licence SDL2_image "$(src_dir libsdl2-image)" LICENSE.txt
licence SDL2_mixer "$(src_dir libsdl2-mixer)" LICENSE.txt
licence SDL2_ttf "$(src_dir libsdl2-ttf)" LICENSE.txt
licence FreeType "$(src_dir freetype)" LICENSE.TXT docs/FTL.TXT docs/GPLv2.TXT
stb_terms() {  # the licence block at the end of an stb header
  sed -n '/^This software is available under 2 licenses/,/^\*\/$/p' "$1"
}
mkdir -p "$stage/licenses/stb"
stb_terms "$(find "$(src_dir libsdl2-image)" -name stb_image.h | sed -n 1p)" >"$stage/licenses/stb/LICENSE.txt"
[ -s "$stage/licenses/stb/LICENSE.txt" ] || { say "no licence found in stb_image.h"; exit 1; }

# The JSON library is headers only: the machine's own copy serves.
mkdir -p "$stage/include" "$stage/share/cmake"
cp -r /usr/include/nlohmann "$stage/include/"
cp -r /usr/share/cmake/nlohmann_json "$stage/share/cmake/"

echo "$description" >"$stage/versions.txt"
rm -rf "$prefix"
mv "$stage" "$prefix"
rm -rf "$work"
say "built in $(($(date +%s) - started)) s"
echo "$prefix"
