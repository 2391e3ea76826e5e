# Shared by the fuzz scripts: the libFuzzer build (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) of one fuzz target into build-fuzz/, after the generated test
# media the seeds come from. JOBS=N builds with N compilers, default 2.
# shellcheck shell=bash
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
media="$root/build/test-media"
[ -f "$media/.stamp" ] || { echo "generate the test media first: scripts/test" >&2; exit 1; }

# build_fuzzer TARGET: configures build-fuzz/ once and builds the target.
build_fuzzer() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DQUORVANE_FUZZ=ON -DQUORVANE_SANITIZE=address,undefined -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" -j "${JOBS:-2}" --target "$1" >/dev/null
}
