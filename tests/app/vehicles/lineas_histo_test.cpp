// Tool allotment history: the lines shown per archived vehicle and their
// total, "Todos los Registros" on them only, the criteria kept in
// Config.ini, and the printed list's staged rows and sums.
#include <gtest/gtest.h>

#include "app/vehicles/histo_dotacion.h"
#include "platform/ini_file.h"
#include "tests/app/vehicles/lineas_fixture.h"

namespace vehicles::testing {
namespace {

// Runs the archived vehicles' tool lines against database tables in a temp folder, with three
// archived vehicles of two companies to choose from. The same criteria struct goes to the listing,
// the total and the bulk delete, so the first test can check that the three agree on which lines
// are shown. The printed list works in two steps: PrepararListaHistoDotacion fills the local table
// ListaDotacion, and SumasListaDotacion then adds up whatever that table holds. The remaining
// tests write criteria and window sizes to Config.ini and read them back through the module's own
// functions.
class HistoDotacionTest : public LineasTest {
 protected:
  void SetUp() override {
    LineasTest::SetUp();
    a_ = Archivado(11, "1111-AAA", 1, "NORTE");
    b_ = Archivado(22, "2222-BBB", 1, "NORTE");
    c_ = Archivado(33, "3333-CCC", 2, "SUR");
    llave_ = Insertar("Herramientas", {{"HERRAMIENTA", "LLAVE"}});
  }
  // Lines point at COD_MATRI, not at the row's own CODIGO, so the struct returned carries the code
  // given here and the inserted row's code is dropped.
  TVehiculoHistorico Archivado(int codigo, const char* matricula, int empresa, const char* s_empresa) {
    Insertar("HistoMatriculas", {{"COD_MATRI", codigo}, {"MATRICULA", matricula}, {"EMPRESA", empresa},
                                 {"S_EMPRESA", s_empresa}, {"ESTADO_VEHI", "0"}});
    return {codigo, empresa, matricula, "", "", s_empresa};
  }
  // The amount is passed in, not worked out from quantity and price, and TOTAL is 21% above it. A
  // sum taken from the wrong column would show: amounts of 10 and 50 give 60, their totals 72.60.
  // The row holds the tool's name but no tool code.
  int Linea(int vehiculo, const char* herramienta, double cantidad, double precio, double importe,
            const engine::TValue& alta, const engine::TValue& baja) {
    return Insertar("HistoDotacion", {{"MATRICULA", vehiculo}, {"S_HERRAMIENTA", herramienta},
                                      {"CANTIDAD", cantidad}, {"PRECIO", precio}, {"IMPORTE", importe},
                                      {"TOTAL", importe * 1.21}, {"FECHA_ALTA", alta}, {"FECHA_BAJA", baja},
                                      {"MOTIVO_BAJA", "ROTA"}});
  }
  TVehiculoHistorico a_, b_, c_;
  int llave_ = 0;
};

TEST_F(HistoDotacionTest, AllRecordsDeletesOnlyTheLinesShown) {
  Linea(11, "LLAVE", 1, 10, 10, Dia(2025, 1, 1), Dia(2026, 1, 1));
  Linea(11, "GATO", 1, 50, 50, Dia(2025, 1, 1), Dia(2026, 1, 1));
  Linea(22, "LLAVE", 1, 10, 10, Dia(2025, 1, 1), Dia(2026, 1, 1));

  TCriteriosHistoDotacion c;
  // Without criteria both lines count: 10 + 50. The text ends in a space, which is part of the
  // expected value.
  EXPECT_EQ(TextoImporteTotal(ctx(), 11, c), "Importe total: 60,00 ");
  // The criterion is a code from Herramientas while the lines store only the name, so the match
  // has to work through "LLAVE".
  c.herramienta = llave_;
  EXPECT_EQ(FilasHistoDotacion(ctx(), 11, c, {}).size(), 1u);
  EXPECT_EQ(TextoImporteTotal(ctx(), 11, c), "Importe total: 10,00 ");
  // A vehicle without lines gives an empty text, not a total of 0,00.
  EXPECT_EQ(TextoImporteTotal(ctx(), 33, c), "");

  common::TRespuestasSimuladas r;
  // Answer 0 accepts the question; each deletion that asks needs its own queued answer.
  r.EnCola({0});
  EXPECT_EQ(EliminarTodosHistoDotacion(ctx(), 11, c), 1);
  EXPECT_EQ(Textos("HistoDotacion", "S_HERRAMIENTA", " Where Matricula = 11"), (std::vector<std::string>{"GATO"}));
  EXPECT_EQ(Contar("HistoDotacion", " Where Matricula = 22"), 1);
  r.EnCola({0});
  EXPECT_EQ(EliminarTodosHistoDotacion(ctx(), 11, {}), 1);
  EXPECT_EQ(Contar("HistoDotacion"), 1);
  // Nothing shown: the message, nothing asked.
  EXPECT_EQ(EliminarTodosHistoDotacion(ctx(), 11, {}), 0);
  EXPECT_EQ(Dialogos(r).last(), "La base de datos Histórico de Dotación está vacía.");
}

TEST_F(HistoDotacionTest, LinesShowTheirStoredAmountAndDuration) {
  // 15 December to 10 January is 26 days, short of a full month, and is still shown as "1 mes".
  Linea(11, "LLAVE", 2.5, 10, 25, Dia(2025, 12, 15), Dia(2026, 1, 10));
  const std::vector<TFilaHistoDotacion> filas = FilasHistoDotacion(ctx(), 11, {}, "Orden_FechaB");
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0].importe, 25);
  EXPECT_EQ(filas[0].duracion, "1 mes");
  // A vehicle of another company is left out by the company criterion.
  TCriteriosHistoDotacion norte;
  norte.empresa = 1;
  // Vehicle 22 has no lines here and is counted all the same.
  EXPECT_EQ(VehiculosHistoDotacion(ctx(), norte, "Orden_Matri").size(), 2u);
  // The program's own vehicle filter applies on top of the criteria: all three were archived with
  // state "0", so state 1 leaves none.
  estado().FiltroVehiculos.Estado = 1;
  EXPECT_EQ(VehiculosHistoDotacion(ctx(), {}, "Orden_Matri").size(), 0u);
}

TEST_F(HistoDotacionTest, CriteriaAreKeptInConfigIni) {
  GuardarCriteriosHistoDotacion(estado().RutaConfigIni(), {3, llave_, {2026, 1, 2}, {}});
  const TCriteriosHistoDotacion c = LeerCriteriosHistoDotacion(estado().RutaConfigIni());
  EXPECT_EQ(c.empresa, 3);
  EXPECT_EQ(c.herramienta, llave_);
  EXPECT_EQ(c.desde, QDate(2026, 1, 2));
  EXPECT_FALSE(c.hasta.isValid());
  // A stored 30/12/1899, day zero of OLE Automation dates, reads as no date.
  platform::TIniFile(estado().RutaConfigIni()).WriteString("HistoDotacion", "FechaAl", "30/12/1899");
  EXPECT_FALSE(LeerCriteriosHistoDotacion(estado().RutaConfigIni()).hasta.isValid());
}

// The window's size never below 800 x 600 and its panels within their
// bounds, whatever Config.ini holds (missing keys read as 0).
TEST_F(HistoDotacionTest, TheWindowAndItsPanelsKeepTheirBounds) {
  const QString ini = estado().RutaConfigIni();
  const auto panel = [&](const char* clave, int minimo, int maximo) {
    return LeerMedidaPanel(ini, "HistoDotacion", clave, minimo, maximo);
  };
  const TTamanoLista nada = LeerTamanoLista(ini, ClavesTamanoHistoDotacion());
  EXPECT_EQ(nada.ancho, 800);
  EXPECT_EQ(nada.alto, 600);
  // The missing key reads as 0 and is raised to the lower bound.
  EXPECT_EQ(panel("Ancho", kPanelVehiculosMinimo, kPanelVehiculosMaximo), 182);
  EXPECT_EQ(panel("Alto", kPanelNotasMinimo, kPanelNotasMaximo), 74);
  GuardarTamanoLista(ini, ClavesTamanoHistoDotacion(), {1024, 700});
  GuardarMedidaPanel(ini, "HistoDotacion", "Ancho", 900);
  GuardarMedidaPanel(ini, "HistoDotacion", "Alto", 100);
  const TTamanoLista guardado = LeerTamanoLista(ini, ClavesTamanoHistoDotacion());
  EXPECT_EQ(guardado.ancho, 1024);
  EXPECT_EQ(guardado.alto, 700);
  // The 900 saved above comes back cut to the upper bound, while the height of 100 lies within its
  // range and is unchanged.
  EXPECT_EQ(panel("Ancho", kPanelVehiculosMinimo, kPanelVehiculosMaximo), 580);
  EXPECT_EQ(panel("Alto", kPanelNotasMinimo, kPanelNotasMaximo), 100);
  // The window's width has its own key, FormAncho; "Ancho" in the same section belongs to the
  // panel.
  EXPECT_EQ(platform::TIniFile(ini).ReadString("HistoDotacion", "FormAncho", {}), "1024");
}

TEST_F(HistoDotacionTest, ThePrintedListStagesStoredAmountsAndSumsThemPerBand) {
  Linea(11, "LLAVE", 2.5, 10, 25, Dia(2025, 12, 15), Dia(2026, 1, 10));
  Linea(11, "GATO", 1, 40, 40, Dia(2025, 6, 1), Dia(2026, 2, 1));
  Linea(22, "LLAVE", 1, 10, 10, Dia(2024, 6, 1), Dia(2025, 2, 1));
  Linea(33, "FOCO", 1, 7, 7, Dia(2025, 6, 1), Dia(2026, 2, 1));

  // With false only the selected vehicle's lines are staged: 25 + 40 = 65.
  EXPECT_EQ(PrepararListaHistoDotacion(ctx(), a_, false, {}), 2);
  EXPECT_EQ(SumasListaDotacion(ctx()).total, 65);
  const std::string llave = " Where S_Herramienta = 'LLAVE'";
  EXPECT_EQ(Primera("ListaDotacion", "IMPORTE", llave, calc::TBase::Local).Float(), 25);
  // The quantity 2.5 is staged as 3, so the half goes up and not to the even 2.
  EXPECT_EQ(Primera("ListaDotacion", "CANTIDAD_BAJA", llave, calc::TBase::Local).Integer(), 3);
  EXPECT_EQ(Primera("ListaDotacion", "S_MATRICULA", llave, calc::TBase::Local).String(), "1111-AAA");
  EXPECT_TRUE(Primera("ListaDotacion", "LISTA_HISTO", llave, calc::TBase::Local).Boolean());

  // Every vehicle of the selected one's company, within the dates (not
  // the tool).
  TCriteriosHistoDotacion c;
  // Vehicle 22's line was added in 2024 and removed in February 2025. It drops out, so the limit
  // is held against the date added, not the date removed.
  c.desde = QDate(2025, 1, 1);
  c.herramienta = llave_;
  // GATO is staged despite the tool criterion, and FOCO is left out as the other company's. The
  // total stays at 65, which also shows that the rows of the earlier run were replaced.
  EXPECT_EQ(PrepararListaHistoDotacion(ctx(), a_, true, c), 2);
  const TSumasHistoDotacion s = SumasListaDotacion(ctx());
  EXPECT_EQ(s.total, 65);
  EXPECT_EQ(s.empresa.at("NORTE"), 65);
  EXPECT_EQ(s.vehiculo.at({"NORTE", "1111-AAA"}), 65);
  // Asked with count because at() would throw for a vehicle that has no band.
  EXPECT_EQ(s.vehiculo.count({"NORTE", "2222-BBB"}), 0u);
  // The flag picks the prefix, Empre or Matri, and the list's order gives the rest; an empty order
  // falls back to Herra.
  EXPECT_EQ(IndiceInformeHistoDotacion("Orden_FechaB", true), "Empre_FechaB");
  EXPECT_EQ(IndiceInformeHistoDotacion("", false), "Matri_Herra");
}

}  // namespace
}  // namespace vehicles::testing
