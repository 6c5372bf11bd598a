// The benchmark's seeded data (bench_data.h).
#include "tools/engbench/bench_data.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "engine/files/text/sql_text.h"
#include "tools/common/seeded_sequence.h"

namespace engbench {
namespace {

using TSequence = tools::TSeededSequence;

// Each word of a NOTAS text is picked by its position here, so adding, removing or reordering
// entries changes the rows a seed gives.
constexpr const char* kWords[] = {"motor",  "freno",   "rueda",  "aceite", "filtro", "correa",   "bateria",
                                  "cambio", "revision", "averia", "taller", "ruta",   "neumatico", "deposito"};

// An FNV-1a step per byte; the result feeds the next call, so fields chain into one hash. Integers
// go in as they lie in memory, which ties the sums to the machine's byte order.
std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
  return hash;
}

// "M" and 9 base-36 digits; i -> (i * a + b) mod 36^9 is one to one because
// a is prime to 36.
std::string Matricula(std::uint64_t i, std::uint64_t offset) {
  constexpr std::uint64_t kSpace = 101559956668416ull;  // 36^9
  // With i below 2^31 the product stays under 2^63, so nothing wraps at 64 bits before the modulo;
  // a wrap would break the one to one mapping.
  std::uint64_t value = (i * 2654435761ull + offset) % kSpace;
  std::string text(10, 'M');
  // Fills from the right, least significant digit first, and leaves the 'M' at position 0: the
  // value 37 gives "M000000011".
  for (int position = 9; position >= 1; --position) {
    text[position] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[value % 36];
    value /= 36;
  }
  return text;
}

}  // namespace

void TTally::Add(const TBenchRow& row) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  hash = Mix(hash, &row.codigo, sizeof row.codigo);
  hash = Mix(hash, row.matricula.data(), row.matricula.size());
  hash = Mix(hash, &row.km, sizeof row.km);
  hash = Mix(hash, &row.fecha, sizeof row.fecha);
  hash = Mix(hash, &row.coste, sizeof row.coste);
  // Mix over zero bytes returns the hash unchanged, so without this flag a NULL note and an empty
  // one would count as equal.
  const std::uint8_t notas = row.has_notas ? 1 : 0;
  hash = Mix(hash, &notas, 1);
  hash = Mix(hash, row.notas.data(), row.notas.size());
  ++rows;
  sum += hash;
}

// All draws come from one sequence in a fixed order: a draw added or moved changes everything
// after it for the same seed. n must not be negative.
TWorkload MakeWorkload(std::int32_t n, std::uint64_t seed) {
  TSequence random(seed);
  TWorkload work;
  const std::uint64_t offset = random.Below(101559956668416ull);
  const std::int32_t first_day = engine::EncodeDate(2015, 1, 1);
  work.rows.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    TBenchRow row;
    row.codigo = i + 1;
    row.matricula = Matricula(static_cast<std::uint64_t>(i), offset);
    row.km = static_cast<std::int32_t>(random.Below(kKmLimit));
    // Offsets 0 to 3649 reach 28 December 2024.
    row.fecha = first_day + static_cast<std::int32_t>(random.Below(3650));
    row.coste = static_cast<std::int64_t>(random.Below(10000000));
    if (random.Below(10) == 0) {
      row.has_notas = true;
      // Stops at the first word that reaches 200 bytes; with words of at most 9 letters the text
      // has 200 to 209.
      while (row.notas.size() < 200) {
        if (!row.notas.empty()) row.notas += ' ';
        row.notas += kWords[random.Below(std::size(kWords))];
      }
    }
    work.rows.push_back(std::move(row));
  }
  // Without rows there is no key to draw, so the operation lists stay empty.
  if (n == 0) return work;
  for (int i = 0; i < 100000; ++i) {
    work.lookups.push_back(work.rows[random.Below(static_cast<std::uint64_t>(n))].matricula);
  }
  for (int i = 0; i < 1000; ++i) {
    // The highest low is 990000, whose range ends at 999999, the last KM value.
    work.range_lows.push_back(static_cast<std::int32_t>(random.Below(kKmLimit - kRangeWidth + 1)));
  }
  for (int i = 0; i < 10000; ++i) {
    work.km_updates.emplace_back(static_cast<std::int32_t>(1 + random.Below(static_cast<std::uint64_t>(n))),
                                 static_cast<std::int32_t>(random.Below(kKmLimit)));
  }
  for (int i = 0; i < 10000; ++i) {
    work.coste_updates.emplace_back(static_cast<std::int32_t>(1 + random.Below(static_cast<std::uint64_t>(n))),
                                    static_cast<std::int64_t>(random.Below(10000000)));
  }
  // Distinct keys: the first of a seeded shuffle.
  std::vector<std::int32_t> codigos(static_cast<std::size_t>(n));
  std::iota(codigos.begin(), codigos.end(), 1);
  const std::size_t delete_count = std::min<std::size_t>(10000, static_cast<std::size_t>(n) / 2);
  for (std::size_t i = 0; i < delete_count; ++i) {
    // Position i takes one of the entries from i on, so the first delete_count entries never
    // repeat.
    std::swap(codigos[i], codigos[i + random.Below(codigos.size() - i)]);
  }
  work.deletes.assign(codigos.begin(), codigos.begin() + static_cast<std::ptrdiff_t>(delete_count));
  return work;
}

}  // namespace engbench
