# Put in front of a guide block that is the body of a project's CMakeLists.txt.
cmake_minimum_required(VERSION 3.20)
project(guide_block LANGUAGES CXX)
