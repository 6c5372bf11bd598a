// Text-index words: how a text is cut into the words a table's text index
// holds (and TEXTSEARCH / TEXTOCCURS look for), the default word rules, the
// text form of the character sets, and the key of a word in the index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/files/text/collation.h"

namespace engine {

// A set of characters: bit n (bit n % 8 of byte n / 8) stands for the
// character with code n. 32 bytes, stored as they are.
struct TCharSet {
  std::array<std::uint8_t, 32> bits{};

  bool Contains(std::uint8_t c) const { return (bits[c >> 3] >> (c & 7)) & 1u; }
  bool Contains(char c) const { return Contains(static_cast<std::uint8_t>(c)); }
  void Include(std::uint8_t c) { bits[c >> 3] |= static_cast<std::uint8_t>(1u << (c & 7)); }
  void Exclude(std::uint8_t c) { bits[c >> 3] &= static_cast<std::uint8_t>(~(1u << (c & 7))); }
  void IncludeRange(std::uint8_t first, std::uint8_t last) {
    for (unsigned c = first; c <= last; ++c) Include(static_cast<std::uint8_t>(c));
  }
  bool Empty() const {
    for (auto b : bits) {
      if (b != 0) return false;
    }
    return true;
  }
  bool operator==(const TCharSet&) const = default;
};

// Words keep at most this many characters; the rest of a longer word is
// dropped.
inline constexpr std::size_t kMaxWordLength = 61;
// A word's count in a word list stops here.
inline constexpr std::uint32_t kMaxWordCount = 65535;
inline constexpr std::size_t kDefaultStopWordCount = 22;

// Fills the defaults: the 22 English stop words (the list is cleared first;
// a sorted list takes them in sorted place, any other in their fixed order),
// the space characters 1-32, 42-47, 58-62, 92 and 96, and the include
// characters 0-9, A-Z, a-z, "_" and 128-254.
void InitTextIndexDefaults(TLanguageStringList& stop_words, TCharSet& space_chars, TCharSet& include_chars);
TCharSet DefaultSpaceChars();
TCharSet DefaultIncludeChars();

// Clears `words` and fills it with the distinct words of `text` (every byte
// counts, zeros too), each with its number of occurrences (at most 65535) as
// the item's value. The list is made sorted, without duplicates, and keeps
// its own language and sort ids: words that compare equal by that collation
// ignoring case are one word, spelt as at its first occurrence. Space
// characters end a word; include characters belong to it; any other
// character is dropped. With `wildcards`, "*" belongs to the word even when
// it is a space character.
void SplitTextIndexWords(std::string_view text, TLanguageStringList& words, bool wildcards,
                         const TCharSet& include_chars, const TCharSet& space_chars);

// The members 1 to 255 in ascending order (at most 255 characters).
std::string CharSetToText(const TCharSet& set);
// The set of the text's characters.
TCharSet TextToCharSet(std::string_view text);

// Text index keys: 68 bytes, within the engine's 522-byte key buffer.
inline constexpr std::size_t kTextIndexKeySize = 68;
inline constexpr std::size_t kTextIndexWordOffset = 3;
inline constexpr std::size_t kTextIndexRecordIdOffset = 64;

// Writes the key of `word` (byte 0 the value 1, bytes 1-2 the field number,
// bytes 3-63 the word upper-cased for the locale and zero-filled, bytes 64-67
// the record id) into `key`, which has room for kTextIndexKeySize bytes.
// Words longer than 61 characters keep their first 61, as the word rules do.
void BuildTextIndexKey(std::uint16_t language_id, std::uint16_t sort_id, std::uint16_t field_number,
                       std::string_view word, std::int32_t record_id, std::uint8_t* key);

}  // namespace engine
