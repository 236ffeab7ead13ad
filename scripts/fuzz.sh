#!/usr/bin/env bash
# Builds the fuzzers with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for a while: the conversion, each
# input converted in the default reading and in the all-forms reading; and
# the evaluator of constant values.
#   bash scripts/fuzz.sh [SECONDS]   (each fuzzer's time)
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/setup.sh"
seconds="${1:-180}"
dir="$BUILD-fuzz"
CXX=clang++ CC=clang cmake -S "$ROOT" -G Ninja -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORQUEL_FUZZ=ON \
    -DVORQUEL_SANITIZE=ON -DVORQUEL_TESTS=OFF -DVORQUEL_BENCH=OFF -DVORQUEL_DECLARATION_FILE=OFF >/dev/null
# Only the fuzzer and the core it links: the windows have no part in it.
cmake --build "$dir" -j "$JOBS" --target fuzz_convert fuzz_constant_values
corpus="$ROOT/fuzz-corpus"
mkdir -p "$corpus"
printf 'Declare Function A Lib "k" () As Long\r\nType T\r\n\tx As Long\r\nEnd Type\r\nPublic Const C = 1\r\n' \
    > "$corpus/seed.txt"
# The layouts the all-forms reading has to follow: groups crossing type and
# procedure blocks, continued lines, several constants on a line.
printf '#If Win64 Then\r\nType T\r\n  p As LongPtr\r\n#Else\r\nType T\r\n  p As Long\r\n#End If\r\nEnd Type\r\nSub S(): End Sub\r\nConst Y%% = 6, Z = 7\r\nPrivate Declare Sub _\r\n  N Lib "k" ()\r\n\t#If A Then\r\nFunction F()\r\n#Else\r\nFunction F(x)\r\n#End If\r\nEnd Function\r\nType U\r\n#If B Then\r\nEnd Type\r\n#Else\r\nEnd Type\r\n#End If\r\n' \
    > "$corpus/seed-forms.txt"
TMPDIR="${TMPDIR:-/dev/shm}" ASAN_OPTIONS=detect_leaks=0 "$dir/bin/fuzz_convert" -max_total_time="$seconds" \
    -max_len=4096 -timeout=60 -print_final_stats=1 "$corpus"
# The evaluator of constant values: a few declarations a line, "|" for a
# line break inside one.
values="$ROOT/fuzz-corpus-values"
mkdir -p "$values"
printf 'Const A = &H8000& Or B\nConst B = (c \\ 2) ^ -1\nConst c = "x" & 1 Mod 0\n#If Win64 Then|Const X As LongPtr = A|#Else|Const X& = _| -A|#End If\n' \
    > "$values/seed.txt"
TMPDIR="${TMPDIR:-/dev/shm}" ASAN_OPTIONS=detect_leaks=0 "$dir/bin/fuzz_constant_values" -max_total_time="$seconds" \
    -max_len=4096 -timeout=60 -print_final_stats=1 "$values"
