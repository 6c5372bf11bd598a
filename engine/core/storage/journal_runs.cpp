// Changed runs (journal_runs.h), 64 bytes at a time: a block is compared
// into a mask with a bit per byte that differs (with AVX2, where the
// processor has it, in two 32-byte compares; else with SSE2 in four 16-byte
// ones, a block that agrees whole seen from one mask). The runs are walked
// through the stretches of eight-byte words that hold a difference (a
// shifted stretch of entries has many bytes that agree by chance, seldom a
// whole word), their ends taken to the byte from the mask. With AVX2 the
// search for a run's first byte passes over agreeing bytes 128 at a time,
// and a run goes on over a block each of whose words differs (the stretch
// a page's shift of entries moved) from two compares of its words, without
// the block's byte mask.
#include "engine/core/storage/journal_runs.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#define ENGINE_JOURNAL_RUNS_SSE2 1
#endif

namespace engine {

namespace {

constexpr std::size_t kBlock = 64;
constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;

#if defined(ENGINE_JOURNAL_RUNS_SSE2)

inline __m128i Agree16(const std::uint8_t* was, const std::uint8_t* now, std::size_t at) {
  return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(was + at)),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(now + at)));
}

inline std::uint64_t Bits(__m128i agree) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(agree)));
}

#endif

// Bit i set where byte at + i differs, for i below `n` (at most kBlock);
// the bits from `n` on are clear.
inline std::uint64_t DifferMask(const std::uint8_t* was, const std::uint8_t* now, std::size_t at, std::size_t n) {
  std::size_t i = 0;
  std::uint64_t differ = 0;
#if defined(ENGINE_JOURNAL_RUNS_SSE2)
  if (n == kBlock) {
    const __m128i a0 = Agree16(was, now, at);
    const __m128i a1 = Agree16(was, now, at + 16);
    const __m128i a2 = Agree16(was, now, at + 32);
    const __m128i a3 = Agree16(was, now, at + 48);
    if (_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(a0, a1), _mm_and_si128(a2, a3))) == 0xFFFF) return 0;
    return ~(Bits(a0) | Bits(a1) << 16 | Bits(a2) << 32 | Bits(a3) << 48);
  }
  for (; i + 16 <= n; i += 16) differ |= (~Bits(Agree16(was, now, at + i)) & 0xFFFFu) << i;
#endif
  for (; i < n; ++i) {
    if (was[at + i] != now[at + i]) differ |= std::uint64_t{1} << i;
  }
  return differ;
}

// Every byte of each eight-byte word of `differ` that has a bit set.
inline std::uint64_t WordsOf(std::uint64_t differ) {
  std::uint64_t any = differ | differ >> 4;
  any |= any >> 2;
  any |= any >> 1;
  return (any & kLowBits) * 0xFF;
}

// The walk of NextChangedRun over blocks compared by `mask(at, n)`;
// `skip(at)` passes over bytes that agree, from `at` on, in larger steps
// (at most to the first step that holds a byte that differs).
// `dense(at, end, join)`, for a whole block at `at` after a run that ends
// at `end`: when each of its eight words holds a byte that differs and its
// first such byte lies fewer than `join` bytes after `end`, the block joins
// the run whole (no gap in it reaches kLeastJoin) and the new end of the
// run comes back; else 0, and the block is walked byte by byte.
template <class TMask, class TSkip, class TDense>
inline TChangedRun WalkRuns(std::size_t from, std::size_t count, std::size_t join, TMask mask, TSkip skip,
                            TDense dense) {
  join = std::max(join, kLeastJoin);
  TChangedRun run;
  std::size_t at = from;
  std::size_t n = 0;
  std::uint64_t differ = 0;
  // The block of the first byte that differs.
  for (;; at += n) {
    at = skip(at);
    if (at >= count) {
      run.begin = run.end = run.next = count;
      return run;
    }
    n = std::min(kBlock, count - at);
    differ = mask(at, n);
    if (differ != 0) break;
  }
  run.begin = at + static_cast<std::size_t>(std::countr_zero(differ));
  run.end = run.begin;
  for (;;) {
    // The block's stretches of eight-byte words that hold a difference:
    // each joins the run unless `join` agreeing bytes lie before its first
    // differing byte, and ends the run at its last one.
    const std::uint64_t words = WordsOf(differ);
    while (differ != 0) {
      const auto first = static_cast<unsigned>(std::countr_zero(differ));
      if (at + first - run.end >= join) {
        run.next = at + first;
        return run;
      }
      const std::uint64_t agree = ~words & (~std::uint64_t{0} << first);
      const unsigned stop = agree == 0 ? 64u : static_cast<unsigned>(std::countr_zero(agree));
      const std::uint64_t stretch = stop >= 64 ? differ : differ & ((std::uint64_t{1} << stop) - 1);
      run.end = at + 64 - static_cast<unsigned>(std::countl_zero(stretch));
      differ ^= stretch;
    }
    at += n;
    if (at >= count || at - run.end >= join) {
      run.next = std::min(at, count);
      return run;
    }
    n = std::min(kBlock, count - at);
    // The stretch a shift of entries moved, where nearly every word
    // differs: a block at a time without its byte mask.
    while (n == kBlock) {
      const std::size_t end = dense(at, run.end, join);
      if (end == 0) break;
      run.end = end;
      at += kBlock;
      if (at >= count) {
        run.next = count;
        return run;
      }
      n = std::min(kBlock, count - at);
    }
    differ = mask(at, n);
  }
}

// No block is taken whole (the byte masks decide).
inline std::size_t NeverDense(std::size_t, std::size_t, std::size_t) { return 0; }

#if defined(ENGINE_JOURNAL_RUNS_SSE2) && defined(__x86_64__)

// With AVX2 a block is two 32-byte compares.
__attribute__((target("avx2"))) inline std::uint64_t DifferMask32(const std::uint8_t* was, const std::uint8_t* now,
                                                                  std::size_t at, std::size_t n) {
  if (n != kBlock) return DifferMask(was, now, at, n);
  const __m256i a0 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(was + at)),
                                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + at)));
  const __m256i a1 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(was + at + 32)),
                                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + at + 32)));
  const auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(a0));
  const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(a1));
  return ~(std::uint64_t{low} | std::uint64_t{high} << 32);
}

__attribute__((target("avx2"))) inline __m256i Agree32(const std::uint8_t* was, const std::uint8_t* now,
                                                       std::size_t at) {
  return _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(was + at)),
                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + at)));
}

// Past the 128-byte steps from `at` whose bytes all agree (the unchanged
// stretches of a page or a header between its changes), four 32-byte
// compares a step.
__attribute__((target("avx2"))) inline std::size_t SkipAgreeing32(const std::uint8_t* was, const std::uint8_t* now,
                                                                  std::size_t at, std::size_t count) {
  constexpr std::size_t kStep = 128;
  for (; at + kStep <= count; at += kStep) {
    const __m256i all = _mm256_and_si256(_mm256_and_si256(Agree32(was, now, at), Agree32(was, now, at + 32)),
                                         _mm256_and_si256(Agree32(was, now, at + 64), Agree32(was, now, at + 96)));
    if (_mm256_movemask_epi8(all) != -1) break;
  }
  return at;
}

// WalkRuns' `dense` with two 32-byte compares of whole words.
__attribute__((target("avx2"))) inline std::size_t DenseBlock32(const std::uint8_t* was, const std::uint8_t* now,
                                                                std::size_t at, std::size_t end, std::size_t join) {
  const __m256i agree0 = _mm256_cmpeq_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(was + at)),
                                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + at)));
  const __m256i agree1 = _mm256_cmpeq_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(was + at + 32)),
                                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + at + 32)));
  const __m256i any = _mm256_or_si256(agree0, agree1);
  // A word that agrees whole.
  if (_mm256_testz_si256(any, any) == 0) return 0;
  const auto word = [](const std::uint8_t* p) {
    std::uint64_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
  };
  // Bytes are little-endian in a word: the first byte that differs is the
  // lowest one set, the last the highest.
  const std::uint64_t first = word(was + at) ^ word(now + at);
  if (at + static_cast<std::size_t>(std::countr_zero(first)) / 8 - end >= join) return 0;
  const std::uint64_t last = word(was + at + 56) ^ word(now + at + 56);
  return at + kBlock - static_cast<std::size_t>(std::countl_zero(last)) / 8;
}

__attribute__((target("avx2"), flatten)) TChangedRun WalkRunsAvx2(const std::uint8_t* was, const std::uint8_t* now,
                                                                  std::size_t from, std::size_t count,
                                                                  std::size_t join) {
  return WalkRuns(
      from, count, join, [was, now](std::size_t at, std::size_t n) { return DifferMask32(was, now, at, n); },
      [was, now, count](std::size_t at) { return SkipAgreeing32(was, now, at, count); },
      [was, now](std::size_t at, std::size_t end, std::size_t join) { return DenseBlock32(was, now, at, end, join); });
}

#define ENGINE_JOURNAL_RUNS_AVX2 1
#endif

}  // namespace

TChangedRun NextChangedRun(const std::uint8_t* was, const std::uint8_t* now, std::size_t from, std::size_t count,
                           std::size_t join) {
#if defined(ENGINE_JOURNAL_RUNS_AVX2)
  static const bool wide = __builtin_cpu_supports("avx2");
  if (wide) return WalkRunsAvx2(was, now, from, count, join);
#endif
  return WalkRuns(
      from, count, join, [was, now](std::size_t at, std::size_t n) { return DifferMask(was, now, at, n); },
      [](std::size_t at) { return at; }, NeverDense);
}

}  // namespace engine
