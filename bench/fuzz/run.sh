#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds every bench/fuzz/*_fuzzer.cpp with clang (libFuzzer, ASan, UBSan) and
# runs each for a bounded time.
#   bench/fuzz/run.sh SECONDS [TARGET...]
# A target names, in comment lines at its top, the engine sources it compiles
# ("// fuzz-sources:"), the pkg-config packages it links ("// fuzz-packages:")
# and the folders of shared/corpus that seed it ("// fuzz-seeds:"). A script
# bench/fuzz/seeds/<target>.py, when present, writes more seeds into the folder
# given as its argument. Inputs that once crashed a target ("// fuzz-findings:"
# folders of the source tree) are replayed as seeds. Work goes to build-fuzz/ (or $FUZZ_WORK): the binaries,
# the growing corpus of each target and any crash files.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${FUZZ_WORK:-$root/build-fuzz}
corpus_root=${PICTROVE_CORPUS_DIR:-$root/../shared/corpus}
mkdir -p "$work"

install_clang() {
  local missing=()
  command -v clang++ >/dev/null 2>&1 || missing+=(clang)
  dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q 'install ok installed' \
    || missing+=(libclang-rt-14-dev)
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
install_clang

# Values of one "// key:" header line kind, joined.
header_values() {
  sed -n "s|^// $2: *||p" "$1" | tr '\n' ' '
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for file in "$here"/*_fuzzer.cpp; do
    targets+=("$(basename "$file" .cpp)")
  done
fi

status=0
for target in "${targets[@]}"; do
  source_file="$here/$target.cpp"
  read -r -a sources <<<"$(header_values "$source_file" fuzz-sources)"
  read -r -a packages <<<"$(header_values "$source_file" fuzz-packages)"
  read -r -a seed_dirs <<<"$(header_values "$source_file" fuzz-seeds)"
  read -r -a finding_dirs <<<"$(header_values "$source_file" fuzz-findings)"

  echo "== building $target"
  # shellcheck disable=SC2046
  clang++ -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/src" "$source_file" "${sources[@]/#/$root/}" \
    $(pkg-config --cflags --libs "${packages[@]}") -o "$work/$target"

  corpus="$work/corpus/$target"
  seeds="$work/seeds/$target"
  mkdir -p "$corpus" "$seeds" "$work/crashes/$target"
  for dir in "${seed_dirs[@]}"; do
    cp -f "$corpus_root/$dir"/* "$seeds"/ 2>/dev/null || true
  done
  for dir in "${finding_dirs[@]}"; do
    cp -f "$root/$dir"/* "$seeds"/ 2>/dev/null || true
  done
  if [ -f "$here/seeds/$target.py" ]; then
    python3 "$here/seeds/$target.py" "$seeds"
  fi

  echo "== running $target for $seconds s"
  # libarchive handles its own failed allocations of absurd RAR window sizes.
  if ! ASAN_OPTIONS=allocator_may_return_null=1 nice -n 10 "$work/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work/crashes/$target/" -print_final_stats=1 "$corpus" "$seeds"; then
    echo "== $target FAILED (see $work/crashes/$target/)"
    status=1
  fi
done
exit $status
