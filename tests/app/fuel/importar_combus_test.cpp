// "Importar Datos de Escel": the whole file checked before any write, the
// refuellings with their distance, price and consumption, each issue row
// carrying its refuelling's code, the tank and the vehicle, in one unit of
// work.
#include "app/fuel/importar_combus.h"

#include <gtest/gtest.h>

#include "common/mensajes.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "tests/app/fuel/combus_fixture.h"

namespace fuel::testing {
namespace {

namespace ss = platform::spreadsheet;

// "Sí" to the question (and "Aceptar" to the messages).
int SiImporCombus(const common::TDialogoMostrado&) { return 0; }

// One data row of the file: A date, B marker, D plate, E km, F driver, G
// quantity, H amount; a text instead of a number where given.
struct TFilaLibroCombus {
  // A default TCell means a blank cell, so a test can empty one column by assigning TCell() to it.
  ss::TCell fecha, marca, matricula, km, conductor, cantidad, importe;
};

class ImportarCombusTest : public CombusTest {
 protected:
  // The tank starts with 1000 litres and its counter at 0, and the vehicle at 100000 km; the
  // stock, counter and distance checks below all start from these figures.
  void SetUp() override {
    CombusTest::SetUp();
    t_ = Deposito("T", 1000, 1.0, 0);
    v_ = Vehiculo("1234-BCD", 100000, {{1, true, t_}});
    // With two other drivers entered before PEPE, the name read back from an imported row has to
    // be found through the driver's code in the file.
    Insertar("Conductores", {{"CONDUCTOR", "UNO"}});
    Insertar("Conductores", {{"CONDUCTOR", "DOS"}});
    conductor3_ = Insertar("Conductores", {{"CONDUCTOR", "PEPE"}});
    // This earlier refuelling ends at 100000 km, the same reading as the vehicle's, from which the
    // first imported row must continue. It is also why an untouched Combustible table counts 1 in
    // the tests below.
    Insertar("Combustible", {{"MATRICULA", v_},
                             {"S_MATRICULA", "1234-BCD"},
                             {"ORDEN_COMBUS1", 1},
                             {"FECHA1", Dia(2025, 1, 1)},
                             {"KM_ANTERIOR1", 99000},
                             {"KM_ACTUAL1", 100000}});
  }

  // Titles go in row 1 and data from row 2 on, so filas[i] lands in sheet row i + 2, the number
  // that the error messages quote.
  QString LibroCombus(const std::vector<TFilaLibroCombus>& filas) {
    const QString ruta = QString::fromStdString(carpeta_ + "/importar.xlsx");
    ss::TWorkbookWriter w(ruta);
    ss::TSheetWriter& h = w.AddSheet("Hoja1");
    const char* titulos[] = {"FECHA", "N", "X", "MATRICULA", "KM", "CONDUCTOR", "CANTIDAD", "IMPORTE"};
    for (int c = 1; c <= 8; ++c) h.Write(1, c, ss::TCell::Text(titulos[c - 1]));
    int f = 2;
    for (const TFilaLibroCombus& r : filas) {
      // The nullptr keeps the place of column C, which has a title but no data; without it every
      // later cell would shift one column to the left.
      const ss::TCell* celdas[] = {&r.fecha, &r.marca, nullptr, &r.matricula, &r.km, &r.conductor, &r.cantidad, &r.importe};
      // Blank cells are skipped rather than written, so the reader finds nothing at that position.
      for (int c = 1; c <= 8; ++c)
        if (celdas[c - 1] != nullptr && !celdas[c - 1]->IsEmpty()) h.Write(f, c, *celdas[c - 1]);
      ++f;
    }
    // The workbook has to be saved before the path is handed back, since the reader opens the file
    // by that path.
    w.Save();
    return ruta;
  }

  // The driver goes in as a code, not a name. With marca false column B stays blank, which ends
  // the reading at that row.
  TFilaLibroCombus Fila(const QDate& fecha, int km, double cantidad, double importe, bool marca = true) {
    return {ss::TCell::Date(fecha),           marca ? ss::TCell::Text("1") : ss::TCell(), ss::TCell::Text("1234-BCD"),
            ss::TCell::Number(km),            ss::TCell::Number(conductor3_),              ss::TCell::Number(cantidad),
            ss::TCell::Number(importe)};
  }

  int t_ = 0, v_ = 0, conductor3_ = 0;
};

TEST_F(ImportarCombusTest, DosRepostajesConSusSalidasStockYKilometros) {
  common::TRespuestasSimuladas respuestas(SiImporCombus);
  // Row 4 has no column B: reading stops after row 3.
  const QString libro = LibroCombus({Fila(QDate(2025, 3, 10), 100500, 40, 60), Fila(QDate(2025, 3, 12), 100900, 50, 72.5),
                                     Fila(QDate(2025, 3, 13), 101000, 10, 10, false)});
  int propuesto = -1;
  // The second callback receives the proposed tank and returns the one to use. Since propuesto
  // starts at -1, the later check also proves that the callback was called.
  ASSERT_TRUE(ImportarCombusExcel(ctx(), [&] { return libro; }, [&](int p) {
    propuesto = p;
    return t_;
  }));
  EXPECT_EQ(propuesto, t_);
  // The date condition leaves out the January refuelling from SetUp, and the row of 13 March was
  // not read, so two remain.
  ASSERT_EQ(Contar("Combustible", " Where Fecha1 >= '2025-03-01'"), 2);
  calc::TConsulta q(ctx(), calc::TBase::Principal,
                    {"Select * Into Memory BdImpor From Combustible", "Where Fecha1 >= '2025-03-01'", "Order By Fecha1"});
  engine::TEngineQuery& r = q.Abrir();
  struct Esperado {
    int km0, km1, recorrido;
    double precio, total, consumo, salida;
  };
  // First row: 100500 - 100000 = 500 km, 60 / 40 = 1.5 per litre and 40 / 500 x 100 = 8 litres per
  // 100 km. The second starts where the first ended: 400 km, 72.5 / 50 = 1.45 and 50 / 400 x 100 =
  // 12.5.
  const Esperado esperados[] = {{100000, 100500, 500, 1.5, 60, 8, 60}, {100500, 100900, 400, 1.45, 72.5, 12.5, 72.5}};
  for (const Esperado& e : esperados) {
    // A fatal check here stops the test before any field is read past the last row.
    ASSERT_FALSE(r.Eof());
    const int codigo = calc::Entero(r.FieldByName("CODIGO"));
    EXPECT_EQ(calc::Entero(r.FieldByName("KM_ANTERIOR1")), e.km0);
    EXPECT_EQ(calc::Entero(r.FieldByName("KM_ACTUAL1")), e.km1);
    EXPECT_EQ(calc::Entero(r.FieldByName("RECORRIDO_1")), e.recorrido);
    EXPECT_NEAR(calc::Numero(r.FieldByName("PRECIO1")), e.precio, 1e-9);
    EXPECT_NEAR(calc::Numero(r.FieldByName("TOTAL_1")), e.total, 1e-9);
    EXPECT_NEAR(calc::Numero(r.FieldByName("CONSUMO_MEDIO_KM_1")), e.consumo, 1e-9);
    EXPECT_EQ(calc::Texto(r.FieldByName("S_REPOS_POR1")), "PEPE");
    EXPECT_EQ(calc::Texto(r.FieldByName("S_DEPOSITO1")), "T");
    EXPECT_EQ(calc::Texto(r.FieldByName("S_COMBUSTIBLE1")), "GASOLEO");
    // The issue row is tied to its refuelling by code; none or two of them would fail.
    EXPECT_EQ(Contar("SaleCombus", " Where Cod_Combus_Vehi = " + std::to_string(codigo)), 1);
    // The amount is matched within 0.001 either way, as equality on a floating-point column could
    // miss it: for 60 the bounds are 59.999 and 60.001.
    EXPECT_EQ(Contar("SaleCombus", " Where Cod_Combus_Vehi = " + std::to_string(codigo) +
                                       " and Importe > " + std::to_string(e.salida - 0.001) + " and Importe < " +
                                       std::to_string(e.salida + 0.001)),
              1);
    r.Next();
  }
  // 1000 - 40 - 50 = 910 litres left, and the counter goes from 0 to 90. The vehicle stays at
  // 100900 km because the row with 101000 was never read.
  EXPECT_DOUBLE_EQ(Num("DepoCombus", t_, "CANTIDAD"), 910);
  EXPECT_DOUBLE_EQ(Num("DepoCombus", t_, "CONTADOR_DEPO"), 90);
  EXPECT_DOUBLE_EQ(Num("Matriculas", v_, "KILOMETROS"), 100900);
  EXPECT_EQ(respuestas.Mostrados().back().texto, kImporCombusCorrecta);
}

TEST_F(ImportarCombusTest, ArchivoMalFormadoNoEscribeNada) {
  struct Caso {
    const char* nombre;
    int fila;  // the row changed (2..3)
    // Each change spoils one cell of a file that is otherwise valid, so the expected message can
    // only come from that cell.
    std::function<void(TFilaLibroCombus&)> cambio;
    const char* linea;
  };
  const Caso casos[] = {
      {"texto en G", 3, [](TFilaLibroCombus& f) { f.cantidad = ss::TCell::Text("cuarenta"); },
       "La celda G3 no contiene un número válido: \"cuarenta\""},
      {"matrícula vacía", 3, [](TFilaLibroCombus& f) { f.matricula = ss::TCell(); }, "La celda D3 está vacía"},
      {"matrícula desconocida", 2, [](TFilaLibroCombus& f) { f.matricula = ss::TCell::Text("9999-XXX"); },
       "La matrícula de la celda D2 no existe: \"9999-XXX\""},
      {"cantidad 0", 3, [](TFilaLibroCombus& f) { f.cantidad = ss::TCell::Number(0); },
       "La cantidad de la celda G3 debe ser mayor que 0: \"0\""},
      {"fecha futura", 3, [](TFilaLibroCombus& f) { f.fecha = ss::TCell::Date(QDate(2027, 1, 1)); },
       "La fecha de la celda A3 está fuera de 01/01/1980 - 16/03/2026: \"01/01/2027\""},
      {"km negativos", 2, [](TFilaLibroCombus& f) { f.km = ss::TCell::Number(-5); },
       "La celda E2 está fuera de 0 - 2.147.483.647: \"-5\""},
  };
  for (const Caso& c : casos) {
    std::vector<TFilaLibroCombus> filas = {Fila(QDate(2025, 3, 10), 100500, 40, 60),
                                           Fila(QDate(2025, 3, 12), 100900, 50, 72.5)};
    // fila is a sheet row and the titles take row 1, so row 2 is index 0 and row 3 is index 1.
    c.cambio(filas[static_cast<std::size_t>(c.fila - 2)]);
    const QString libro = LibroCombus(filas);
    try {
      // The reader is first called alone, to compare the whole message. ADD_FAILURE does not stop
      // the test, so the remaining cases still run when one file is wrongly accepted.
      LeerImporCombus(ctx(), libro);
      ADD_FAILURE() << c.nombre << ": accepted";
    } catch (const EImporCombus& e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.linea)) << c.nombre;
    }
    // A new recorder for each case starts with no dialogs, which the count of two below relies on.
    common::TRespuestasSimuladas respuestas(SiImporCombus);
    EXPECT_FALSE(ImportarCombusExcel(ctx(), [&] { return libro; }, [&](int) { return t_; })) << c.nombre;
    // The question comes first and the error second; the error joins a common opening to the line
    // for the bad cell.
    ASSERT_EQ(respuestas.Mostrados().size(), 2u) << c.nombre;
    EXPECT_TRUE(respuestas.Mostrados()[1].texto.startsWith(ErrorImporCombus())) << c.nombre;
    EXPECT_TRUE(respuestas.Mostrados()[1].texto.endsWith(QString::fromUtf8(c.linea))) << c.nombre;
    // Where row 3 is the bad one, row 2 was valid and still must not be written: one refuelling,
    // no issues, full stock and the old kilometres.
    EXPECT_EQ(Contar("Combustible"), 1) << c.nombre;
    EXPECT_EQ(Contar("SaleCombus"), 0) << c.nombre;
    EXPECT_DOUBLE_EQ(Num("DepoCombus", t_, "CANTIDAD"), 1000) << c.nombre;
    EXPECT_DOUBLE_EQ(Num("Matriculas", v_, "KILOMETROS"), 100000) << c.nombre;
  }
}

TEST_F(ImportarCombusTest, MasDeDiezMilFilasSeRechazan) {
  const QString ruta = QString::fromStdString(carpeta_ + "/grande.xlsx");
  {
    ss::TWorkbookWriter w(ruta);
    ss::TSheetWriter& h = w.AddSheet("Hoja1");
    // Rows 2 to kMaxFilasImporCombus + 2 make one data row more than the limit. Only column B is
    // filled, so the row limit has to be reported rather than the empty date in row 2.
    for (int f = 2; f <= kMaxFilasImporCombus + 2; ++f) h.Write(f, 2, ss::TCell::Number(1));
    w.Save();
  }
  try {
    LeerImporCombus(ctx(), ruta);
    ADD_FAILURE() << "accepted";
  } catch (const EImporCombus& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8("El fichero tiene más de 10.000 filas de datos"));
  }
}

TEST_F(ImportarCombusTest, FalloAMitadNoDejaNadaYRespuestasQueNoImportan) {
  common::TRespuestasSimuladas respuestas(SiImporCombus);
  const QString libro = LibroCombus({Fila(QDate(2025, 3, 10), 100500, 40, 60), Fila(QDate(2025, 3, 12), 100900, 50, 72.5)});
  const auto filas = LeerImporCombus(ctx(), libro);
  ASSERT_EQ(filas.size(), 2u);
  int vistas = 0;
  // The callback throws on its second call, with two rows to write. The exception must reach the
  // caller and the unit of work must be undone, so the four checks that follow find the values
  // from SetUp.
  EXPECT_ANY_THROW(GrabarImporCombus(ctx(), filas, t_, [&](int) {
    if (++vistas == 2) throw std::runtime_error("fallo inyectado");
  }));
  EXPECT_EQ(Contar("Combustible"), 1);
  EXPECT_EQ(Contar("SaleCombus"), 0);
  EXPECT_DOUBLE_EQ(Num("DepoCombus", t_, "CANTIDAD"), 1000);
  EXPECT_DOUBLE_EQ(Num("Matriculas", v_, "KILOMETROS"), 100000);
  // "No" to the question, no file, no tank: nothing read or written.
  respuestas.EnCola({1});
  // The queued 1 answers only this call's question. The next two calls get the usual 0 and stop
  // for their own reasons: an empty path, then tank 0.
  EXPECT_FALSE(ImportarCombusExcel(ctx(), [&] { return libro; }, [&](int) { return t_; }));
  EXPECT_FALSE(ImportarCombusExcel(ctx(), [] { return QString(); }, [&](int) { return t_; }));
  EXPECT_FALSE(ImportarCombusExcel(ctx(), [&] { return libro; }, [](int) { return 0; }));
  EXPECT_EQ(Contar("Combustible"), 1);
  // Two refuellings of one vehicle on one day: each issue row its own.
  std::vector<TFilaImporCombus> mismo_dia = filas;
  // With vehicle and date now equal, those two no longer tell the refuellings apart; only the
  // returned code can link each to its issue row.
  mismo_dia[1].fecha = mismo_dia[0].fecha;
  const std::vector<int> codigos = GrabarImporCombus(ctx(), mismo_dia, t_);
  ASSERT_EQ(codigos.size(), 2u);
  for (int c : codigos) EXPECT_EQ(Contar("SaleCombus", " Where Cod_Combus_Vehi = " + std::to_string(c)), 1);
  // The proposed tank: code 6 when there is one.
  EXPECT_EQ(DepositoPropuestoImporCombus(ctx()), t_ == 6 ? 6 : t_);
}

}  // namespace
}  // namespace fuel::testing
