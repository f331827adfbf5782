#!/usr/bin/env bash
# The one entry point for people and CI:
#   ./velox.sh run [velox options]   set up, build and start the game
#   ./velox.sh test [--sanitize]     set up, build and run every test (CTest)
#   ./velox.sh build [--sanitize]    set up and build
#   ./velox.sh bench [filter]        set up, build and run the benchmarks
#   ./velox.sh fuzz [SECONDS]        build the fuzz targets with clang (ASan, UBSan) in
#                                    build/fuzz and run each for SECONDS (default 60)
#   ./velox.sh setup                 install the missing Debian packages only
#   ./velox.sh content               regenerate content/models from tools/blender (installs Blender)
#                                    and content/textures from tools/textures
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libbullet-dev libopenal-dev nlohmann-json3-dev libstb-dev libepoxy-dev
  libglm-dev libfmt-dev libgl-dev libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth sox libtinygltf-dev
)
# Only `./velox.sh content` needs these (models are committed, so builds and tests do not).
CONTENT_PACKAGES=(blender python3-numpy)

# Only for ./velox.sh fuzz.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

say() { printf 'velox.sh: %s\n' "$*" >&2; }

setup() {
  local missing=() p
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { say "need root or sudo to install: ${missing[*]}"; exit 1; }
    sudo=(sudo)
  fi
  say "installing missing Debian packages: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# VELOX_JOBS caps the parallel build and test jobs (several builds sharing one machine).
jobs() { echo "${VELOX_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# build DIR [cmake options...]
build() {
  local dir=$1; shift
  local werror=OFF
  [ "${CI:-}" = "true" ] && werror=ON
  cmake -S . -B "$dir" -G Ninja -DVELOX_WERROR="$werror" "$@" >/dev/null
  cmake --build "$dir" -j "$(jobs)"
}

config_for() {
  if [ "${1:-}" = "--sanitize" ]; then
    echo "build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVELOX_SANITIZE=ON -DVELOX_BUILD_BENCH=OFF"
  else
    echo "build/release -DCMAKE_BUILD_TYPE=Release"
  fi
}

cmd=${1:-run}
[ $# -gt 0 ] && shift
case "$cmd" in
  setup)
    setup ;;
  build)
    setup
    # shellcheck disable=SC2046
    build $(config_for "${1:-}") ;;
  test)
    setup
    # shellcheck disable=SC2046
    build $(config_for "${1:-}")
    dir=$(config_for "${1:-}" | cut -d' ' -f1)
    export ALSOFT_DRIVERS=null
    ctest --test-dir "$dir" --output-on-failure -j "$(jobs)" --timeout 600 ;;
  bench)
    setup
    build build/release -DCMAKE_BUILD_TYPE=Release
    for b in build/release/bench/bench_*; do
      [ -x "$b" ] || continue
      say "running $(basename "$b")"
      "$b" ${1:+--benchmark_filter="$1"}
    done ;;
  content)
    setup "${CONTENT_PACKAGES[@]}"
    blender -b --factory-startup -P tools/blender/cars.py -- content/models
    blender -b --factory-startup -P tools/blender/props.py -- content/models/props.glb
    python3 tools/textures/make_track_textures.py content/textures
    blender -b --factory-startup -P tools/blender/fixture_model.py -- tests/fixtures/models/fixture_tree.glb
    blender -b --factory-startup -P tools/blender/fixture_textured.py -- tests/fixtures/models/fixture_textured.glb ;;
  fuzz)
    setup "${FUZZ_PACKAGES[@]}"
    seconds=${1:-60}
    build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DVELOX_FUZZ=ON \
      -DVELOX_BUILD_TESTS=OFF -DVELOX_BUILD_BENCH=OFF
    export ALSOFT_DRIVERS=null UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    failed=0
    for seeds in fuzz/corpus/*/; do
      name=$(basename "$seeds")
      # New inputs the fuzzer finds go to build/fuzz; the committed seeds stay as they are.
      work=build/fuzz/corpus/$name
      mkdir -p "$work" build/fuzz/findings
      say "fuzzing $name for ${seconds}s"
      "build/fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="build/fuzz/findings/$name-" "$work" "$seeds" 2>&1 | tail -n 12 || failed=1
    done
    [ "$failed" = 0 ] || { say "a fuzz target failed: its input is in build/fuzz/findings/"; exit 1; } ;;
  run)
    setup
    build build/release -DCMAKE_BUILD_TYPE=Release
    exec build/release/velox "$@" ;;
  *)
    say "unknown command '$cmd' (use run, test, build, bench, fuzz, content or setup)"; exit 2 ;;
esac
