// Pixel loops kept out of line so that they vectorise, with copies for wider vector units that
// are picked at run time on x86-64 where the CPU has them. Not under ThreadSanitizer: the loader
// runs the copies' resolvers before the sanitizer has started, and a library holding them then
// crashes as it loads.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define ENG_VECTOR_CLONES \
  __attribute__((noinline, target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define ENG_VECTOR_CLONES __attribute__((noinline))
#endif
