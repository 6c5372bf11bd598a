// The expired-equipment list: the notice margin and texts, the days column
// sorted by its text, renewal from the list with its receipt row, and the
// deletion of a notice row that leaves the line.
#include <gmock/gmock.h>

#include "app/ppe/caduca_epi.h"
#include "tests/app/ppe/epi_fixture.h"

namespace ppe::testing {
namespace {

using ::testing::ElementsAre;

class CaducaEpiTest : public EpiTest {
 protected:
  QString Ini() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
  // A catalogue line of 10 days' life delivered `dias` days before today.
  int Linea(int persona, int vida_dias, int hace) {
    TEditorEpi ed(ctx(), TModoEpi::Anadir, persona);
    ed.Mostrar();
    ed.ElegirEquipo(botas_);
    ed.Datos.vida = vida_dias;
    ed.Datos.tiempo = "D";
    ed.Datos.cantidad = 1;
    ed.Datos.entrega = hoy_.addDays(-hace);
    return ed.Aceptar() ? ed.Linea() : 0;
  }
  std::vector<std::string> Dias(const TCaducaEpi& c) {
    std::vector<std::string> v;
    for (const TFilaCaducaEpi& f : c.Filas()) v.push_back(f.dias.toStdString());
    return v;
  }
};

TEST_F(CaducaEpiTest, MarginTextsOrderAndDeletion) {
  Linea(juan_, 31, 0);  // 31 days: no notice
  Linea(juan_, 30, 0);
  Linea(juan_, 3, 0);
  const int ayer = Linea(juan_, 0, 1);
  TCaducaEpi lista(ctx(), Ini());
  lista.Mostrar();
  lista.ElegirPersona(juan_);
  EXPECT_THAT(Dias(lista), ElementsAre("Hace 1 día", "Faltan 3 días", "Faltan 30 días"));
  lista.ClicTitulo("DIASFALTAN");
  EXPECT_EQ(lista.Indice(), "Orden_Dias");
  EXPECT_THAT(Dias(lista), ElementsAre("Faltan 3 días", "Faltan 30 días", "Hace 1 día"));

  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  ASSERT_TRUE(lista.Eliminar(2));
  EXPECT_EQ(respuestas.Mostrados()[0].texto.toStdString(),
            "E.P.I.: BOTAS DE SEGURIDAD\nPersonal: JUAN PÉREZ GÓMEZ\nCaducidad: " +
                hoy_.addDays(-1).toString("dd/MM/yyyy").toStdString());
  EXPECT_EQ(lista.Filas().size(), 2u);
  EXPECT_EQ(Contar("DatosEpi", "Where Codigo = " + std::to_string(ayer)), 1);
}

TEST_F(CaducaEpiTest, RenewalFromTheListStagesOnlyItsReceiptRow) {
  const int vieja = Linea(ana_, 3, 0);
  ASSERT_GT(vieja, 0);
  Borrar("AuxEpi", 1, calc::TBase::Local);
  TCaducaEpi lista(ctx(), Ini());
  lista.Mostrar();
  lista.ElegirPersona(ana_);
  ASSERT_EQ(lista.Filas().size(), 1u);
  common::TRespuestasSimuladas respuestas;
  estado().Derechos = {true, false, true};
  EXPECT_FALSE(lista.PuedeRenovar());
  estado().Derechos = {true, true, true};
  ASSERT_TRUE(lista.PuedeRenovar());
  TEditorEpi ed(ctx(), TModoEpi::Renovar, ana_, lista.Filas()[0].linea);
  ed.Mostrar();
  ed.Datos.vida = 365;  // beyond the notice days: the renewed item leaves the list
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Contar("AuxEpi", {}, calc::TBase::Local), 0);
  respuestas.EnCola({0});
  EXPECT_TRUE(lista.PrepararActaRenovacion(ed.Linea()));
  EXPECT_EQ(Contar("AuxEpi", "Where Acta_Entrega = True", calc::TBase::Local), 1);
  lista.Refrescar();
  EXPECT_TRUE(lista.Filas().empty());
}

}  // namespace
}  // namespace ppe::testing
