// The document page frame over the kind the kit's tests declare (a
// machine's breakdowns): the owner's rows read and totalled, a title click
// that sorts saved and read back by the next page, a title that does not
// sort leaving the order, blank saved dates read as none, and the rights
// asked before the editor opens.
#include "app/kit/pagina_lista_documentos.h"

#include <gtest/gtest.h>

#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/calc/calc_fixture.h"

namespace kit::pagina_lista_documentos_test {
namespace {

using calc::testing::CalcTest;

// Tries the document page frame through a small page of its own over AveriasEqui. Mostrar reads
// the saved order and start date from the ini file, then Refrescar queries the owner's rows,
// copies them into TFilaPrueba records, totals them and picks the current one. ClicTitulo changes
// the order and reads the rows again. Pages built in the same test share one ini path and one page
// state, which is how a second page finds what the first one left.
struct TFilaPrueba {
  int Codigo = 0;
  double Total = 0;
};

// Pairs a column title with the name of the order it gives. TOTAL_REP is left out on purpose of
// the tests: a title without a pair here must not sort.
constexpr TOrdenColumna kOrdenes[] = {{"FECHAINICIO", "Orden_Fecha"}, {"HORAS", "Orden_Horas"}};

class TPaginaPrueba : public TPaginaDocumentos<TFilaPrueba> {
 public:
  TPaginaPrueba(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString ini)
      : TPaginaDocumentos(ctx, estado, std::move(ini),
                          {QStringLiteral("AveriasPrueba"), QStringLiteral("La base de datos de Pruebas está vacía."),
                           QStringLiteral("Error al editar Prueba."), QStringLiteral("Error al eliminar Prueba."),
                           kOrdenes}) {}

  // The order has to be read before Refrescar runs, because OrdenSql puts it into the query.
  void Mostrar(int equipo) {
    vehiculo_ = equipo;
    {
      // The inner block closes the ini file before the rows are read.
      const platform::TIniFile ini(ini_);
      LeerOrden(ini);
      desde = LeerFecha(ini, "FechaDel");
    }
    Refrescar();
  }
  void Refrescar() {
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select * Into Memory DbPrueba from AveriasEqui",
                       "Where Cod_Equipo = " + std::to_string(vehiculo_), OrdenSql()});
    // LeerFilas calls the lambda for the rows of the query and returns the sum of the member named
    // last: for equipment 7, 100.5 + 20.25 + 3 = 123.75.
    total = LeerFilas(
        q,
        [](calc::TConsulta& c, TFilaPrueba& f) {
          f.Codigo = calc::Entero(c.Campo("CODIGO"));
          f.Total = calc::Numero(c.Campo("TOTAL_REP"));
        },
        &TFilaPrueba::Total);
    // Must follow LeerFilas, since it picks the last of the rows just read. With no order chosen
    // that is the last one entered.
    actual_ = Ultima();
  }
  bool ClicTitulo(const QString& columna) {
    // False means the title has no order, so the rows are not queried again.
    const bool ordena = OrdenarPorTitulo(columna);
    if (ordena) Refrescar();
    return ordena;
  }

  double total = 0;
  QDate desde;
};

class PaginaListaDocumentosTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ini_ = QString::fromStdString(carpeta_) + "/Config.ini";
    // Oldest by date is the most hours; the table's order is the entry's.
    Averia(7, Dia(2026, 3, 1), 2, 100.5);
    Averia(7, Dia(2026, 1, 1), 9, 20.25);
    Averia(7, Dia(2026, 2, 1), 5, 3);
    // A row of another owner. If the owner condition failed, its 999 would show at once in the
    // totals of equipment 7.
    Averia(8, Dia(2026, 1, 5), 1, 999);
  }
  int Averia(int equipo, const engine::TValue& fecha, double horas, double total) {
    return Insertar("AveriasEqui",
                    {{"COD_EQUIPO", equipo}, {"FECHAINICIO", fecha}, {"HORAS", horas}, {"TOTAL_REP", total}});
  }
  std::vector<double> Totales(const TPaginaPrueba& p) const {
    std::vector<double> t;
    for (const TFilaPrueba& f : p.Filas()) t.push_back(f.Total);
    return t;
  }

  QString ini_;
  app::lists::TPageState estado_pagina_{"FormPrueba"};
};

TEST_F(PaginaListaDocumentosTest, TheOwnersRowsInTheOrderATitleGivesKeptForTheNextPage) {
  TPaginaPrueba p(ctx(), estado_pagina_, ini_);
  p.Mostrar(7);
  EXPECT_EQ(Totales(p), (std::vector<double>{100.5, 20.25, 3}));
  EXPECT_DOUBLE_EQ(p.total, 123.75);
  ASSERT_NE(p.FilaActual(), nullptr);
  EXPECT_EQ(p.FilaActual()->Total, 3);  // the newest listed

  // The title is given in lower case and still finds FECHAINICIO. The dates January, February,
  // March give 20.25, 3, 100.5.
  EXPECT_TRUE(p.ClicTitulo("fechainicio"));
  EXPECT_EQ(Totales(p), (std::vector<double>{20.25, 3, 100.5}));
  EXPECT_FALSE(p.ClicTitulo("TOTAL_REP"));  // does not sort: the order stays
  EXPECT_EQ(p.Orden(), "Orden_Fecha");

  // A second page object, so its order can only come from what the first click stored.
  TPaginaPrueba otra(ctx(), estado_pagina_, ini_);
  otra.Mostrar(7);
  EXPECT_EQ(otra.Orden(), "Orden_Fecha");
  EXPECT_EQ(Totales(otra), (std::vector<double>{20.25, 3, 100.5}));
  // Ascending hours 2, 5, 9 give the totals 100.5, 3, 20.25.
  EXPECT_TRUE(otra.ClicTitulo("HORAS"));
  EXPECT_EQ(Totales(otra), (std::vector<double>{100.5, 3, 20.25}));
}

TEST_F(PaginaListaDocumentosTest, ABlankSavedDateIsNoCriterion) {
  for (const auto& [guardada, esperada] :
       {std::pair{QStringLiteral("  /  /    "), QDate()}, {QStringLiteral("__/__/____"), QDate()},
        {QString(), QDate()}, {QStringLiteral("05/02/2026"), QDate(2026, 2, 5)}}) {
    {
      // The block ends the writer's life before the page opens the same file to read it.
      platform::TIniFile ini(ini_);
      ini.WriteString("AveriasPrueba", "FechaDel", guardada);
    }
    TPaginaPrueba p(ctx(), estado_pagina_, ini_);
    p.Mostrar(7);
    EXPECT_EQ(p.desde, esperada) << guardada.toStdString();
  }
}

TEST_F(PaginaListaDocumentosTest, TheRightsAskedBeforeTheEditorOpens) {
  common::TRespuestasSimuladas respuestas;
  TPaginaPrueba p(ctx(), estado_pagina_, ini_);
  p.Mostrar(0);  // no owner chosen: nothing to add to, and nothing said
  EXPECT_FALSE(p.PuedeAnadir());
  EXPECT_TRUE(respuestas.Mostrados().empty());
  EXPECT_FALSE(p.PuedeEditar());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Error al editar Prueba.");
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "La base de datos de Pruebas está vacía.");
  EXPECT_FALSE(p.PuedeEliminar());
  EXPECT_EQ(respuestas.Mostrados().back().titulo, "Error al eliminar Prueba.");

  p.Mostrar(8);
  EXPECT_TRUE(p.PuedeAnadir());
  EXPECT_TRUE(p.PuedeEditar());
  // The right is withdrawn with the page already loaded, so PuedeEditar has to look at it on each
  // call rather than when the rows are read.
  estado().Derechos.fModificar = false;
  EXPECT_FALSE(p.PuedeEditar());
  EXPECT_TRUE(respuestas.Mostrados().back().texto.contains("No tiene suficientes derechos"));
}

}  // namespace
}  // namespace kit::pagina_lista_documentos_test
