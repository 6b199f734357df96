// Whether this build runs under the address sanitizer. gcc says so with
// __SANITIZE_ADDRESS__, clang (before 19) only through __has_feature, so a
// check of the macro alone misses the clang build of the fuzz targets and
// the sanitizer suite.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VARNEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNEL_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef VARNEL_ADDRESS_SANITIZER
#define VARNEL_ADDRESS_SANITIZER 0
#endif
