#!/usr/bin/env bash
set -euo pipefail

seconds=${1:-600}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${FUZZ_WORK:-$root/build-fuzz}
corpus_root=${PICTROVE_CORPUS_DIR:-$root/../shared/corpus}
target=rar_listing_fuzzer

missing=()
command -v clang++ >/dev/null 2>&1 || missing+=(clang)
dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q 'install ok installed' || missing+=(libclang-rt-14-dev)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

read -r -a sources <<<"$(sed -n 's|^// fuzz-sources: *||p' "$here/$target.cpp" | tr '\n' ' ')"
mkdir -p "$work/corpus/$target" "$work/seeds/$target" "$work/crashes/$target"
clang++ -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" "$here/$target.cpp" "${sources[@]/#/$root/}" \
  $(pkg-config --cflags --libs Qt6Core libarchive) -o "$work/$target"

cp -f "$corpus_root"/rar4/* "$corpus_root"/rar5/* "$root"/tests/rar/fuzzfindings/* "$work/seeds/$target"/
python3 "$here/seeds/$target.py" "$work/seeds/$target"

ASAN_OPTIONS=allocator_may_return_null=1 nice -n 10 "$work/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$work/crashes/$target/" -print_final_stats=1 \
  "$work/corpus/$target" "$work/seeds/$target"
