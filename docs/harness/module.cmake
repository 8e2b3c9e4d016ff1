# Put in front of a guide block that registers tests for the module built in
# "Building a test module" (arithmetic.cpp is the first module of the guide).
cmake_minimum_required(VERSION 3.20)
project(guide_block LANGUAGES CXX)
find_package(VexilTest CONFIG REQUIRED)
add_executable(arithmetic_tests arithmetic.cpp)
target_link_libraries(arithmetic_tests PRIVATE Vexil::test)
