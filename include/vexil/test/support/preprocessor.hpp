#ifndef VEXIL_TEST_SUPPORT_PREPROCESSOR_HPP
#define VEXIL_TEST_SUPPORT_PREPROCESSOR_HPP

// Preprocessor helpers shared by the declaration and the assertion macros.

#define VEXIL_PP_CAT_(a, b) a##b
#define VEXIL_PP_CAT(a, b) VEXIL_PP_CAT_(a, b)
#define VEXIL_PP_STRINGIZE_(...) #__VA_ARGS__
#define VEXIL_PP_STRINGIZE(...) VEXIL_PP_STRINGIZE_(__VA_ARGS__)
#define VEXIL_PP_UNPAREN(...) __VA_ARGS__
// The number of arguments, 1 to 8 (an empty list counts as one).
#define VEXIL_PP_NARG(...) VEXIL_PP_NARG_(__VA_ARGS__, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define VEXIL_PP_NARG_(_1, _2, _3, _4, _5, _6, _7, _8, N, ...) N

#endif
