#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: once as the program is built for use,
# once more under AddressSanitizer and UndefinedBehaviorSanitizer, fuzzes the number fields,
# then builds for Windows and runs those tests under Wine (TESSIVO_SKIP_WINDOWS=1 skips that).
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-dependencies.sh all

# The window tests run without a screen.
export QT_QPA_PLATFORM=offscreen

echo "== Release build =="
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTESSIVO_BUILD_TESTS=ON -DTESSIVO_BUILD_BENCHMARKS=ON
cmake --build build
ctest --test-dir build --output-on-failure

echo "== Debian package: built, checked, installed, started and purged =="
tests/package/check_deb.sh build

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build =="
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSIVO_SANITIZE=ON -DTESSIVO_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure

echo "== Fuzzing the number fields for ${TESSIVO_FUZZ_SECONDS:=30} s =="
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSIVO_BUILD_GUI=OFF -DTESSIVO_BUILD_TESTS=OFF -DTESSIVO_BUILD_BENCHMARKS=OFF \
  -DTESSIVO_BUILD_FUZZERS=ON
cmake --build build-fuzz
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/* "$corpus"/
build-fuzz/fuzz/number_field_fuzzer -max_total_time="$TESSIVO_FUZZ_SECONDS" \
  -artifact_prefix=build-fuzz/ -print_final_stats=1 "$corpus" 2>&1 | tail -n 12

scripts/windows-tests.sh
