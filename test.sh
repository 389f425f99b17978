#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: once as the program is built for use
# (with a search on a one-node Slurm cluster), once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, fuzzes the number fields and the rule reader, then builds for Windows and runs those tests under Wine
# (TESSIVO_SKIP_WINDOWS=1 skips that).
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

echo "== Slurm: a search as a job array on a cluster of one node, merged =="
tests/slurm/one_node_slurm.sh build/app/tessivo2d || [ $? = 77 ]

echo "== Debian package: built, checked, installed, started and purged =="
tests/package/check_deb.sh build

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build =="
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSIVO_SANITIZE=ON -DTESSIVO_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure

echo "== Fuzzing the number fields and the readers of rules and patterns, ${TESSIVO_FUZZ_SECONDS:=20} s each =="
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSIVO_BUILD_GUI=OFF -DTESSIVO_BUILD_TESTS=OFF -DTESSIVO_BUILD_BENCHMARKS=OFF \
  -DTESSIVO_BUILD_FUZZERS=ON
cmake --build build-fuzz
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
fuzz() {  # fuzz TARGET CORPUS [OPTION...]: from a copy of the corpus, which stays as it is
  local target=$1 seeds=$2
  shift 2
  mkdir -p "$corpus/$target"
  cp "$seeds"/* "$corpus/$target"/
  build-fuzz/fuzz/"$target" -max_total_time="$TESSIVO_FUZZ_SECONDS" \
    -artifact_prefix=build-fuzz/ -print_final_stats=1 "$@" "$corpus/$target" 2>&1 | tail -n 12
}
fuzz number_field_fuzzer fuzz/corpus
fuzz rule_reader_fuzzer fuzz/rule_corpus -dict=fuzz/rule.dict
fuzz gzip_fuzzer fuzz/gzip_corpus
fuzz macrocell_fuzzer fuzz/macrocell_corpus -dict=fuzz/pattern.dict
fuzz life_text_fuzzer fuzz/life_text_corpus -dict=fuzz/pattern.dict
fuzz rule_table_fuzzer fuzz/rule_table_corpus -dict=fuzz/pattern.dict

scripts/windows-tests.sh
