#!/usr/bin/env bash
# Installs what is missing from Debian's packages, builds Kelwise and then runs it, tests it,
# fuzzes or benchmarks it.
#
#   scripts/setup.sh run [kelwise options]   build (Release) and start the program
#   scripts/setup.sh test                    build (Release) and run every test
#   scripts/setup.sh asan                    build with ASan+UBSan and run every test
#   scripts/setup.sh tsan [ctest -R regex]   build with TSan and run the tests (default: the playback thread's tests)
#   scripts/setup.sh fuzz TARGET [SECONDS]   build the libFuzzer targets with clang and run one
#   scripts/setup.sh bench [filter]          build (Release) and run the benchmarks
#   scripts/setup.sh tidy [file regex]       run clang-tidy (.clang-tidy) on the sources
#   scripts/setup.sh deps                    only install what is missing
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-test}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)

# One package a line, so that additions merge cleanly.
packages=(
  cmake
  ninja-build
  g++
  pkg-config
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libbz2-dev
  qt6-base-dev
  fonts-liberation
  libfluidsynth-dev
  librtmidi-dev
  libasound2-dev
  timgm6mb-soundfont
  clang-format
)
fuzz_packages=(
  clang-14
  libclang-rt-14-dev
)
tidy_packages=(
  clang-tidy
)

is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

install_missing() {
  local missing=() p
  for p in "$@"; do is_installed "$p" || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

release_dir="$root/build/release"

case "$mode" in
  deps)
    install_missing "${packages[@]}"
    ;;
  run)
    install_missing "${packages[@]}"
    configure_and_build "$release_dir" -DCMAKE_BUILD_TYPE=Release
    exec "$release_dir/src/app/kelwise" "$@"
    ;;
  test)
    install_missing "${packages[@]}"
    configure_and_build "$release_dir" -DCMAKE_BUILD_TYPE=Release -DKELWISE_WERROR=ON
    cd "$release_dir"
    ctest --output-on-failure -j "$jobs"
    ;;
  asan)
    install_missing "${packages[@]}"
    configure_and_build "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DKELWISE_SANITIZE=ON -DKELWISE_BENCH=OFF
    cd "$root/build/asan"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs"
    ;;
  tsan)
    install_missing "${packages[@]}"
    configure_and_build "$root/build/tsan" -DCMAKE_BUILD_TYPE=Debug -DKELWISE_TSAN=ON -DKELWISE_BENCH=OFF
    cd "$root/build/tsan"
    TSAN_OPTIONS="suppressions=$root/scripts/tsan.supp ${TSAN_OPTIONS:-}" \
      ctest --output-on-failure --no-tests=error -j "$jobs" -R "${1:-playback|realtime}"
    ;;
  fuzz)
    install_missing "${packages[@]}" "${fuzz_packages[@]}"
    target=${1:?usage: setup.sh fuzz TARGET [SECONDS]}
    seconds=${2:-60}
    CC=clang-14 CXX=clang++-14 configure_and_build "$root/build/fuzz" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELWISE_FUZZ=ON -DKELWISE_TESTS=OFF -DKELWISE_BENCH=OFF
    work="$root/build/fuzz/corpus/$target"
    artifacts="$root/build/fuzz/artifacts/$target"
    mkdir -p "$work" "$artifacts"
    # Crash inputs land in build/fuzz/artifacts/TARGET; copy a fixed one into fuzz/corpus/TARGET.
    "$root/build/fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=4096 \
      -artifact_prefix="$artifacts/" "$work" "$root/fuzz/corpus/$target"
    ;;
  bench)
    install_missing "${packages[@]}"
    configure_and_build "$release_dir" -DCMAKE_BUILD_TYPE=Release
    for b in "$release_dir"/bench/bench_*; do
      [ -x "$b" ] || continue
      "$b" ${1:+--benchmark_filter="$1"}
    done
    # One minute of playback in real time each, the second with a busy window; the last line of
    # each is the timing summary.
    for program in playback_timing playback_busy_window; do
      if [ -z "${1:-}" ] || [[ $program == *"$1"* ]]; then
        "$release_dir/bench/$program"
      fi
    done
    ;;
  tidy)
    install_missing "${packages[@]}" "${tidy_packages[@]}"
    # The compile commands of the release build; generated sources must exist for the includes.
    configure_and_build "$release_dir" -DCMAKE_BUILD_TYPE=Release
    filter=${1:-.}
    mapfile -t sources < <(cd "$root" && find src bench fuzz tools -name '*.cpp' | sort | grep -E -- "$filter")
    cd "$root"
    # One process a core; a finding is printed with its file and line, the run exits non-zero.
    printf '%s\n' "${sources[@]}" |
      xargs -P "$jobs" -n 4 clang-tidy -p "$release_dir" --quiet
    ;;
  *)
    sed -n '2,13p' "$0"
    exit 2
    ;;
esac
