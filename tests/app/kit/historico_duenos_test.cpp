// The two lists of a history screen over a kind the test declares (owners
// and their records held in memory, so each case states its lists): the
// owner chosen stands on its first or its newest record, the chosen owner
// survives a refresh while listed, an owner that left gives way to the
// first, an empty owner list reads no records, a re-order keeps the
// current record, and a grid row that is not listed changes nothing.
#include "app/kit/historico_duenos.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace kit::historico_duenos_test {
namespace {

struct TDuenoPrueba {
  int Clave = 0;
};

struct TRegistroPrueba {
  int Codigo = 0;
  double Total = 0;
};

class THistoPrueba : public THistoDuenos<TDuenoPrueba, TRegistroPrueba> {
 public:
  explicit THistoPrueba(TRegistroInicial inicial = TRegistroInicial::Primero) : THistoDuenos(inicial) {}

  std::vector<TDuenoPrueba> duenos;
  std::map<int, std::vector<TRegistroPrueba>> registros;
  std::vector<int> leidos;          // the owners whose records were read
  std::vector<int> elegidos;        // each current record shown (0: none)
  int veces_duenos = 0;

  void Reordenar() { ReordenarRegistros(); }

 protected:
  std::vector<TDuenoPrueba> LeerListaDuenos() override { return duenos; }
  int CodigoDueno(const TDuenoPrueba& d) const override { return d.Clave; }
  std::vector<TRegistroPrueba> LeerListaRegistros(int dueno) override {
    leidos.push_back(dueno);
    return registros[dueno];
  }
  void AlLeerDuenos() override { ++veces_duenos; }
  void AlElegirRegistro(const TRegistroPrueba* r) override { elegidos.push_back(r == nullptr ? 0 : r->Codigo); }
};

void Poblar(THistoPrueba& h) {
  h.duenos = {{7}, {3}, {9}};
  h.registros[7] = {{70, 10.5}, {71, 2.25}, {72, 1}};
  h.registros[3] = {{30, 4}};
}

TEST(HistoDuenosTest, AChosenOwnerStandsOnItsFirstOrItsNewestRecord) {
  struct TCaso {
    TRegistroInicial inicial;
    int esperado;
  };
  for (const TCaso& caso : {TCaso{TRegistroInicial::Primero, 70}, TCaso{TRegistroInicial::Ultimo, 72}}) {
    THistoPrueba h(caso.inicial);
    Poblar(h);
    h.Refrescar();
    EXPECT_EQ(h.Dueno(), 7);
    EXPECT_EQ(h.Actual(), caso.esperado);
    ASSERT_NE(h.RegistroActual(), nullptr);
    EXPECT_EQ(h.RegistroActual()->Codigo, caso.esperado);
    EXPECT_DOUBLE_EQ(h.TotalRegistros(), 13.75);
  }
}

TEST(HistoDuenosTest, ARefreshKeepsTheChosenOwnerWhileListedElseTheFirst) {
  THistoPrueba h;
  Poblar(h);
  h.Refrescar();
  h.ElegirDueno(3);
  h.Refrescar();
  EXPECT_EQ(h.Dueno(), 3) << "still listed: it stays chosen";
  EXPECT_EQ(h.Actual(), 30);
  h.duenos = {{9}, {7}};  // owner 3 left the history
  h.Refrescar();
  EXPECT_EQ(h.Dueno(), 9);
  EXPECT_TRUE(h.Registros().empty());
  EXPECT_EQ(h.RegistroActual(), nullptr);
  EXPECT_EQ(h.elegidos.back(), 0);
}

TEST(HistoDuenosTest, AnEmptyOwnerListReadsNoRecords) {
  THistoPrueba h;
  Poblar(h);
  h.duenos.clear();
  h.registros[0] = {{1, 5}};  // what an owner code of 0 would wrongly list
  h.Refrescar();
  EXPECT_EQ(h.Dueno(), 0);
  EXPECT_TRUE(h.Registros().empty());
  EXPECT_TRUE(h.leidos.empty());
  EXPECT_EQ(h.veces_duenos, 1);
  EXPECT_EQ(h.elegidos, std::vector<int>{0});
}

TEST(HistoDuenosTest, AReorderKeepsTheCurrentRecordAndAFreshListDoesNot) {
  THistoPrueba h;
  Poblar(h);
  h.Refrescar();
  h.ElegirRegistro(71);
  h.registros[7] = {{72, 1}, {71, 2.25}, {70, 10.5}};  // the new order
  h.Reordenar();
  EXPECT_EQ(h.Actual(), 71);
  h.registros[7] = {{72, 1}, {70, 10.5}};  // 71 went meanwhile
  h.Reordenar();
  EXPECT_EQ(h.Actual(), 72);
  h.ElegirRegistro(70);
  h.ElegirDueno(7);
  EXPECT_EQ(h.Actual(), 72) << "choosing the owner again starts on its first record";
}

TEST(HistoDuenosTest, AGridRowThatIsNotListedChangesNothing) {
  THistoPrueba h;
  Poblar(h);
  h.Refrescar();
  const std::size_t lecturas = h.leidos.size(), elecciones = h.elegidos.size();
  for (int fila : {-1, 3, 99}) EXPECT_FALSE(h.ElegirDuenoEnFila(fila)) << fila;
  for (int fila : {-1, 3}) EXPECT_FALSE(h.ElegirRegistroEnFila(fila)) << fila;
  EXPECT_EQ(h.leidos.size(), lecturas);
  EXPECT_EQ(h.elegidos.size(), elecciones);
  EXPECT_EQ(h.Dueno(), 7);
  EXPECT_EQ(h.Actual(), 70);
  EXPECT_TRUE(h.ElegirRegistroEnFila(2));
  EXPECT_EQ(h.Actual(), 72);
  EXPECT_TRUE(h.ElegirDuenoEnFila(1));
  EXPECT_EQ(h.Dueno(), 3);
  EXPECT_EQ(h.Actual(), 30);
}

}  // namespace
}  // namespace kit::historico_duenos_test
