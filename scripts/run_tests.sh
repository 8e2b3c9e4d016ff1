#!/usr/bin/env bash
# Builds the library and the whole test suite with warnings as errors, runs it
# in parallel, then installs the package and builds a consumer project against it.
# VEXIL_JOBS lowers the parallelism (default: one job per processor).
set -eu
cd "$(dirname "$0")/.."
. scripts/common.sh
bash scripts/deps.sh --tests
cmake --preset dev -B build-ci
cmake --build build-ci -j "$jobs"
ctest --test-dir build-ci -j "$jobs" --output-on-failure --timeout 120
rm -rf install-ci
cmake --install build-ci --prefix "$PWD/install-ci"
cmake -S tests/consumer -B build-ci/consumer -G Ninja -DCMAKE_PREFIX_PATH="$PWD/install-ci"
LD_LIBRARY_PATH="$PWD/install-ci/lib" cmake --build build-ci/consumer
export LD_LIBRARY_PATH="$PWD/install-ci/lib"
./build-ci/consumer/consumer
./build-ci/consumer/consumer_default_main
./build-ci/consumer/consumer_static
./build-ci/consumer/consumer_static_default_main
# The static archive: the modules need no libvexil_test.so at run time.
check "Vexil::test_static does not link the shared library" \
  sh -c '! readelf -d build-ci/consumer/consumer_static | grep -q libvexil_test'
# libvexil_test.so exports the library's own names only.
check_count "standard-library names exported by libvexil_test.so" 0 \
  sh -c "nm -D --defined-only install-ci/lib/libvexil_test.so | awk '{print \$3}' | grep -c -E '^_ZN?K?St|^_ZN9__gnu_cxx'"
# The precompiled umbrella header was built once and used; VEXIL_TEST_MODULE,
# defined after it came in, still named the module and gave it its main.
check "the consumer's precompiled header was built" \
  test -e build-ci/consumer/CMakeFiles/consumer_pch.dir/cmake_pch.hxx.gch
check "REUSE_FROM builds no precompiled header of its own" \
  test ! -e build-ci/consumer/CMakeFiles/consumer_pch_reuse.dir/cmake_pch.hxx.gch
check_output "a module defined after the precompiled header takes its name" '^Entering test module "pch module"$' \
  ./build-ci/consumer/consumer_pch --log_level=unit_scope --color_output=no
check_count "both sources of the precompiled-header module registered their cases" 2 \
  sh -c './build-ci/consumer/consumer_pch --list_content 2>&1 | grep -c "checks\|in_main_source"'
./build-ci/consumer/consumer_pch_reuse
# Vexil::test_main names an unnamed module after its executable.
check_output "Vexil::test_main names the module after its executable" '^Entering test module "consumer_default_main"$' \
  ./build-ci/consumer/consumer_default_main --log_level=unit_scope --color_output=no
# vexil_discover_tests registered one CTest test per case; -L selects by label.
ctest --test-dir build-ci/consumer --output-on-failure
check_count "ctest -L fast selects the one case labelled fast" 1 \
  sh -c "ctest --test-dir build-ci/consumer -N -L fast | grep -c 'Test #'"
# A label with a blank survives discovery; template cases holding ':' and ','
# were each selected and passed above, in parallel.
check_count "a label with a blank is one CTest label" 1 \
  sh -c "ctest --test-dir build-ci/consumer -N -L 'needs network' | grep -c 'Test #'"
check_count "every size of the template case is discovered" 3 \
  sh -c "ctest --test-dir build-ci/consumer -N -R 'sizes<' | grep -c 'Test #'"
ctest --test-dir build-ci/consumer -j "$jobs" --output-on-failure
# The guide's CI recipes with discovered tests run in parallel: CTest's own
# JUnit report, and one default-named JUnit file per run.
rm -f build-ci/consumer/ctest-junit.xml build-ci/consumer/consumer_module*.xml
ctest --test-dir build-ci/consumer -j "$jobs" --output-junit ctest-junit.xml >/dev/null
check "CTest's JUnit report is well-formed" xmllint --noout build-ci/consumer/ctest-junit.xml
VEXIL_TEST_LOGGER=HRF,error,stdout:JUNIT,all ctest --test-dir build-ci/consumer -j "$jobs" >/dev/null
discovered=$(ctest --test-dir build-ci/consumer -N | grep -c 'Test #')
check_count "one default-named JUnit file per discovered case, run in parallel" "$discovered" \
  sh -c 'ls build-ci/consumer/consumer_module*.xml | wc -l'
for f in build-ci/consumer/consumer_module*.xml; do check "$f is well-formed" xmllint --noout "$f"; done
# The pkg-config files, installed to a second prefix: right for it, no forced
# language standard (a C++20 build stays C++20), and the main-providing library.
rm -rf install-ci2
cmake --install build-ci --prefix "$PWD/install-ci2" >/dev/null
export PKG_CONFIG_PATH="$PWD/install-ci2/lib/pkgconfig"
check "vexil-test.pc forces no language standard" \
  sh -c '! pkg-config --cflags vexil-test | grep -q -- "-std="'
check_output "vexil-test.pc points into the second prefix" "-I$PWD/install-ci2/lib/pkgconfig/../../include" \
  pkg-config --cflags vexil-test
g++ -std=c++20 tests/consumer/default_main.cpp $(pkg-config --cflags --libs vexil-test-main) \
  -o build-ci/consumer/pkg_config_default_main
LD_LIBRARY_PATH="$PWD/install-ci2/lib" ./build-ci/consumer/pkg_config_default_main
g++ -std=c++20 tests/consumer/default_main.cpp $(pkg-config --cflags --libs vexil-test-main-static) \
  -o build-ci/consumer/pkg_config_static_main
./build-ci/consumer/pkg_config_static_main
check "vexil-test-main-static.pc does not link the shared library" \
  sh -c '! readelf -d build-ci/consumer/pkg_config_static_main | grep -q libvexil_test'
# The GoogleMock add-on of the installed package: find_package(VexilTest
# COMPONENTS gmock) gives Vexil::gmock; a met expectation passes, an unmet one
# fails the module with GoogleMock's text; vexil-gmock.pc links the same.
cmake -S addons/gmock/tests/consumer -B build-ci/consumer-gmock -G Ninja -DCMAKE_PREFIX_PATH="$PWD/install-ci"
cmake --build build-ci/consumer-gmock
./build-ci/consumer-gmock/consumer_gmock --run_test=met
rc=0
./build-ci/consumer-gmock/consumer_gmock --run_test=unmet --color_output=no >build-ci/consumer-gmock/unmet.out 2>&1 || rc=$?
check "an unmet mock expectation fails the module with 201 (it gave $rc)" test "$rc" = 201
check_output "an unmet expectation is reported with GoogleMock's text" \
  "error: in \"unmet\": Actual function call count doesn't match EXPECT_CALL\(s, put\(2\)\)" cat build-ci/consumer-gmock/unmet.out
g++ -std=c++17 addons/gmock/tests/bazel/mocks.cpp $(pkg-config --cflags --libs vexil-gmock) -o build-ci/consumer-gmock/pkg_config_gmock
LD_LIBRARY_PATH="$PWD/install-ci2/lib" ./build-ci/consumer-gmock/pkg_config_gmock --run_test=met
# The README's install line: a plain configure builds the library and test_main
# only, as Release, and the installed package says so.
rm -rf build-ci-release install-ci-release
cmake -S . -B build-ci-release >/dev/null
check "a plain configure builds Release" grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' build-ci-release/CMakeCache.txt
cmake --build build-ci-release -j "$jobs" >/dev/null
for d in tests examples docs fuzz bench; do
  check "a plain configure builds no $d/" test ! -e "build-ci-release/$d"
done
cmake --install build-ci-release --prefix "$PWD/install-ci-release" >/dev/null
mkdir -p build-ci-release/probe
cat >build-ci-release/probe/CMakeLists.txt <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(probe LANGUAGES CXX)
find_package(VexilTest CONFIG REQUIRED)
message(STATUS "VexilTest_BUILD_TYPES=${VexilTest_BUILD_TYPES}")
CMAKE
check_output "the installed package records its build type" '^-- VexilTest_BUILD_TYPES=RELEASE$' \
  cmake -S build-ci-release/probe -B build-ci-release/probe/build -DCMAKE_PREFIX_PATH="$PWD/install-ci-release"
# The checkout as a Bazel repository: the library built by Bazel, sharded tests.
bash scripts/run_bazel.sh build-ci-bazel
# The GoogleMock add-on built by Bazel, against Debian's GoogleMock.
bash addons/gmock/tests/bazel/run.sh build-ci-bazel-gmock
echo "all tests passed"
