// g++ 12 at -O2 and above reports -Wrestrict ("memcpy ... may overlap") on
// some std::string assignments after inlining them, where the two buffers
// cannot overlap (a known false positive of that compiler:
// basic_string::_M_replace). These two macros silence that one warning
// around the code where it fires, and nothing else; every other warning
// still fails the build.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define GARVENTO_STRING_RESTRICT_OFF _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define GARVENTO_STRING_RESTRICT_ON _Pragma("GCC diagnostic pop")
#else
#define GARVENTO_STRING_RESTRICT_OFF
#define GARVENTO_STRING_RESTRICT_ON
#endif
