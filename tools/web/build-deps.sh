#!/usr/bin/env bash
# Builds the game's libraries for WebAssembly from Debian 12's source
# packages with Debian's emscripten, as static libraries, into a cache
# outside the build tree. Prints the prefix on standard output; the build's
# own output goes to a log beside it.
#
#   tools/web/build-deps.sh            # build what is missing, print the prefix
#   tools/web/build-deps.sh --key      # print only the cache key
#
# The cache key comes from the source package versions, emscripten's version,
# this script (which holds every option) and the patches beside it, so a
# change to any of them builds a fresh prefix and an unchanged one is used
# as it is.
# Environment: XDG_CACHE_HOME (default ~/.cache), JOBS (default nproc).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
sources=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype box2d libsodium nlohmann-json3 qrencode)
sources+=(zbar)  # the camera's QR reader, loaded by the page only when it scans (build_qr_reader)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/baucua/web-deps
jobs=${JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs

fail() { echo "baucua: $*" >&2; exit 1; }
command -v emcmake >/dev/null || fail "emscripten is missing; run tools/web/install-deps.sh"

versions() {
  for p in "${sources[@]}"; do
    v=$(apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
    [ -n "$v" ] || fail "no source package $p; run tools/web/install-deps.sh (it adds the deb-src entry)"
    echo "$p $v"
  done
  echo "emscripten $(dpkg-query -W -f='${Version}' emscripten)"
}

key=$( { versions; cat "$0" "$here"/*.patch; } | sha256sum | cut -c1-16)
if [ "${1:-}" = "--key" ]; then echo "$key"; exit 0; fi
prefix=$cache_root/$key
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

mkdir -p "$cache_root"
exec 9>"$cache_root/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

work=$cache_root/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
log=$cache_root/$key.log
: >"$log"
echo "building the web libraries into $prefix (log: $log); the first time takes several minutes" >&2

fetch() {  # package folder-prefix -> prints its source folder
  # A mirror may lack a package's Debian part (packaging and patches);
  # then its upstream tarball, as Debian ships it, is unpacked as it is.
  if ! (cd "$work/src" && apt-get source -qq "$1" >>"$log" 2>&1); then
    local orig
    orig=$(find "$work/src" -maxdepth 1 -name "${1}_*.orig.tar.*" | head -1)
    [ -n "$orig" ] && tar -C "$work/src" -xf "$orig" && echo "  $1: no Debian part on the mirror; built from its .orig tarball" >&2 ||
      fail "apt-get source $1 failed; see $log"
  fi
  find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$2-*" | head -1
}

# Built for size (the first visit downloads all of it), except the SVG
# rasteriser, which draws every picture before the first frame: for speed.
size_flags="-Oz -DNDEBUG"
speed_flags="-O3 -DNDEBUG"

cmake_build() {  # name source-dir options...; FLAGS: the C and C++ flags (default $size_flags)
  local name=$1 src=$2; shift 2
  local b=$work/build-$name flags=${FLAGS:-$size_flags}
  {
    emcmake cmake -S "$src" -B "$b" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_C_FLAGS_MINSIZEREL="$flags" \
      -DCMAKE_CXX_FLAGS_MINSIZEREL="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" &&
      cmake --build "$b" -j "$jobs" && cmake --install "$b"
  } >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >>"$log"; fail "building $name failed; see $log"; }
  cat "$work/$name.log" >>"$log"
  echo "  $name done" >&2
}

# Only the subsystems the game uses: video, events, audio, timers and the
# preferred languages (no joystick, haptic, sensor, power or URL opening),
# and no software
# renderer, YUV textures or run-length-encoded surfaces (the page draws
# with WebGL). No specialised surface blitters either: the game blits no
# surface onto another, it only changes a surface's pixel format (a
# picture to the texture's, the screen to RGB24), which SDL's one general
# blitter does to the same bytes.
build_sdl2() {
  local lean="-DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_A=0 -DSDL_HAVE_BLIT_N=0"
  lean+=" -DSDL_HAVE_BLIT_N_RGB565=0 -DSDL_HAVE_BLIT_AUTO=0"
  FLAGS="$size_flags -DSDL_VIDEO_RENDER_SW=0 -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 $lean" \
  cmake_build sdl2 "$(fetch libsdl2 libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_MISC=OFF
}

# FreeType with the TrueType driver, the smooth rasteriser and the
# auto-hinter only (the game's fonts are TrueType without hinting
# instructions, which FreeType hints with the auto-hinter): no other font
# formats, no bytecode interpreter, variations, Mac resources or embedded
# bitmaps, and no compressed (WOFF) fonts.
trim_freetype() {  # source-dir
  local config=$1/include/freetype/config
  cat >"$config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
  local option
  for option in TT_CONFIG_OPTION_BYTECODE_INTERPRETER TT_CONFIG_OPTION_GX_VAR_SUPPORT FT_CONFIG_OPTION_MAC_FONTS \
      TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_BDF FT_CONFIG_OPTION_SVG FT_CONFIG_OPTION_INCREMENTAL \
      FT_CONFIG_OPTION_USE_ZLIB; do
    grep -q "^#define $option\b" "$config/ftoption.h" || fail "freetype: no $option to turn off in ftoption.h"
    sed -i "s|^#define $option\b|/* off for the web build */ #undef $option|" "$config/ftoption.h"
  done
}

build_freetype() {
  local src
  src=$(fetch freetype freetype)
  trim_freetype "$src"
  cmake_build freetype "$src" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_box2d() {
  cmake_build box2d "$(fetch box2d box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
}

build_json() {
  cmake_build json "$(fetch nlohmann-json3 nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

build_qrencode() {
  cmake_build qrencode "$(fetch qrencode qrencode)" -DWITH_TOOLS=NO -DWITH_TESTS=NO -DWITHOUT_PNG=YES \
    -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON -DCMAKE_DISABLE_FIND_PACKAGE_Iconv=ON
}

build_sodium() {
  local src
  src=$(fetch libsodium libsodium)
  {
    cd "$src" && autoreconf -fi &&
      CFLAGS="$size_flags" emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared \
        --enable-minimal --without-pthreads --disable-ssp --disable-asm &&
      emmake make -j "$jobs" && emmake make install
  } >"$work/sodium.log" 2>&1 || { cat "$work/sodium.log" >>"$log"; fail "building libsodium failed; see $log"; }
  cat "$work/sodium.log" >>"$log"
  echo "  libsodium done" >&2
}

# Every picture of the game at the sizes it is drawn at on phones and
# desktops (and a small and a lopsided one), by nanosvg as it comes and as
# patched, native: the patches are refused unless the pixels are the same.
same_pixels() {  # folder-as-it-comes patched-folder
  local sizes=780x1387,1387x780,333x201,64x64 svg
  svg=("$here"/../../assets/*.svg)
  for side in "$1" "$2"; do
    gcc -O2 -I"$side" -o "$side/same-pixels" "$here/nanosvg-same-pixels.c" -lm >>"$log" 2>&1 ||
      fail "building the nanosvg check failed; see $log"
  done
  for side in "$1" "$2"; do
    "$side/same-pixels" "$sizes" "${svg[@]}" >"$side/pixels" 2>>"$log" || fail "the nanosvg check failed to draw; see $log"
  done
  cmp -s "$1/pixels" "$2/pixels" ||
    fail "the nanosvg patches change pixels (tools/web/nanosvg-*.patch): they must only skip work"
  rm -f "$1/pixels" "$2/pixels"
  echo "  nanosvg patches: same pixels for ${#svg[@]} pictures" >&2
}

build_sdl_libraries() {
  # nanosvg's rasteriser walks every row of the picture for every shape,
  # and blends every pixel between a row's first and last edge: the patches
  # skip the rows above and below the shape's edges, and the pixels of a
  # solid colour's row that it does not cover, both of which it leaves
  # untouched, and write the wholly covered pixels of an opaque colour as
  # that colour without blending. A third stops at once on a curve that is
  # a single point: nanosvg closes a closed path with a line back to its
  # start, which is a point where the path already ends there (every
  # circle, most outlines), and split each such curve 2047 times to add no
  # point, a third of the time the menu's background took. The pixels are
  # the same: same_pixels checks it before the library is built.
  local image patch
  image=$(fetch libsdl2-image libsdl2-image)
  mkdir -p "$work/nanosvg-as-it-comes"
  cp "$image/nanosvg.h" "$image/nanosvgrast.h" "$work/nanosvg-as-it-comes/"
  for patch in nanosvg-empty-rows nanosvg-covered-runs nanosvg-point-curves; do
    patch -s -p1 -d "$image" <"$here/$patch.patch" >>"$log" 2>&1 || fail "patching nanosvg ($patch) failed; see $log"
  done
  same_pixels "$work/nanosvg-as-it-comes" "$image"
  FLAGS=$speed_flags cmake_build sdl2-image "$image" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF &
  image=$!
  cmake_build sdl2-mixer "$(fetch libsdl2-mixer libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF &
  local mixer=$!
  cmake_build sdl2-ttf "$(fetch libsdl2-ttf libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF &
  local ttf=$!
  wait $image && wait $mixer && wait $ttf
}

# The QR reader behind the camera (web/qr/): zbar's image scanner with the
# QR code reader only, no video, no windows, no tools, no language bindings.
# Its configure takes an emscripten host name for Windows (it matches
# "*ems*"), so the host is given as plain wasm32.
build_qr_reader() {
  local src
  src=$(fetch zbar zbar)
  {
    cd "$src" && autoreconf -fi &&
      emconfigure ./configure --host=wasm32-unknown-none --prefix="$prefix" --disable-shared --enable-static \
        --enable-codes=qrcode --disable-video --disable-pthread --disable-doc --disable-nls --without-x \
        --without-xshm --without-xv --without-jpeg --without-imagemagick --without-graphicsmagick \
        --without-npapi --without-gtk --without-gir --without-python --without-qt --without-qt5 \
        --without-java --without-dbus &&
      emmake make -j "$jobs" -C zbar && emmake make -C zbar install-libLTLIBRARIES &&
      emmake make install-includeHEADERS install-zincludeHEADERS install-pkgconfigDATA
  } >"$work/zbar.log" 2>&1 || { cat "$work/zbar.log" >>"$log"; fail "building zbar failed; see $log"; }
  cat "$work/zbar.log" >>"$log"
  echo "  zbar done" >&2
}

# SDL2's configure step is long and runs on one core: the libraries that do
# not need it build beside it.
build_sdl2 &
sdl=$!
build_qr_reader & qr_reader=$!
build_freetype & ft=$!
build_box2d & b2=$!
build_json & js=$!
build_qrencode & qr=$!
build_sodium & na=$!
wait $ft && wait $b2 && wait $js && wait $qr && wait $na && wait $sdl || fail "a web library failed to build; see $log"
build_sdl_libraries || fail "a web library failed to build; see $log"
wait $qr_reader || fail "the QR reader failed to build; see $log"

versions >"$prefix/versions.txt"
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
