#!/usr/bin/env bash
# Builds the fuzz targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the conversion fuzzer for a while.
#   bash scripts/fuzz.sh [SECONDS]
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/setup.sh"
seconds="${1:-180}"
CXX=clang++ CC=clang configure_and_build "$BUILD-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORQUEL_FUZZ=ON \
    -DVORQUEL_SANITIZE=ON -DVORQUEL_TESTS=OFF -DVORQUEL_BENCH=OFF
corpus="$ROOT/fuzz-corpus"
mkdir -p "$corpus"
printf 'Declare Function A Lib "k" () As Long\r\nType T\r\n\tx As Long\r\nEnd Type\r\nPublic Const C = 1\r\n' \
    > "$corpus/seed.txt"
TMPDIR="${TMPDIR:-/dev/shm}" ASAN_OPTIONS=detect_leaks=0 "$BUILD-fuzz/bin/fuzz_convert" -max_total_time="$seconds" -max_len=4096 \
    -timeout=60 "$corpus"
