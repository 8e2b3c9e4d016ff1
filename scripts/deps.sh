#!/usr/bin/env bash
# Installs what building and testing need, when it is missing (Debian 12, as root).
set -eu
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
command -v python3 >/dev/null || need+=(python3)
command -v xmllint >/dev/null || need+=(libxml2-utils)
command -v pkg-config >/dev/null || need+=(pkgconf)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
if [ "${1:-}" = "--tests" ]; then
  # The GoogleMock add-on (Vexil::gmock) and its golden cases.
  [ -f /usr/include/gmock/gmock.h ] || need+=(libgmock-dev)
  # The JUnit checker runs with Debian's python3, where the package installs.
  /usr/bin/python3 -c 'import junitparser' 2>/dev/null || need+=(python3-junitparser)
  command -v clang++ >/dev/null || need+=(clang)
  # Peers of the benchmark suite.
  [ -f /usr/include/catch2/catch.hpp ] || need+=(catch2)
  [ -f /usr/include/doctest/doctest.h ] || need+=(doctest-dev)
  [ -d /usr/lib/llvm-14/lib/clang ] && ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 \
    || need+=(libclang-rt-14-dev)
fi
if [ "${1:-}" = "--tests" ] || [ "${1:-}" = "--bazel" ]; then
  # Bazel 4 from Debian, with the Java rules it cannot download offline.
  command -v bazel >/dev/null || need+=(bazel-bootstrap)
  [ -d /usr/share/bazel/rules/java ] || need+=(bazel-rules-java)
fi
if [ ${#need[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}"
fi
