// The older archives' block decoder: a hand-built block of each kind of item
// decodes to known bytes, and malformed blocks are refused.
#include "schema/backup/lzrw1kh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace schema::backup {
namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> valores) {
  std::vector<std::uint8_t> b;
  for (int v : valores) b.push_back(static_cast<std::uint8_t>(v));
  return b;
}

std::string Texto(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

// Exactly sixteen items: a literal, a copy of offset 1 and length 18 over
// the byte it repeats, a run of 4,111, thirteen literals; so no second
// control word follows.
std::vector<std::uint8_t> BloqueDeDieciseis() {
  std::vector<std::uint8_t> b = Bytes({0, 0x60, 0x00, 'a', 0x00, 0x1F, 0x00, 0x0F, 0xFF, 'z'});
  for (char c = 'b'; c <= 'n'; ++c) b.push_back(static_cast<std::uint8_t>(c));
  return b;
}

TEST(Lzrw1khTest, HandBuiltBlocksDecodeToKnownBytes) {
  const auto guardado = LZRW1KHDecompress(Bytes({128, 'H', 'o', 'l', 'a'}));
  ASSERT_TRUE(guardado);
  EXPECT_EQ(Texto(*guardado), "Hola");

  const auto vacio = LZRW1KHDecompress(Bytes({128}));
  ASSERT_TRUE(vacio);
  EXPECT_TRUE(vacio->empty());

  const auto dieciseis = LZRW1KHDecompress(BloqueDeDieciseis());
  ASSERT_TRUE(dieciseis);
  EXPECT_EQ(Texto(*dieciseis), std::string(19, 'a') + std::string(4111, 'z') + "bcdefghijklmn");

  // A seventeenth item reads the next control word (one literal).
  std::vector<std::uint8_t> diecisiete = BloqueDeDieciseis();
  for (int v : {0x00, 0x00, int{'!'}}) diecisiete.push_back(static_cast<std::uint8_t>(v));
  const auto mas = LZRW1KHDecompress(diecisiete);
  ASSERT_TRUE(mas);
  EXPECT_EQ(Texto(*mas), std::string(19, 'a') + std::string(4111, 'z') + "bcdefghijklmn!");
}

TEST(Lzrw1khTest, MalformedBlocksAreRefused) {
  struct Caso {
    const char* nombre;
    std::vector<std::uint8_t> bloque;
  };
  std::vector<std::uint8_t> largo(kMaxLzrwBlock + 1, 'x');
  largo[0] = 128;
  // Nine runs of 4,111 bytes: more than a decoded block may hold.
  std::vector<std::uint8_t> desborde = Bytes({0, 0xFF, 0x80});
  for (int i = 0; i < 9; ++i) {
    for (int v : {0x00, 0x0F, 0xFF, int{'r'}}) desborde.push_back(static_cast<std::uint8_t>(v));
  }
  const std::vector<Caso> casos = {
      {"empty", {}},
      {"too long", largo},
      {"cut control word", Bytes({0, 0x80})},
      {"copy before the start", Bytes({0, 0x80, 0x00, 0x00, 0x2F})},
      {"copy further back than written", Bytes({0, 0x40, 0x00, 'a', 0x00, 0x2F})},
      {"cut copy item", Bytes({0, 0x80, 0x00, 0x00})},
      {"cut run item", Bytes({0, 0x80, 0x00, 0x00, 0x0F, 0xFF})},
      {"decodes past the limit", desborde},
  };
  for (const Caso& caso : casos) {
    EXPECT_FALSE(LZRW1KHDecompress(caso.bloque)) << caso.nombre;
  }
}

}  // namespace
}  // namespace schema::backup
