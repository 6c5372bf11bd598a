// "Pasar Datos a Excel" of maintenance records: what is gathered for each
// scope and bound, and the workbook read back cell by cell.
#include <gtest/gtest.h>

#include <QFile>

#include "app/maintenance/exportar_mantto.h"
#include "tests/app/maintenance/mantto_fixture.h"
#include "tests/app/maintenance/progreso_grabado.h"

namespace mantto::testing {
namespace {

namespace ss = platform::spreadsheet;

// Fixture for the export tests. Rows go straight into whichever table is named, so one helper
// seeds both the live records and the history ones. What the export gathers comes back as short
// texts in the order gathered, so comparing two lists checks the sorting as well as the selection.
class ExportarManttoTest : public ManttoTest {
 protected:
  // An invalid date leaves FECHA out of the row altogether, which is how a test makes an undated
  // record. The plate text stored is "M" plus the vehicle code, not the name given to Vehiculo, so
  // a check can tell which of the two was exported.
  int Mantto(const std::string& tabla, int vehiculo, const QDate& fecha, TFila extra = {}) {
    TFila fila = {{"MATRICULA", vehiculo}, {"S_MATRICULA", "M" + std::to_string(vehiculo)}};
    if (fecha.isValid()) fila.push_back({"FECHA", calc::DiaMotor(fecha)});
    fila.insert(fila.end(), extra.begin(), extra.end());
    return Insertar(tabla, fila);
  }
  // The dates gathered, as "vehicle:dd/MM" texts.
  std::vector<std::string> Reunidos(const TCriteriosExcelMantto& c, int vehiculo, bool historico,
                                    const app::shell::TFiltroVehiculos& filtro = {}) {
    std::vector<std::string> r;
    for (const TFilaExcelMantto& f : ReunirManttoExcel(ctx(), c, vehiculo, historico, filtro)) {
      // The year is dropped from the text, so records compared through this helper need days and
      // months that differ within one test.
      r.push_back(std::to_string(f.Vehiculo) + ":" + f.Fecha.toString("dd/MM").toStdString());
    }
    return r;
  }
  std::string Ruta(const char* nombre) const { return carpeta_ + "/" + nombre; }
};

TEST_F(ExportarManttoTest, RecordIsWrittenAsTypedCells) {
  const int v = Vehiculo("1234-ABC", 0, 850);
  // This record has no date and fills the other columns, with an order number of 15 characters.
  // The dated one below has only kilometres besides its plate and date.
  Mantto("Mantenimiento", v, QDate(),
         {{"KILOMETROS", 850}, {"HORAS", 10.5}, {"TOTAL_MANTTO", 99.9}, {"NUM_PEDIDO", "PED-2025-0001-A"},
          {"FACTURA", "F-7"}, {"S_TALLER", "TALLER NORTE"}});
  Mantto("Mantenimiento", v, QDate(2025, 3, 1), {{"KILOMETROS", 900}});
  TCriteriosExcelMantto c;
  c.VehiSele = 0;
  int preguntas = 0;
  QString ruta;
  common::TRespuestasSimuladas respuestas;
  // The picker answers with a name ending in .xls and the path handed back ends in .xlsx, so the
  // extension is changed after the choice. The counter proves the user is asked just once.
  ASSERT_EQ(ExportarManttoExcel(
                ctx(), c, v, false, {},
                [&] {
                  ++preguntas;
                  return QString::fromStdString(Ruta("mantto.xls"));
                },
                nullptr, &ruta),
            TResultadoExcel::Escrito);
  EXPECT_EQ(preguntas, 1);
  EXPECT_TRUE(respuestas.Mostrados().empty());
  EXPECT_EQ(ruta, QString::fromStdString(Ruta("mantto.xlsx")));
  const ss::TWorkbook libro = ss::ReadWorkbook(ruta);
  const ss::TSheet& hoja = libro.ActiveSheet();
  EXPECT_EQ(hoja.Name(), ss::SheetNameFromFileName(ruta));
  const char* titulos[] = {"PEDIDO", "MATRICULA", "FECHA", "KILOMETROS", "HORAS", "TOTAL", "FACTURA", "TALLER"};
  for (int col = 1; col <= 8; ++col) EXPECT_EQ(hoja.Cell(1, col).TextValue(), titulos[col - 1]);
  // One heading row plus the two records. In the first of them the order number PED-2025-0001-A is
  // expected cut to its first 10 characters, PED-2025-0.
  ASSERT_EQ(hoja.RowCount(), 3);
  // No date sorts first.
  EXPECT_EQ(hoja.Cell(2, 1).TextValue(), "PED-2025-0");
  // The plate is the text stored with the record, not the vehicle's 1234-ABC.
  EXPECT_EQ(hoja.Cell(2, 2).TextValue(), "M" + QString::number(v));
  // A missing date must give an empty cell, not a zero or a made-up day.
  EXPECT_TRUE(hoja.Cell(2, 3).IsEmpty());
  // The kind is checked apart from the value, so a figure written as text would fail here.
  EXPECT_EQ(hoja.Cell(2, 4).Kind(), ss::TCellKind::Number);
  EXPECT_EQ(hoja.Cell(2, 4).NumberValue(), 850);
  EXPECT_EQ(hoja.Cell(2, 5).NumberValue(), 10.5);
  EXPECT_EQ(hoja.Cell(2, 6).NumberValue(), 99.9);
  EXPECT_EQ(hoja.Cell(2, 7).TextValue(), "F-7");
  EXPECT_EQ(hoja.Cell(2, 8).TextValue(), "TALLER NORTE");
  EXPECT_EQ(hoja.Cell(3, 3).ToDate(), QDate(2025, 3, 1));
}

TEST_F(ExportarManttoTest, NothingGatheredWritesNoFile) {
  const int v = Vehiculo("1234-ABC", 0, 850);
  Mantto("Mantenimiento", v, QDate(2025, 1, 1));
  TCriteriosExcelMantto c;
  c.VehiSele = 0;
  // The only record is of 1 January, so a lower bound of 1 February leaves nothing to export.
  c.Desde = QDate(2025, 2, 1);
  bool preguntado = false;
  common::TRespuestasSimuladas respuestas;
  EXPECT_EQ(ExportarManttoExcel(
                ctx(), c, v, false, {},
                [&] {
                  preguntado = true;
                  return QString::fromStdString(Ruta("nada.xlsx"));
                },
                nullptr),
            TResultadoExcel::SinDatos);
  // The check for an empty result comes before the file picker: the user gets the message without
  // having to choose a name first.
  EXPECT_FALSE(preguntado);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para generar el archivo Excel");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Ruta("nada.xlsx"))));
  // No file chosen: nothing written either.
  c.Desde = {};
  // With the bound cleared the record is gathered again, so the run gets as far as the picker. An
  // empty path counts as no choice and has its own result, apart from having no data.
  EXPECT_EQ(ExportarManttoExcel(ctx(), c, v, false, {}, [] { return QString(); }, nullptr),
            TResultadoExcel::SinArchivo);
}

TEST_F(ExportarManttoTest, WorkshopAndDateBoundsSelectTheRecords) {
  const int v = Vehiculo("1234-ABC", 0, 850);
  const int otro = Insertar("Talleres", {{"TALLER", "TALLER SUR"}});
  Mantto("Mantenimiento", v, QDate(2025, 1, 10), {{"TALLER", taller_}});
  Mantto("Mantenimiento", v, QDate(2025, 2, 10), {{"TALLER", otro}});
  Mantto("Mantenimiento", v, QDate(2025, 3, 10), {{"TALLER", taller_}});
  // A workshop of 0 and an invalid date each mean that the bound is not applied.
  struct Caso {
    int taller;
    QDate desde, hasta;
    std::vector<std::string> esperado;
  };
  const std::string s = std::to_string(v) + ":";
  // Both date bounds include their own day: the record of 10/02 appears in the first case, where
  // it is the lower bound, and in the second, where it is the upper one. The last case joins two
  // bounds: the second workshop's only record is of 10/02, before 01/03, so nothing is left.
  const Caso casos[] = {
      {0, QDate(2025, 2, 10), {}, {s + "10/02", s + "10/03"}},
      {0, {}, QDate(2025, 2, 10), {s + "10/01", s + "10/02"}},
      {taller_, {}, {}, {s + "10/01", s + "10/03"}},
      {otro, QDate(2025, 3, 1), {}, {}},
  };
  for (const Caso& caso : casos) {
    TCriteriosExcelMantto c;
    c.VehiSele = 0;
    c.Taller = caso.taller;
    c.Desde = caso.desde;
    c.Hasta = caso.hasta;
    // The clause built from the same criteria is printed on a mismatch, to show which condition
    // selected the wrong rows.
    EXPECT_EQ(Reunidos(c, v, false), caso.esperado) << ClausulaManttoExcel(v, c);
  }
}

TEST_F(ExportarManttoTest, ScopesFilterAndHistory) {
  const int a = Vehiculo("A", 0, 0, 0, {{"ESTADO_VEHI", "3"}});
  const int b = Vehiculo("B", 0, 0, 0, {{"ESTADO_VEHI", "4"}});
  Mantto("Mantenimiento", a, QDate(2025, 5, 1));
  Mantto("Mantenimiento", b, QDate(2025, 5, 2));
  // The vehicle is put among the archived ones too, as the history export at the end works over
  // the whole selection rather than over a given code.
  Insertar("HistoMatriculas", {{"COD_MATRI", a}, {"MATRICULA", "A"}, {"ESTADO_VEHI", "3"}});
  // The history dates lie on either side of the live record of 01/05, so a list that merely put
  // one source after the other could not pass as sorted by date.
  Mantto("HistoMantto", a, QDate(2025, 4, 1), {{"COD_MANTTO", 90}});
  Mantto("HistoMantto", a, QDate(2025, 6, 1), {{"COD_MANTTO", 91}});
  app::shell::TFiltroVehiculos estados;
  estados.Estado = 5;  // states 0 to 3: not b
  const std::string sa = std::to_string(a) + ":";
  TCriteriosExcelMantto c;
  // With VehiSele at 1 the vehicle argument is 0 and the filter decides which vehicles count. The
  // default filter in the second check lets both through.
  c.VehiSele = 1;
  EXPECT_EQ(Reunidos(c, 0, false, estados), std::vector<std::string>{sa + "01/05"});
  EXPECT_EQ(Reunidos(c, 0, false).size(), 2u);
  // Selected vehicle with the history: live and history records by date.
  c.VehiSele = 0;
  c.ConHistorico = true;
  EXPECT_EQ(Reunidos(c, a, false), (std::vector<std::string>{sa + "01/04", sa + "01/05", sa + "01/06"}));
  // The history export lists history records only.
  c.VehiSele = 1;
  // ConHistorico is still set from the step above, yet the live record of 01/05 must not appear:
  // the history argument alone settles the source here.
  EXPECT_EQ(Reunidos(c, 0, true), (std::vector<std::string>{sa + "01/04", sa + "01/06"}));
}

// The progress window: open while gathering (a step per record) and, once a
// file is chosen, while writing under "Pasando datos a Excel" (a step per
// row); closed before the file is asked for, before a message and after a
// failure.
TEST_F(ExportarManttoTest, ProgressShowsTheGatheringAndTheWriting) {
  const int v = Vehiculo("1234-ABC", 0, 850);
  Mantto("Mantenimiento", v, QDate(2025, 1, 1));
  Mantto("Mantenimiento", v, QDate(2025, 2, 1));
  // Two live records and this one from the history make the 3 steps expected while gathering, and
  // again while writing.
  Mantto("HistoMantto", v, QDate(2024, 2, 1));
  TCriteriosExcelMantto c;
  c.VehiSele = 0;
  c.ConHistorico = true;
  const struct {
    const char* caso;
    const char* archivo;  // null: none chosen
    TResultadoExcel resultado;
    std::vector<std::string> pasos;
  } casos[] = {
      {"written", "progreso.xlsx", TResultadoExcel::Escrito,
       {"abrir Actualizando", "pasos 3", "cerrar", "elegir", "abrir PasaExcel", "pasos 3", "cerrar"}},
      {"no file", nullptr, TResultadoExcel::SinArchivo, {"abrir Actualizando", "pasos 3", "cerrar", "elegir"}},
      // The error handler's own report may follow.
      {"failure", "no/existe/libro.xlsx", TResultadoExcel::Fallo,
       {"abrir Actualizando", "pasos 3", "cerrar", "elegir", "abrir PasaExcel", "cerrar",
        "mensaje: No se ha podido crear el Archivo Excel."}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    TProgresoGrabado progreso;
    // The simulated answers report to the same recorder as the progress window and the picker, so
    // a single list holds the order of all three. That is how the test sees that the window closes
    // before a message shows.
    common::TRespuestasSimuladas respuestas(progreso.Mensajes());
    const auto elegir = [&] {
      progreso.Anotar("elegir");
      return k.archivo != nullptr ? QString::fromStdString(Ruta(k.archivo)) : QString();
    };
    EXPECT_EQ(ExportarManttoExcel(ctx(), c, v, false, {}, elegir, nullptr, nullptr, &progreso), k.resultado);
    const std::vector<std::string>& pasos = progreso.Pasos();
    // On failure only the beginning of the list is compared, as further messages may come after
    // the expected one. A list that is too short still goes to the full comparison and fails
    // there.
    if (k.resultado == TResultadoExcel::Fallo && pasos.size() > k.pasos.size()) {
      EXPECT_EQ(std::vector<std::string>(pasos.begin(), pasos.begin() + static_cast<long>(k.pasos.size())), k.pasos);
    } else {
      EXPECT_EQ(pasos, k.pasos);
    }
    EXPECT_FALSE(progreso.Abierto());
  }

  // Nothing gathered: the window is closed when the message shows.
  c.Desde = QDate(2030, 1, 1);
  TProgresoGrabado progreso;
  common::TRespuestasSimuladas respuestas(progreso.Mensajes());
  EXPECT_EQ(ExportarManttoExcel(ctx(), c, v, false, {}, [] { return QString("x.xlsx"); }, nullptr, nullptr, &progreso),
            TResultadoExcel::SinDatos);
  // No step is recorded because no record passes the 2030 bound, and the writing phase is never
  // opened.
  EXPECT_EQ(progreso.Pasos(), (std::vector<std::string>{"abrir Actualizando", "cerrar",
                                                         "mensaje: No hay datos para generar el archivo Excel"}));
}

TEST_F(ExportarManttoTest, FailureLeavesNoFileAndSaysSo) {
  const int v = Vehiculo("1234-ABC", 0, 850);
  Mantto("Mantenimiento", v, QDate(2025, 1, 1));
  TCriteriosExcelMantto c;
  c.VehiSele = 0;
  // The folders in this path are not created by the test, so the workbook cannot be written there.
  const QString ruta = QString::fromStdString(Ruta("no/existe/libro.xlsx"));
  common::TRespuestasSimuladas respuestas;
  EXPECT_EQ(ExportarManttoExcel(ctx(), c, v, false, {}, [&] { return ruta; }, nullptr), TResultadoExcel::Fallo);
  ASSERT_FALSE(respuestas.Mostrados().empty());
  // Only the first message is compared, since others may follow it.
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No se ha podido crear el Archivo Excel.");
  EXPECT_FALSE(QFile::exists(ruta));
}

}  // namespace
}  // namespace mantto::testing
