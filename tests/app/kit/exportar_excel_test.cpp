// The export flow over typed columns: written and read back, nothing to
// export, no file chosen, and a failure that leaves no file.
#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QTemporaryDir>

#include "app/kit/exportar_excel.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace kit::exportar_excel_test {
namespace {

namespace ss = platform::spreadsheet;
using TClase = TColumnaExcel::TClase;

// Each row lists its cells in this order, so a row is number, date, time, text. The 5 on NOTA is
// the length its text is cut to: "ABCDEFGH" comes back as "ABCDE".
const std::vector<TColumnaExcel> kColumnas = {
    {"IMPORTE", TClase::Numero}, {"FECHA", TClase::Fecha}, {"HORA", TClase::Hora}, {"NOTA", TClase::Texto, 5}};

// Builds an export that gathers all its rows before writing. The rows and the file name are
// captured by value, so the result outlives the arguments, but `pasos` is kept as a pointer and
// must stay valid until the run ends. An empty `archivo` stands for a user who chose no file.
TExportacionExcel Exportacion(std::vector<TFilaExcel> filas, QString archivo, int* pasos) {
  TExportacionExcel e;
  e.columnas = kColumnas;
  e.reunir = [filas, pasos](const std::function<void()>& paso) {
    for (std::size_t i = 0; i < filas.size(); ++i) {
      // Called once per row with no check for an empty function, so the export has to pass a
      // callable step even when no progress is shown.
      paso();
      ++*pasos;
    }
    return filas;
  };
  e.elegir = [archivo] { return archivo; };
  return e;
}

TEST(ExportarExcel, TypedCellsReadBackAsWritten) {
  QTemporaryDir dir;
  int pasos = 0;
  QString ruta;
  const std::vector<TFilaExcel> filas = {{1234.5678, QDate(2026, 3, 2), QTime(7, 5), QString("ABCDEFGH")},
                                         {0.125, QDate(), QTime(), QString()}};
  // Alive before the export starts, so that the check at the end can tell that a written file
  // shows no message.
  common::TRespuestasSimuladas respuestas;
  // The extension is added when the choice has none.
  ASSERT_EQ(ExportarExcel(Exportacion(filas, dir.filePath("libro"), &pasos), &ruta), TResultadoExcel::Escrito);
  EXPECT_EQ(ruta, dir.filePath("libro.xlsx"));
  // One step per data row; the title row counts none.
  EXPECT_EQ(pasos, 2);
  const ss::TWorkbook libro = ss::ReadWorkbook(ruta);
  const ss::TSheet& hoja = libro.ActiveSheet();
  ASSERT_EQ(hoja.RowCount(), 3);  // the titles, then the rows
  EXPECT_EQ(hoja.Cell(1, 1).TextValue(), "IMPORTE");
  EXPECT_DOUBLE_EQ(hoja.Cell(2, 1).NumberValue(), 1234.5678);  // every decimal kept
  EXPECT_EQ(hoja.Cell(2, 2).DateTimeValue().date(), QDate(2026, 3, 2));
  // The time is read back as text with a zero-padded hour, while the date beside it is read as a
  // date value.
  EXPECT_EQ(hoja.Cell(2, 3).TextValue(), "07:05");
  EXPECT_EQ(hoja.Cell(2, 4).TextValue(), "ABCDE");  // cut to the field
  EXPECT_DOUBLE_EQ(hoja.Cell(3, 1).NumberValue(), 0.125);
  EXPECT_TRUE(hoja.Cell(3, 2).IsEmpty());  // no date stays empty
  EXPECT_TRUE(hoja.Cell(3, 3).IsEmpty());
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

// Three runs that end without a file. Each block has its own simulated answers, so a message from
// one run can't satisfy or spoil the checks of the next.
TEST(ExportarExcel, NothingGatheredNoFileChosenAndAFailure) {
  QTemporaryDir dir;
  // The error handler's log in the test's folder.
  common::tExcepcion::EstablecerRutaRegistro(dir.filePath("errores.txt"));
  int pasos = 0;
  {
    common::TRespuestasSimuladas respuestas;
    EXPECT_EQ(ExportarExcel(Exportacion({}, dir.filePath("vacio.xlsx"), &pasos)), TResultadoExcel::SinDatos);
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para generar el archivo Excel");
    EXPECT_FALSE(QFile::exists(dir.filePath("vacio.xlsx")));
  }
  const std::vector<TFilaExcel> filas = {{1.0, QDate(2026, 3, 2), QTime(), QString("X")}};
  {
    common::TRespuestasSimuladas respuestas;
    EXPECT_EQ(ExportarExcel(Exportacion(filas, {}, &pasos)), TResultadoExcel::SinArchivo);
    EXPECT_TRUE(respuestas.Mostrados().empty());
  }
  {
    common::TRespuestasSimuladas respuestas;
    // The folder "no/existe" is never created under the temporary one, so the workbook can't be
    // written there.
    const QString ruta = dir.filePath("no/existe/libro.xlsx");
    EXPECT_EQ(ExportarExcel(Exportacion(filas, ruta, &pasos)), TResultadoExcel::Fallo);
    ASSERT_FALSE(respuestas.Mostrados().empty());
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "No se ha podido crear el Archivo Excel.");
    EXPECT_FALSE(QFile::exists(ruta));
  }
  // Reset before `dir` goes out of scope and deletes the folder the log path points into.
  common::tExcepcion::EstablecerRutaRegistro({});
}

// Counts the steps of each phase and stops the run after `detener` steps
// (0: never).
class TProgresoContado final : public IProgreso {
 public:
  explicit TProgresoContado(int detener = 0) : detener_(detener) {}
  void Abrir(TTituloProgreso titulo) override { titulos.push_back(titulo); }
  void Avanzar() override { ++pasos; }
  void Cerrar() override {}
  // Steps only grow, so once true this stays true: with `detener` 3 it is false after two steps
  // and true from the third on.
  bool Cancelado() const override { return detener_ > 0 && pasos >= detener_; }
  std::vector<TTituloProgreso> titulos;
  int pasos = 0;

 private:
  int detener_;
};

// The rows come through `recorrer`, one callback each, instead of as a gathered list. The lambdas
// capture this test's locals by reference, so the export has to run within this scope.
TEST(ExportarExcel, StreamedRowsAreWrittenAsTheyAreRead) {
  QTemporaryDir dir;
  common::TRespuestasSimuladas respuestas;
  TProgresoContado progreso;
  int leidas = 0;
  int escritas_antes_de_leer = 0;  // rows written whenever the next is read
  TExportacionExcel e;
  e.columnas = kColumnas;
  e.progreso = &progreso;
  e.recorrer = [&](const std::function<void(const TFilaExcel&)>& fila) {
    for (int i = 0; i < 50; ++i) {
      // Before row i is read, `leidas` is i, and `pasos` equals it only if the i rows before it
      // have already been stepped. An export that held the rows back would match just at i = 0 and
      // leave the count at 1, not 50.
      if (progreso.pasos == leidas) ++escritas_antes_de_leer;
      ++leidas;
      fila(TFilaExcel{double(i), QDate(2026, 1, 1).addDays(i), QTime(8, i % 60), QString("F%1").arg(i)});
    }
  };
  bool elegido = false;
  e.elegir = [&] {
    elegido = true;
    return dir.filePath("flujo.xls");
  };
  QString ruta;
  ASSERT_EQ(ExportarExcel(e, &ruta), TResultadoExcel::Escrito);
  EXPECT_TRUE(elegido);
  // Here the chosen name has another extension, .xls, and it is replaced rather than added to.
  EXPECT_EQ(ruta, dir.filePath("flujo.xlsx"));
  EXPECT_EQ(escritas_antes_de_leer, 50) << "each row in the workbook before the next is read";
  EXPECT_EQ(progreso.pasos, 50);
  // Comparing the whole list also proves that a streamed run opens a single phase.
  EXPECT_EQ(progreso.titulos, std::vector<TTituloProgreso>{TTituloProgreso::PasaExcel});
  // Copied, not bound to a reference, because the workbook is a temporary destroyed at the end of
  // this statement.
  const ss::TSheet hoja = ss::ReadWorkbook(ruta).ActiveSheet();
  EXPECT_EQ(hoja.Name(), "flujo.xlsx") << "the sheet named after the chosen file";
  ASSERT_EQ(hoja.RowCount(), 51);
  // Row 1 holds the titles, so the row for i sits at i + 2: the last one, i = 49, is row 51.
  EXPECT_DOUBLE_EQ(hoja.Cell(51, 1).NumberValue(), 49);
  EXPECT_EQ(hoja.Cell(51, 2).DateTimeValue().date(), QDate(2026, 1, 1).addDays(49));
  EXPECT_EQ(hoja.Cell(51, 4).TextValue(), "F49");
  EXPECT_TRUE(respuestas.Mostrados().empty());
  // The .xlsx is the only file left in the folder, with no .xls or working file beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"flujo.xlsx"});
}

TEST(ExportarExcel, StreamedRunWithNothingAsksNoFileAndAStoppedOneWritesNone) {
  QTemporaryDir dir;
  // Makes a source of `n` rows that has no stop check of its own, so ending early depends on the
  // callback it is given.
  const auto filas = [](int n) {
    return [n](const std::function<void(const TFilaExcel&)>& fila) {
      for (int i = 0; i < n; ++i) fila(TFilaExcel{double(i), QDate(), QTime(), QString("X")});
    };
  };
  // Shared by both runs and never reset, so each check also covers the runs before it.
  bool elegido = false;
  TExportacionExcel e;
  e.columnas = kColumnas;
  e.elegir = [&] {
    elegido = true;
    return dir.filePath("libro.xlsx");
  };
  {
    common::TRespuestasSimuladas respuestas;
    e.recorrer = filas(0);
    EXPECT_EQ(ExportarExcel(e), TResultadoExcel::SinDatos);
    EXPECT_FALSE(elegido);
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para generar el archivo Excel");
  }
  {
    // The user stops after three rows: no message, no file, the file never asked.
    common::TRespuestasSimuladas respuestas;
    TProgresoContado progreso(3);
    // `progreso` lives only in this block, so `e` must not be run again after it without another
    // one.
    e.progreso = &progreso;
    e.recorrer = filas(10);
    EXPECT_EQ(ExportarExcel(e), TResultadoExcel::Detenido);
    EXPECT_FALSE(elegido);
    // The third step makes `Cancelado()` true, and none of the seven remaining rows adds a step.
    EXPECT_EQ(progreso.pasos, 3);
    EXPECT_TRUE(respuestas.Mostrados().empty());
  }
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace kit::exportar_excel_test
