// The read-only viewers' navigator over a page's rows: where each step
// lands from the first, a middle, the last and an unlisted row, held
// within the list; an empty list lands nowhere.
#include <gtest/gtest.h>

#include <vector>

#include "app/kit/pagina_documento.h"

namespace kit::navegador_visor_test {
namespace {

struct TFila {
  int Codigo;
};

struct TCaso {
  int actual;
  int paso;
  int destino;
};

TEST(NavegadorVisorTest, EachStepLandsWithinTheList) {
  const std::vector<TFila> filas = {{30}, {10}, {20}};
  const TCaso casos[] = {
      {30, -2, 30}, {30, -1, 30}, {30, 1, 10},  {30, 2, 20},   // from the first row
      {10, -2, 30}, {10, -1, 30}, {10, 1, 20},  {10, 2, 20},   // from the middle one
      {20, -2, 30}, {20, -1, 10}, {20, 1, 20},  {20, 2, 20},   // from the last one
      {99, 1, 10},  {99, -1, 30}, {99, 2, 20},  {0, -2, 30}};  // a code not listed: the first row
  for (const TCaso& c : casos) {
    EXPECT_EQ(CodigoTrasPaso(filas, c.actual, c.paso), c.destino) << c.actual << " " << c.paso;
  }
}

TEST(NavegadorVisorTest, AnEmptyListLandsNowhere) {
  EXPECT_EQ(CodigoTrasPaso(std::vector<TFila>{}, 5, 1), 0);
  EXPECT_EQ(CodigoTrasPaso(std::vector<TFila>{{7}}, 7, -1), 7);
}

}  // namespace
}  // namespace kit::navegador_visor_test
