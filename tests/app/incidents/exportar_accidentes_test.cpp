// "Pasa Datos a Excel" of accidents: the workbook read back cell by cell,
// nothing to export, and what the criteria and the history choice gather.
#include <gtest/gtest.h>

#include <QFile>

#include "app/incidents/exportar_accidentes.h"

#include "tests/app/incidents/incidencias_fixture.h"

namespace incidencias::testing {
namespace {

namespace ss = platform::spreadsheet;

// Runs the accident export end to end and reads its workbook back, or calls just the gathering
// step and compares the dates it returns. Accidents are first inserted into the live and history
// tables; the criteria, the vehicle argument and the history flag then decide which are taken.
// Files go to the fixture's folder, and a simulator created before the export records the message
// boxes.
class ExportarAccidentesTest : public IncidenciasTest {
 protected:
  std::string Ruta(const char* nombre) const { return carpeta_ + "/" + nombre; }
  void Historico(int vehiculo, const QDate& fecha, double total) {
    Insertar("HistoAccidentes", {{"MATRICULA", vehiculo}, {"S_MATRICULA", "1234-BCD"},
                                 {"FECHA", calc::DiaMotor(fecha)}, {"TOTAL", total}, {"COD_ACCIDENTE", 900}});
  }
  // Keeps the order in which the rows were gathered, so one comparison checks both the selection
  // and the sorting. Dropping the year loses nothing because the accidents inserted here are all
  // of 2025.
  std::vector<std::string> Fechas(const TCriteriosExcelAccidentes& c, bool historico) {
    std::vector<std::string> r;
    for (const TFilaExcelAccidente& f : ReunirAccidentesExcel(ctx(), c, v_, historico, {})) {
      r.push_back(f.Fecha.toString("dd/MM").toStdString());
    }
    return r;
  }
};

TEST_F(ExportarAccidentesTest, LiveWithHistoryIsWrittenByDateAsTypedCells) {
  common::TRespuestasSimuladas respuestas;
  const int a = Ejemplo();
  ASSERT_TRUE(Salida(a, QDate(2025, 3, 5)));
  Historico(v_, QDate(2025, 1, 10), 50);
  TCriteriosExcelAccidentes c;
  // With 0 the export is limited to the vehicle passed as argument, v_. The history row joins
  // through ConHistorico, as the history argument stays false.
  c.VehiSele = 0;
  c.ConHistorico = true;
  QString ruta;
  ASSERT_EQ(ExportarAccidentesExcel(ctx(), c, v_, false, {},
                                    [&] { return QString::fromStdString(Ruta("Accidentes.xls")); }, nullptr, &ruta),
            kit::TResultadoExcel::Escrito);
  // The callback answers with an .xls name, so the path really written has to be taken from the
  // output argument.
  EXPECT_TRUE(ruta.endsWith("Accidentes.xlsx")) << ruta.toStdString();
  EXPECT_TRUE(respuestas.Mostrados().empty());
  const ss::TWorkbook libro = ss::ReadWorkbook(ruta);
  const ss::TSheet& hoja = libro.ActiveSheet();
  const char* titulos[] = {"MATRICULA",   "FECHA",       "CONDUCTOR", "KILOMETROS", "HORAS",
                           "COMUNICADO",  "FACTURA",     "TALLER",    "ENTRA TALLER", "SALE TALLER",
                           "DIAS TALLER", "TOTAL MOB",   "TOTAL MAT", "TOTAL REP EXT", "TOTAL"};
  ASSERT_EQ(hoja.ColumnCount(), 15);
  for (int col = 1; col <= 15; ++col) EXPECT_EQ(hoja.Cell(1, col).TextValue(), titulos[col - 1]);
  ASSERT_EQ(hoja.RowCount(), 3);
  // The history accident first (earlier date), then the live one.
  EXPECT_EQ(hoja.Cell(2, 2).ToDate(), QDate(2025, 1, 10));
  // The history row was inserted without workshop dates, so its days cell stays empty instead of
  // holding 0.
  EXPECT_TRUE(hoja.Cell(2, 11).IsEmpty());
  EXPECT_EQ(hoja.Cell(2, 15).NumberValue(), 50);
  EXPECT_EQ(hoja.Cell(3, 1).TextValue(), "1234-BCD");
  EXPECT_EQ(hoja.Cell(3, 2).ToDate(), QDate(2025, 3, 1));
  EXPECT_EQ(hoja.Cell(3, 4).Kind(), ss::TCellKind::Number);
  EXPECT_EQ(hoja.Cell(3, 4).NumberValue(), 101500);
  EXPECT_EQ(hoja.Cell(3, 8).TextValue(), "TALLER NORTE");
  EXPECT_EQ(hoja.Cell(3, 9).ToDate(), QDate(2025, 3, 1));
  EXPECT_EQ(hoja.Cell(3, 10).ToDate(), QDate(2025, 3, 5));
  EXPECT_EQ(hoja.Cell(3, 11).Kind(), ss::TCellKind::Number);
  // In on 1 March and out on 5 March: 5 - 1 = 4 days, stored as a number.
  EXPECT_EQ(hoja.Cell(3, 11).NumberValue(), 4);
  EXPECT_NEAR(hoja.Cell(3, 15).NumberValue(), 281.93, 1e-9);
}

TEST_F(ExportarAccidentesTest, NothingGatheredWritesNoFile) {
  common::TRespuestasSimuladas respuestas;
  TCriteriosExcelAccidentes c;
  c.VehiSele = 0;
  // Becomes true only if the export asks for a path, which it must not do when there is nothing to
  // write.
  bool preguntado = false;
  EXPECT_EQ(ExportarAccidentesExcel(ctx(), c, v_, false, {},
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

TEST_F(ExportarAccidentesTest, CriteriaSelectTheAccidents) {
  common::TRespuestasSimuladas respuestas;
  Ejemplo();  // 01/03, workshop, no driver
  Insertar("Accidentes", {{"MATRICULA", v_}, {"S_MATRICULA", "1234-BCD"}, {"FECHA", Dia(2025, 2, 1)},
                          {"CONDUCTOR", conductor_}});
  Historico(v_, QDate(2025, 1, 10), 10);
  const int otro = Vehiculo("5678-FGH", 1000);
  Insertar("Accidentes", {{"MATRICULA", otro}, {"S_MATRICULA", "5678-FGH"}, {"FECHA", Dia(2025, 2, 2)}});
  struct TCaso {
    const char* nombre;
    int conductor, taller;
    QDate desde;
    bool con_historico, historico;
    std::vector<std::string> fechas;
  };
  // Zero and a null date mean no filter. The 15/02 start drops 01/02 and keeps 01/03. ConHistorico
  // adds 10/01 to the live dates, whereas the history flag replaces them with it.
  const std::vector<TCaso> casos = {
      {"todos", 0, 0, {}, false, false, {"01/02", "01/03"}},
      {"conductor", conductor_, 0, {}, false, false, {"01/02"}},
      {"taller", 0, taller_, {}, false, false, {"01/03"}},
      {"desde", 0, 0, QDate(2025, 2, 15), false, false, {"01/03"}},
      {"con historico", 0, 0, {}, true, false, {"10/01", "01/02", "01/03"}},
      {"historico", 0, 0, {}, false, true, {"10/01"}},
  };
  for (const TCaso& caso : casos) {
    TCriteriosExcelAccidentes c;
    c.VehiSele = 0;
    c.Conductor = caso.conductor;
    c.Taller = caso.taller;
    c.Desde = caso.desde;
    c.ConHistorico = caso.con_historico;
    EXPECT_EQ(Fechas(c, caso.historico), caso.fechas) << caso.nombre;
  }
  TCriteriosExcelAccidentes todos;
  todos.VehiSele = 1;
  // Choice 1 takes every vehicle even with 0 as the argument: two live accidents of v_ plus one of
  // the other make 3, without the history one.
  EXPECT_EQ(ReunirAccidentesExcel(ctx(), todos, 0, false, {}).size(), 3u);
  TCriteriosExcelAccidentes ninguno;  // no choice made yet
  EXPECT_TRUE(ReunirAccidentesExcel(ctx(), ninguno, v_, false, {}).empty());
}

}  // namespace
}  // namespace incidencias::testing
