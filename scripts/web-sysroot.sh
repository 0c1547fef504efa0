# The web build's sysroot: SDL2, SDL2_ttf, SDL2_image, freetype, libpng, zlib and sqlite3 built with emscripten
# from Debian's source packages, fetched through a private source list so nothing system-wide changes.
# Sourced by scripts/build-web; `ensure_web_sysroot CACHE` leaves $web_sysroot (CACHE/recipe-N/sysroot) ready,
# rebuilt only when the source packages' versions change; a new recipe builds beside the old ones, so trees of
# different recipes can share one cache. Built for size (-Os) with only what the app reads: TrueType fonts and
# PNG pictures.

web_source_packages=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image sqlite3)
web_sysroot_recipe=3

# apt-get on the private lists in CACHE/apt, made from the system's own Debian sources with deb-src lines.
web_apt() {
  apt-get -o Dir::Etc="$web_apt_dir/etc" -o Dir::State::Lists="$web_apt_dir/lists" -o Dir::Cache="$web_apt_dir/cache" \
    -o Dir::Etc::Trusted=/etc/apt/trusted.gpg -o Dir::Etc::TrustedParts=/etc/apt/trusted.gpg.d \
    -o Debug::NoDropPrivs=true -o APT::Sandbox::User=root "$@"
}

web_apt_prepare() {
  mkdir -p "$web_apt_dir"/{lists/partial,cache/archives/partial,etc/sources.list.d,etc/preferences.d}
  : > "$web_apt_dir/etc/sources.list"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    grep -q 'debian' "$f" || continue
    sed 's/^Types: deb$/Types: deb-src/' "$f" > "$web_apt_dir/etc/sources.list.d/$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$web_apt_dir/etc/sources.list"
  fi
  web_apt update -qq
}

# "PACKAGE VERSION" lines of the source packages the archive offers now, plus the recipe number.
web_wanted_versions() {
  local p
  echo "recipe $web_sysroot_recipe"
  for p in "${web_source_packages[@]}"; do
    echo "$p $(web_apt source --print-uris -qq "$p" 2>/dev/null | sed -n "s/.* ${p}_\(.*\)\.dsc .*/\1/p" | head -1)"
  done
}

web_fetch_sources() {
  rm -rf "$web_src_dir" && mkdir -p "$web_src_dir"
  (cd "$web_src_dir" && web_apt source -qq "${web_source_packages[@]}" >/dev/null)
}

web_source_of() { find "$web_src_dir" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

web_cmake_lib() {  # SOURCE_DIR BUILD_NAME CMAKE_ARGS...
  local src=$1 name=$2
  shift 2
  emcmake cmake -S "$src" -B "$web_work_dir/$name" -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$web_sysroot" -DCMAKE_PREFIX_PATH="$web_sysroot" -DCMAKE_FIND_ROOT_PATH="$web_sysroot" \
    -DCMAKE_INSTALL_LIBDIR=lib "$@" >"$web_work_dir/$name.log" 2>&1
  cmake --build "$web_work_dir/$name" -j"$web_jobs" >>"$web_work_dir/$name.log" 2>&1
  cmake --install "$web_work_dir/$name" >>"$web_work_dir/$name.log" 2>&1
}

web_build_zlib() {  # zlib's CMake fails on Debian's tarball; its configure works
  local src
  src=$(web_source_of zlib)
  (cd "$src" && CHOST=wasm32 CFLAGS=-Os emconfigure ./configure --static --prefix="$web_sysroot" && emmake make -j"$web_jobs" install) \
    >"$web_work_dir/zlib.log" 2>&1
}

web_build_sqlite() {  # Debian's source has no amalgamation: make it on the host, compile it with emcc
  local src
  src=$(web_source_of sqlite3)
  (cd "$src" && ./configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null) >"$web_work_dir/sqlite.log" 2>&1
  (cd "$src" && emcc -Os -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL \
    && emar rcs "$web_sysroot/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$web_sysroot/include/") \
    >>"$web_work_dir/sqlite.log" 2>&1
}

web_build_all() {
  mkdir -p "$web_sysroot"/{include,lib} "$web_work_dir"
  local step
  for step in zlib libpng freetype sdl2 sdl2_ttf sdl2_image sqlite; do
    echo "build-web: sysroot: $step"
    if ! "web_build_$step"; then
      echo "build-web: building $step failed; its log:" >&2
      tail -40 "$web_work_dir"/"$step"*.log >&2
      return 1
    fi
  done
}

web_build_libpng() {
  web_cmake_lib "$(web_source_of libpng1.6)" libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_INCLUDE_DIR="$web_sysroot/include" -DZLIB_LIBRARY="$web_sysroot/lib/libz.a" \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW
}

web_build_freetype() {
  # Only the modules a TrueType font needs are registered, so the linker leaves the other formats' drivers out.
  local src
  src=$(web_source_of freetype)
  cat > "$src/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
MODULES
  # With the sysroot's zlib: freetype's own copy would clash with it at the link.
  web_cmake_lib "$src" freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$web_sysroot/include" \
    -DZLIB_LIBRARY="$web_sysroot/lib/libz.a"
}

web_build_sdl2() {
  web_cmake_lib "$(web_source_of libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}

web_build_sdl2_ttf() {
  web_cmake_lib "$(web_source_of libsdl2-ttf)" sdl2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DFREETYPE_INCLUDE_DIRS="$web_sysroot/include/freetype2" \
    -DFREETYPE_LIBRARY="$web_sysroot/lib/libfreetype.a"
}

web_build_sdl2_image() {
  web_cmake_lib "$(web_source_of libsdl2-image)" sdl2_image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DPNG_PNG_INCLUDE_DIR="$web_sysroot/include" -DPNG_LIBRARY="$web_sysroot/lib/libpng16.a" \
    -DZLIB_INCLUDE_DIR="$web_sysroot/include" -DZLIB_LIBRARY="$web_sysroot/lib/libz.a"
}

ensure_web_sysroot() {  # CACHE
  local cache=$1
  local recipe=$cache/recipe-$web_sysroot_recipe
  web_apt_dir=$cache/apt web_src_dir=$recipe/src web_work_dir=$recipe/work web_sysroot=$recipe/sysroot
  web_jobs=${WEB_JOBS:-$(nproc)}
  mkdir -p "$recipe"
  local wanted
  if ! web_apt_prepare; then
    if [ -f "$web_sysroot/versions.txt" ]; then
      echo "build-web: the source lists cannot be read; using the cached sysroot" >&2
      return 0
    fi
    echo "build-web: cannot read Debian's source lists" >&2
    return 1
  fi
  wanted=$(web_wanted_versions)
  if [ -f "$web_sysroot/versions.txt" ] && [ "$(cat "$web_sysroot/versions.txt")" = "$wanted" ]; then
    return 0
  fi
  echo "build-web: building the sysroot in $cache (once per source version)"
  rm -rf "$web_sysroot" "$web_work_dir"
  web_fetch_sources
  web_build_all
  echo "$wanted" > "$web_sysroot/versions.txt"
  rm -rf "$web_work_dir" "$web_src_dir"
}
