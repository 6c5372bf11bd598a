// "Pasar Datos a Excel" of breakdowns: the workbook read back cell by cell,
// nothing to export, and what each state, group and history choice
// gathers.
#include <gtest/gtest.h>

#include <QFile>

#include "app/breakdowns/exportar_averias.h"

#include "tests/app/breakdowns/averias_fixture.h"

namespace averias::testing {
namespace {

namespace ss = platform::spreadsheet;

// Exports breakdowns from a small set of live and history rows and checks both the rows gathered
// and the workbook written. The criteria choose the rows: VehiSele 0 takes the one vehicle passed
// in, 1 takes those of the filter, and state, group and history narrow or widen the result.
// ReunirAveriasExcel is called directly where only the selection matters, while
// ExportarAveriasExcel also asks for a path, writes the file and reports the outcome.
class ExportarAveriasTest : public AveriasTest {
 protected:
  std::string Ruta(const char* nombre) const { return carpeta_ + "/" + nombre; }
  int Historica(int vehiculo, const QDate& entrada, TFila extra = {}) {
    TFila fila = {{"MATRICULA", vehiculo}, {"S_MATRICULA", "1234-ABC"}, {"FECHAINICIO", calc::DiaMotor(entrada)},
                  {"ESTADO", "R"}, {"COD_AVERIA", 900}};
    fila.insert(fila.end(), extra.begin(), extra.end());
    return Insertar("HistoAverias", fila);
  }
  // The entry dates gathered, "dd/MM" each.
  std::vector<std::string> Reunidas(const TCriteriosExcelAverias& c, bool historico) {
    // The rows keep the order in which they were gathered, so comparing with a list of dates
    // checks the sorting as well as the selection.
    std::vector<std::string> r;
    for (const TFilaExcelAveria& f : ReunirAveriasExcel(ctx(), c, v_, historico, {})) {
      r.push_back(f.FechaInicio.toString("dd/MM").toStdString());
    }
    return r;
  }
};

TEST_F(ExportarAveriasTest, LiveWithHistoryIsWrittenByPlateAndDateAsTypedCells) {
  common::TRespuestasSimuladas respuestas;
  Ejemplo();
  // This row is inserted after the live one but has the earlier entry date, so insertion order
  // alone cannot give the expected result.
  Historica(v_, QDate(2026, 1, 10), {{"FECHAFIN", Dia(2026, 1, 12)}, {"TOTAL_REP", 50.0}, {"KILOMETROS", 99000}});
  TCriteriosExcelAverias c;
  c.VehiSele = 0;
  c.ConHistorico = true;
  QString ruta;
  ASSERT_EQ(ExportarAveriasExcel(ctx(), c, v_, false, {}, [&] { return QString::fromStdString(Ruta("averias.xls")); },
                                 nullptr, &ruta),
            kit::TResultadoExcel::Escrito);
  EXPECT_TRUE(respuestas.Mostrados().empty());
  // The workbook is opened from the path the export reports back, not from the name handed to it.
  const ss::TWorkbook libro = ss::ReadWorkbook(ruta);
  const ss::TSheet& hoja = libro.ActiveSheet();
  const char* titulos[] = {"ESTADO",    "MATRICULA", "PEDIDO",      "FECHA INICIO", "TALLER",    "FECHA FIN",
                           "KILOMETROS", "HORAS",    "DIAS TALLER", "FACTURA",      "TOTAL MOB", "TOTAL MAT",
                           "TOTAL REP EXT", "TOTAL REP"};
  ASSERT_EQ(hoja.ColumnCount(), 14);
  for (int col = 1; col <= 14; ++col) EXPECT_EQ(hoja.Cell(1, col).TextValue(), titulos[col - 1]);
  // Row 1 holds the titles, so two breakdowns make three rows and the data starts at row 2.
  ASSERT_EQ(hoja.RowCount(), 3);
  // The history breakdown first (earlier entry), then the live one.
  EXPECT_EQ(hoja.Cell(2, 4).ToDate(), QDate(2026, 1, 10));
  EXPECT_EQ(hoja.Cell(2, 6).ToDate(), QDate(2026, 1, 12));
  EXPECT_EQ(hoja.Cell(2, 14).NumberValue(), 50);
  EXPECT_EQ(hoja.Cell(3, 1).TextValue(), "T");
  EXPECT_EQ(hoja.Cell(3, 2).TextValue(), "1234-ABC");
  EXPECT_EQ(hoja.Cell(3, 3).TextValue(), "PED-2026-0");
  EXPECT_EQ(hoja.Cell(3, 4).ToDate(), QDate(2026, 3, 1));
  EXPECT_EQ(hoja.Cell(3, 5).TextValue(), "TALLER NORTE");
  // The live breakdown has no exit date, and its cell must be empty rather than hold some default
  // date.
  EXPECT_TRUE(hoja.Cell(3, 6).IsEmpty());
  // The kind is checked as well as the value, since kilometres have to arrive as a number and not
  // as text.
  EXPECT_EQ(hoja.Cell(3, 7).Kind(), ss::TCellKind::Number);
  EXPECT_EQ(hoja.Cell(3, 7).NumberValue(), 101000);
  EXPECT_NEAR(hoja.Cell(3, 11).NumberValue(), 163.35, 1e-9);
  EXPECT_NEAR(hoja.Cell(3, 14).NumberValue(), 749.98, 1e-9);
}

TEST_F(ExportarAveriasTest, NothingGatheredWritesNoFile) {
  common::TRespuestasSimuladas respuestas;
  Ejemplo();
  TCriteriosExcelAverias c;
  c.VehiSele = 0;
  c.Estado = 1;  // "Reparadas": the example is still open
  // Records whether the export asked for a path. With no rows it must stop before that question,
  // show one message and return SinDatos.
  bool preguntado = false;
  EXPECT_EQ(ExportarAveriasExcel(
                ctx(), c, v_, false, {},
                [&] {
                  preguntado = true;
                  return QString::fromStdString(Ruta("nada.xlsx"));
                },
                nullptr),
            kit::TResultadoExcel::SinDatos);
  EXPECT_FALSE(preguntado);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para generar el archivo Excel");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Ruta("nada.xlsx"))));
}

// State (live rows only), group (its rows, the vehicle's only, or the
// field) and the history choice.
TEST_F(ExportarAveriasTest, CriteriaSelectTheBreakdowns) {
  common::TRespuestasSimuladas respuestas;
  const int abierta = Ejemplo();  // 01/03, MOTOR, open
  // This closed breakdown has its group only in its own field, with no group row of the vehicle's,
  // so only the field can match it to FRENOS.
  const int cerrada = Insertar("Averias", {{"MATRICULA", v_}, {"S_MATRICULA", "1234-ABC"}, {"ESTADO_AVER", 1},
                                           {"FECHAINICIO", Dia(2026, 2, 1)}, {"GRUPO_AVERIAS", frenos_}});
  Historica(v_, QDate(2026, 1, 10), {{"GRUPO_AVERIAS", frenos_}});
  // A history row without a group: it appears when history is included, but not when a group is
  // asked for.
  Historica(v_, QDate(2026, 1, 20));
  // Another vehicle's group row under the closed breakdown's number.
  Insertar("GrupoAveriaRealizada", {{"COD_AVERIA", cerrada}, {"MATRICULA", v_ + 50}, {"GRUPO_AVERIA", motor_}});
  (void)abierta;
  struct TCaso {
    const char* nombre;
    int estado, grupo;
    bool con_historico, historico;
    std::vector<std::string> fechas;
  };
  // State 1 with history still returns both archived rows, because the state filters only live
  // ones; they come first by date, 10/01 and 20/01 before 01/02. Searching for MOTOR finds only
  // 01/03, as the group row under the closed breakdown's number belongs to another vehicle. States
  // -1 and 2 both leave the live rows unfiltered.
  const std::vector<TCaso> casos = {
      {"sin estado", -1, 0, false, false, {"01/02", "01/03"}},
      {"en taller", 0, 0, false, false, {"01/03"}},
      {"reparadas", 1, 0, false, false, {"01/02"}},
      {"todas", 2, 0, false, false, {"01/02", "01/03"}},
      {"grupo por filas", -1, motor_, false, false, {"01/03"}},
      {"grupo por campo", -1, frenos_, false, false, {"01/02"}},
      {"con historico", 1, 0, true, false, {"10/01", "20/01", "01/02"}},
      {"historico con grupo", -1, frenos_, false, true, {"10/01"}},
  };
  for (const TCaso& caso : casos) {
    TCriteriosExcelAverias c;
    c.VehiSele = 0;
    c.Estado = caso.estado;
    c.Grupo = caso.grupo;
    c.ConHistorico = caso.con_historico;
    EXPECT_EQ(Reunidas(c, caso.historico), caso.fechas) << caso.nombre;
  }
  // Every vehicle of the filter: the other vehicle has none.
  TCriteriosExcelAverias todos;
  todos.VehiSele = 1;
  // The vehicle passed is 0 because the filter chooses them. The 2 are the live breakdowns; the
  // two history rows are not counted, as history was not asked for.
  EXPECT_EQ(ReunirAveriasExcel(ctx(), todos, 0, false, {}).size(), 2u);
}

}  // namespace
}  // namespace averias::testing
