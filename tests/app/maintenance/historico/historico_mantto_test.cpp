// The maintenance history: moving records with their five line sets into the
// history twins and back under a new code, the criteria of the dialogs, the
// deletions, the history page and the history report's staged rows.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <map>

#include "app/calc/prox_mantto_vehiculo.h"
#include "app/maintenance/historico_mantto.h"
#include "app/maintenance/historico_mantto_dialogos.h"
#include "app/maintenance/historico_mantto_informe.h"
#include "app/maintenance/historico_mantto_pagina.h"
#include "app/maintenance/promedios_mantto.h"
#include "platform/ini_file.h"
#include "common/barra_progreso.h"
#include "tests/app/maintenance/mantto_fixture.h"
#include "tests/app/maintenance/progreso_grabado.h"

namespace mantto::testing {
namespace {

// The live tables of a record and their history twins.
const char* const kVivas[] = {"Mantenimiento", "HorasRepMantto", "RepuMantto", "RepExternaMantto",
                              "TareasManttoRealizadas", "OtrasTarManttoReali"};
// Same order as the live tables, so index i names a table and its twin in both lists. Index 0 is
// the record itself and the rest are its lines, which is why the loops over lines start at 1.
const char* const kHistoricas[] = {"HistoMantto", "HistoHorRepMantto", "HistoRepuMantto", "HistoRepExtMantto",
                                   "HistoTareasManttoReali", "HistoOtrasTarManReali"};

using TFilaTexto = std::map<std::string, std::string>;

// Gives each test a vehicle of company 1 with a planned oil task, and helpers that read whole rows
// as text so that a record can be compared before and after it travels.
class HistoricoTest : public ManttoTest {
 protected:
  void SetUp() override {
    ManttoTest::SetUp();
    // Today is fixed before anything is created, so that results which depend on dates do not
    // change with the day the tests are run.
    Hoy(QDate(2025, 1, 10));
    v_ = Vehiculo("1234-ABC", 0, 120500, 0, {{"EMPRESA", 1}});
    aceite_ = TareaCatalogo("ACEITE");
    // The oil task is due after 15000 km or 6 months.
    Plan(v_, aceite_, {.Km = 15000, .Horas = 0, .Meses = 6, .Dias = 0});
  }

  // A record with one line in each line set besides its tasks.
  int RegistroConLineas(int vehiculo, const QDate& fecha, int km, const std::vector<int>& tareas) {
    // The tasks passed in give the rows of the catalogue-task set; the four inserts below add one
    // row to each other set. A record with one task has 5 lines in all and one without tasks has
    // 4.
    const int r = Registro(vehiculo, fecha, km, 0, tareas);
    Insertar("HorasRepMantto", {{"MATRICULA", vehiculo}, {"COD_MANTTO", r}, {"HORAS_TRABAJO", 3.0},
                                {"PRECIO_HORA", 20.0}, {"TOTAL", 60.0}, {"FECHA", Dia(2025, 3, 1)}});
    Insertar("RepuMantto", {{"MATRICULA", vehiculo}, {"COD_MANTTO", r}, {"REPUESTOS", "FILTRO"},
                            {"CANTIDAD", 2.0}, {"PRECIO", 12.5}, {"TOTAL", 25.0}});
    Insertar("RepExternaMantto", {{"MATRICULA", vehiculo}, {"COD_MANTTO", r}, {"TRABAJO", "CHAPA"},
                                  {"TOTAL", 80.0}});
    Insertar("OtrasTarManttoReali", {{"MATRICULA", vehiculo}, {"COD_MANTTO", r}, {"TAREA", 7},
                                     {"S_TAREA", "LAVADO"}});
    return r;
  }

  // Every row of a table that a condition selects, each field as text
  // (null as "<null>"), leaving out the named fields; sorted.
  std::vector<TFilaTexto> Filas(const std::string& tabla, const std::string& condicion,
                                std::initializer_list<std::string> sin = {}) {
    std::vector<TFilaTexto> filas;
    calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select * Into Memory DbFilas from " + tabla + " " + condicion});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      TFilaTexto f;
      for (int i = 0; i < q.q().FieldCount(); ++i) {
        const engine::TField& campo = q.q().Fields(i);
        std::string nombre = campo.FieldName();
        // Field names are compared in capitals, so the names in sin must be given in capitals too
        // or they will not be left out.
        std::transform(nombre.begin(), nombre.end(), nombre.begin(), ::toupper);
        if (std::find(sin.begin(), sin.end(), nombre) != sin.end()) continue;
        // A null is written differently from an empty text, so a move that turned one into the
        // other would show up as a difference.
        f[nombre] = campo.IsNull() ? "<null>" : campo.Text();
      }
      filas.push_back(f);
    }
    // Sorting makes the comparison independent of the order in which the engine returns the rows,
    // which may change once they have been copied.
    std::sort(filas.begin(), filas.end());
    return filas;
  }
  // The record's rows in the six tables (the record by CODIGO, its lines by
  // COD_MANTTO), without CODIGO and COD_MANTTO.
  std::vector<std::vector<TFilaTexto>> Registro6(int r) {
    // The result has one entry per table in the order of kVivas, so entry i can also be compared
    // with the history table of the same index. The codes are left out because a return gives new
    // ones.
    std::vector<std::vector<TFilaTexto>> todo;
    for (const char* t : kVivas) {
      todo.push_back(Filas(t, std::string(t) == "Mantenimiento" ? Donde("Codigo", r) : Donde("Cod_Mantto", r),
                           {"CODIGO", "COD_MANTTO"}));
    }
    return todo;
  }
  int LineasVivas(int r) {
    int n = 0;
    for (std::size_t i = 1; i < std::size(kVivas); ++i) n += Contar(kVivas[i], Donde("Cod_Mantto", r));
    return n;
  }

  // Builds criteria with only the vehicle choice set, without a date limit: 0 takes the selected
  // vehicle and 1 all of them.
  static TCriteriosHisto Eleccion(int seleccion) {
    TCriteriosHisto c;
    c.Seleccion = seleccion;
    return c;
  }
  // Both ends of the range are the same day, which still includes that day. It picks out one of a
  // vehicle's records and leaves the others live.
  TCriteriosHisto Solo(const QDate& dia) { return {.Taller = 0, .Desde = dia, .Hasta = dia, .Seleccion = 0}; }

  int v_ = 0, aceite_ = 0;
};

// Takes one of two records to the history and back, comparing snapshots at each stage. The move
// must leave the next due rows alone, and the return must give the record a new code and carry it
// into every table that refers to it.
TEST_F(HistoricoTest, MoveKeepsNextDueAndReturnRekeysEverything) {
  const int r1 = RegistroConLineas(v_, QDate(2025, 3, 1), 130000, {aceite_});
  const int r2 = RegistroConLineas(v_, QDate(2025, 4, 1), 131000, {});
  // The oil was done at 130000 km and is planned every 15000, so it is next due at 145000.
  ASSERT_EQ(KmProx(v_, aceite_), 145000);
  // A due notice, and a stale notice row the rebuild must replace.
  Cambiar("Matriculas", v_, {{"KILOMETROS", 146000}});
  calc::CalcularProxManttoVehiculo(ctx(), v_, true, {});
  const std::vector<TFilaTexto> avisos = Filas("QManttoPdte", Donde("Matricula", v_), {"CODIGO"});
  ASSERT_FALSE(avisos.empty());
  // The row for task 99 is put in after the snapshot. The notices can only equal the snapshot
  // after the move if they were built again and this row went.
  Insertar("QManttoPdte", {{"MATRICULA", v_}, {"TAREA", 99}, {"ESTADO", "VIEJO"}});

  const auto antes = Registro6(r1);
  const auto r2_antes = Registro6(r2);
  // Next due rows are kept with their Cod_Mantto, so comparing them after the move also shows that
  // they still point to the old code while the record is in the history.
  const auto prox_antes = Filas("ProxMantto", Donde("Matricula", v_));
  const auto promedio_antes = Filas("PromedioMantto", Donde("Cod_Mantto", r1), {"COD_MANTTO"});
  ASSERT_EQ(promedio_antes.size(), 1u);
  const TCuentaPromedio cuenta_antes = ContarPromedioMantto(ctx(), v_, {}, {});
  ASSERT_EQ(cuenta_antes.Total, 2);
  ASSERT_EQ(cuenta_antes.PorKm, 1);
  // A table without rows would make the later comparisons pass without proving anything, so each
  // of the six must hold exactly one here.
  for (const auto& tabla : antes) ASSERT_EQ(tabla.size(), 1u);  // one row in each of the six

  // Only r1 has the date 1 March 2025; r2 is from April and must come through with its rows
  // unchanged.
  const TResultadoHisto movido = PasarDatosHistorico(ctx(), v_, Solo(QDate(2025, 3, 1)));
  EXPECT_EQ(movido.Registros, 1);
  ASSERT_EQ(Contar("HistoMantto"), 1);
  EXPECT_EQ(Contar("HistoMantto", Donde("Cod_Mantto", r1)), 1);
  for (std::size_t i = 1; i < std::size(kHistoricas); ++i) {
    // Line rows must arrive with every field as it was, apart from their codes. The loop starts at
    // 1, as the record's own row has already been looked for by its old code.
    EXPECT_EQ(Filas(kHistoricas[i], Donde("Cod_Mantto", r1), {"CODIGO", "COD_MANTTO"}), antes[i]) << kHistoricas[i];
  }
  EXPECT_EQ(Contar("Mantenimiento", Donde("Codigo", r1)), 0);
  EXPECT_EQ(LineasVivas(r1), 0);
  EXPECT_EQ(Registro6(r2), r2_antes);
  EXPECT_EQ(Filas("ProxMantto", Donde("Matricula", v_)), prox_antes);
  EXPECT_EQ(Filas("QManttoPdte", Donde("Matricula", v_), {"CODIGO"}), avisos);
  EXPECT_EQ(Contar("HistoMatriculas", Donde("Cod_Matri", v_)), 1);

  const TResultadoHisto vuelto = RetornarDatosHistorico(ctx(), v_, Eleccion(0));
  EXPECT_EQ(vuelto.Registros, 1);
  // Apart from r2, the only live record is the one that has just come back, so this finds its new
  // code without knowing it beforehand.
  const std::vector<int> nuevos = CodigosDe(ctx(), "Mantenimiento", "Where Codigo <> " + std::to_string(r2));
  ASSERT_EQ(nuevos.size(), 1u);
  const int n = nuevos[0];
  EXPECT_NE(n, r1);
  // The same snapshot serves for the return: equal rows in all six tables mean that nothing was
  // lost or changed on the way there and back.
  EXPECT_EQ(Registro6(n), antes);
  for (const char* t : kHistoricas) EXPECT_EQ(Contar(t), 0) << t;
  EXPECT_EQ(Contar("HistoMatriculas", Donde("Cod_Matri", v_)), 1);  // the vehicle's history row stays
  // The next due row must now point to the new code and none may be left with r1, which no longer
  // belongs to any live record.
  EXPECT_EQ(Contar("ProxMantto", Donde("Cod_Mantto", n)), 1);
  EXPECT_EQ(Contar("ProxMantto", Donde("Cod_Mantto", r1)), 0);
  EXPECT_EQ(Filas("PromedioMantto", Donde("Cod_Mantto", n), {"COD_MANTTO"}), promedio_antes);
  // The averages show the figures of before the move.
  const TCuentaPromedio cuenta = ContarPromedioMantto(ctx(), v_, {}, {});
  EXPECT_EQ(cuenta.Total, cuenta_antes.Total);
  EXPECT_EQ(cuenta.PorKm, cuenta_antes.PorKm);
  EXPECT_EQ(cuenta.PorFecha, cuenta_antes.PorFecha);
  EXPECT_EQ(cuenta.Promedio(), cuenta_antes.Promedio());
}

// An error in the middle of a record must undo the part already written, in both directions, so
// that the record is never in both places or divided between them.
TEST_F(HistoricoTest, FailureInsideARecordLeavesBothSidesAsBefore) {
  const int r1 = RegistroConLineas(v_, QDate(2025, 3, 1), 130000, {aceite_});
  const auto antes = Registro6(r1);
  TPasosHisto pasos;
  // The hook runs once a record has been copied, so the error comes when there are already rows to
  // undo; failing earlier would prove much less.
  pasos.TrasCopiar = [](int) { throw engine::EDatabaseError("Registro bloqueado"); };
  EXPECT_THROW(PasarDatosHistorico(ctx(), v_, Eleccion(1), pasos), engine::EDatabaseError);
  EXPECT_EQ(Registro6(r1), antes);
  for (const char* t : kHistoricas) EXPECT_EQ(Contar(t), 0) << t;
  // The vehicle's own history row must not remain either, although the error came from a record.
  EXPECT_EQ(Contar("HistoMatriculas"), 0);

  // The return fails the same way: the record stays in history whole, no
  // live copy, the next due keeps the old code.
  PasarDatosHistorico(ctx(), v_, Eleccion(1));
  // The same hook now breaks the return. The call before it, without the hook, moved the record
  // properly, so there is something in the history to return.
  EXPECT_THROW(RetornarDatosHistorico(ctx(), v_, Eleccion(1), pasos), engine::EDatabaseError);
  EXPECT_EQ(Contar("Mantenimiento"), 0);
  EXPECT_EQ(Contar("HistoMantto"), 1);
  EXPECT_EQ(Contar("HistoTareasManttoReali", Donde("Cod_Mantto", r1)), 1);
  EXPECT_EQ(Contar("ProxMantto", Donde("Cod_Mantto", r1)), 1);
}

// Runs the move with different choices, dates and vehicle filters, and compares which records and
// which vehicles reach the history. Every case starts from the same four live records.
TEST_F(HistoricoTest, MoveSelectsVehiclesByChoiceAndFilter) {
  const int otro = Vehiculo("5678-DEF", 0, 50000, 0, {{"EMPRESA", 2}});
  // State 4 is what sets this vehicle apart: the filter value 5 used in one case covers states 0
  // to 3, so it is left out there although its company matches.
  const int retirado = Vehiculo("9999-ZZZ", 0, 1000, 0, {{"ESTADO_VEHI", "4"}, {"EMPRESA", 2}});
  // This vehicle has no records, yet the cases that take all vehicles expect a history row for it:
  // vehicles are copied even when none of their records is moved.
  const int sin_registros = Vehiculo("0000-AAA", 0, 10, 0, {{"EMPRESA", 2}});
  const int r1 = 130000, r2 = 131000, r3 = 50100, r4 = 1100;  // the records' kilometres
  Registro(v_, QDate(2025, 3, 1), r1, 0, {});
  Registro(v_, QDate(2025, 6, 1), r2, 0, {});
  Registro(otro, QDate(2025, 3, 1), r3, 0, {});
  Registro(retirado, QDate(2025, 3, 1), r4, 0, {});
  // The records expected are given by their kilometres and the vehicles by their codes. An estado
  // of -1 or an empresa of 0 sets no limit, and an empty date leaves that end open.
  struct Caso {
    const char* nombre;
    int empresa, estado, seleccion;
    QDate desde, hasta;
    std::vector<int> movidos;
    std::vector<int> vehiculos_historia;
  } casos[] = {
      {"selected vehicle, no dates", 0, -1, 0, {}, {}, {r1, r2}, {v_}},
      {"selected vehicle outside the filter", 2, -1, 0, {}, {}, {}, {}},
      {"all, dates to March", 0, -1, 1, {}, QDate(2025, 3, 31), {r1, r3, r4}, {v_, otro, retirado, sin_registros}},
      {"all of company 2, states 0 to 3", 2, 5, 1, {}, {}, {r3}, {otro, sin_registros}},
      {"all, from June", 0, -1, 1, QDate(2025, 6, 1), {}, {r2}, {v_, otro, retirado, sin_registros}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    estado().FiltroVehiculos = {};
    estado().FiltroVehiculos.Empresa = c.empresa;
    estado().FiltroVehiculos.Estado = c.estado;
    // The dates include their limits. With June 1 as the start, r2 of that same day moves, and
    // with March 31 as the end the three records of 1 March move and r2 stays.
    PasarDatosHistorico(ctx(), v_, {.Taller = 0, .Desde = c.desde, .Hasta = c.hasta, .Seleccion = c.seleccion});
    // Records by their kilometres: a return gives them new codes.
    std::vector<int> movidos = CodigosDe(ctx(), "HistoMantto", "", "Kilometros");
    std::sort(movidos.begin(), movidos.end());
    std::vector<int> esperados_movidos = c.movidos;
    std::sort(esperados_movidos.begin(), esperados_movidos.end());
    EXPECT_EQ(movidos, esperados_movidos);
    std::vector<int> vehiculos = CodigosDe(ctx(), "HistoMatriculas", "", "Cod_Matri");
    std::sort(vehiculos.begin(), vehiculos.end());
    std::vector<int> esperados = c.vehiculos_historia;
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(vehiculos, esperados);
    // Back for the next case.
    RetornarDatosHistorico(ctx(), 0, Eleccion(1));
    for (int fila : CodigosDe(ctx(), "HistoMatriculas", "")) Borrar("HistoMatriculas", fila);
    // If a record were missing the next cases would fail for the wrong reason, so the test stops
    // here instead.
    ASSERT_EQ(Contar("Mantenimiento"), 4);
  }
  // "Vehículo seleccionado" with no vehicle selected moves nothing.
  estado().FiltroVehiculos = {};
  EXPECT_EQ(PasarDatosHistorico(ctx(), 0, Eleccion(0)).Vehiculos, 0);
  EXPECT_EQ(Contar("HistoMantto") + Contar("HistoMatriculas"), 0);
}

TEST_F(HistoricoTest, CriteriaControlsAndDateRule) {
  common::TRespuestasSimuladas respuestas;
  TCriteriosDialogoHisto d(ctx());
  d.Mostrar();
  EXPECT_FALSE(d.AceptarHabilitado());
  struct Caso {
    const char* texto;
    // The first two texts are an empty and a half-filled mask, which count as no date and give no
    // message. The last one is complete but impossible, as February has no day 31, and must be
    // reported once.
    QDate fecha;
    std::size_t mensajes;
  } casos[] = {{"  /  /    ", {}, 0}, {"12/03/20__", {}, 0}, {"12/03/2025", QDate(2025, 3, 12), 0},
               {"31/02/2025", {}, 1}};
  // The messages of all the cases collect in one list, so the expected number is a running total:
  // it stays at 0 for three cases and reaches 1 at the last.
  std::size_t mostrados = 0;
  for (const Caso& c : casos) {
    d.CambiarDesde(c.texto);
    EXPECT_EQ(d.Criterios().Desde, c.fecha) << c.texto;
    EXPECT_EQ(d.QuitarDesdeHabilitado(), c.fecha.isValid()) << c.texto;
    mostrados += c.mensajes;
    EXPECT_EQ(respuestas.Mostrados().size(), mostrados) << c.texto;
  }
  d.ElegirTaller(taller_);
  EXPECT_TRUE(d.QuitarTallerHabilitado());
  d.QuitarTaller();
  EXPECT_FALSE(d.QuitarTallerHabilitado());
  d.ElegirSeleccion(1);
  EXPECT_TRUE(d.AceptarHabilitado());
  // Showing the dialog again must clear the choice made above, which disables Aceptar until a new
  // one is made.
  d.Mostrar();  // a new opening starts clear
  EXPECT_FALSE(d.AceptarHabilitado());
  EXPECT_FALSE(d.Criterios().Desde.isValid());
}

// Goes through the move dialog from refusal to success: no choice, no right, the question answered
// No, then Sí, and finally an error from the engine.
TEST_F(HistoricoTest, MoveDialogAsksAndChecksRights) {
  const int r1 = Registro(v_, QDate(2025, 3, 1), 130000, 0, {});
  TPasaHistoManttoVehi d(ctx());
  d.Mostrar();
  {
    // No choice yet: no question, nothing moved.
    common::TRespuestasSimuladas respuestas;
    // The waiting answer is Sí, so if the dialog did ask by mistake the record would move and the
    // checks below would fail.
    respuestas.EnCola({0});
    EXPECT_FALSE(d.Aceptar(v_));
    EXPECT_TRUE(respuestas.Mostrados().empty());
    EXPECT_EQ(Contar("Mantenimiento", Donde("Codigo", r1)), 1);
  }
  d.ElegirSeleccion(0);
  {
    // Only the last of the three rights, deleting, is granted. It does not allow a move, so the
    // dialog shows its refusal in place of the question.
    estado().Derechos = {false, false, true};
    common::TRespuestasSimuladas respuestas;
    EXPECT_FALSE(d.Aceptar(v_));
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_TRUE(respuestas.Mostrados()[0].texto.startsWith("Operación no permitida a "));
  }
  estado().Derechos = {true, false, false};  // the create right is enough
  {
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({1});  // No
    EXPECT_FALSE(d.Aceptar(v_));
    EXPECT_EQ(respuestas.Mostrados().at(0).texto, common::MensajePasaHistoMantto());
    // The default button is number 1, No, so pressing Enter without reading does not start the
    // move.
    EXPECT_EQ(respuestas.Mostrados().at(0).botonDefecto, 1);
    EXPECT_EQ(Contar("Mantenimiento", Donde("Codigo", r1)), 1);
  }
  {
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({0});
    bool modo = false;
    int pasos = 0;
    // The hook looks at the progress mode from inside the run. That is the only moment to see it
    // on, since it must be off again by the time Aceptar returns.
    d.Pasos.Avanzar = [&] {
      modo = common::ModoActivo(common::ModoProgreso::PasaHistorico);
      ++pasos;
    };
    EXPECT_TRUE(d.Aceptar(v_));
    EXPECT_TRUE(modo);
    EXPECT_EQ(pasos, 2);  // the record and the vehicle
    EXPECT_FALSE(common::ModoActivo(common::ModoProgreso::PasaHistorico));
    EXPECT_EQ(d.Resultado().Registros, 1);
    EXPECT_TRUE(d.Resultado().Escritas.count("QManttoPdte"));
    // The hook refers to modo and pasos, which end with this block, so it must be emptied before
    // the dialog runs again below.
    d.Pasos.Avanzar = {};
  }
  // An engine error: shown, the dialog stays.
  Registro(v_, QDate(2025, 4, 1), 130500, 0, {});
  // A second record is moved with an error forced after its copy. Two messages are expected, the
  // question and the error, and the record must still be live.
  d.Pasos.TrasCopiar = [](int) { throw engine::EDatabaseError("Registro bloqueado"); };
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  EXPECT_FALSE(d.Aceptar(v_));
  EXPECT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(Contar("Mantenimiento"), 1);
}

// The second argument of Aceptar is the number of records on the history page. The dialog relies
// on it to decide whether there is anything to return.
TEST_F(HistoricoTest, ReturnDialogNeedsRecordsOnThePage) {
  Registro(v_, QDate(2025, 3, 1), 130000, 0, {});
  PasarDatosHistorico(ctx(), v_, Eleccion(1));
  TRetornaHistoManttoVehi d(ctx());
  d.Mostrar();
  // The flag is cleared first so that each check below shows what this dialog did with it; only an
  // accepted return may set it.
  estado().DialogoAceptado = false;
  {
    // No choice yet: no question, nothing returned.
    common::TRespuestasSimuladas respuestas;
    EXPECT_FALSE(d.Aceptar(v_, 1));
    EXPECT_TRUE(respuestas.Mostrados().empty());
    EXPECT_EQ(Contar("HistoMantto"), 1);
    EXPECT_FALSE(estado().DialogoAceptado);
  }
  d.ElegirSeleccion(1);
  {
    common::TRespuestasSimuladas respuestas;
    // The page count is 0 although the table does hold a record. The message shows that the
    // argument decides, and the record must stay in the history.
    EXPECT_FALSE(d.Aceptar(v_, 0));
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos en el Histórico para Restaurar");
    EXPECT_EQ(Contar("HistoMantto"), 1);
    EXPECT_FALSE(estado().DialogoAceptado);
  }
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  EXPECT_TRUE(d.Aceptar(v_, 1));
  EXPECT_EQ(respuestas.Mostrados().at(0).texto, common::MensajeRetornaHisto());
  EXPECT_TRUE(estado().DialogoAceptado);
  EXPECT_EQ(Contar("HistoMantto"), 0);
  EXPECT_EQ(Contar("Mantenimiento"), 1);
}

// The vehicle is deleted from the live table while its record is in the history. The return must
// still bring the record and its lines back under the same vehicle code.
TEST_F(HistoricoTest, ReturnOfAVehicleNoLongerLive) {
  const int r1 = RegistroConLineas(v_, QDate(2025, 3, 1), 130000, {aceite_});
  PasarDatosHistorico(ctx(), v_, Eleccion(1));
  Borrar("Matriculas", v_);
  RetornarDatosHistorico(ctx(), v_, Eleccion(0));
  ASSERT_EQ(Contar("Mantenimiento", Donde("Matricula", v_)), 1);
  EXPECT_EQ(Contar("RepExternaMantto", Donde("Matricula", v_)), 1);
  EXPECT_EQ(Contar("RepuMantto", Donde("Matricula", v_)), 1);  // external work stays external work
  EXPECT_EQ(Contar("HistoMantto", Donde("Cod_Mantto", r1)), 0);
}

// Tries the choices of the delete dialog one after another on the same three history records, so
// each block depends on what the one before it left.
TEST_F(HistoricoTest, DeleteDialogChoices) {
  const int otro = Vehiculo("5678-DEF", 0, 50000, 0, {{"EMPRESA", 2}});
  const int r1 = RegistroConLineas(v_, QDate(2025, 3, 1), 130000, {aceite_});
  const int r2 = RegistroConLineas(v_, QDate(2025, 6, 1), 131000, {});
  const int r3 = RegistroConLineas(otro, QDate(2025, 3, 1), 50100, {});
  // Vehicle 0 with choice 1 moves the records of all vehicles, so the three records made above are
  // all in the history.
  PasarDatosHistorico(ctx(), 0, Eleccion(1));
  ASSERT_EQ(Contar("HistoMantto"), 3);
  // The dialog takes the history row's own code, not the old record code, so this turns one into
  // the other. It throws if the record is no longer there, and so can only be used while the row
  // exists.
  auto histo = [&](int r) { return CodigosDe(ctx(), "HistoMantto", Donde("Cod_Mantto", r)).at(0); };
  auto lineas = [&](int r) {
    int n = 0;
    for (std::size_t i = 1; i < std::size(kHistoricas); ++i) n += Contar(kHistoricas[i], Donde("Cod_Mantto", r));
    return n;
  };
  // Four fixed lines and the oil task make 5; r2 and r3 have no tasks and so have 4 each.
  ASSERT_EQ(lineas(r1), 5);

  TEliminaHistoManttoVehi d(ctx());
  d.Mostrar();
  // Without the delete right nothing goes.
  estado().Derechos = {true, true, false};
  d.ElegirSeleccion(0);
  {
    common::TRespuestasSimuladas respuestas;
    EXPECT_FALSE(d.Aceptar(histo(r1), v_, 2));
    EXPECT_EQ(respuestas.Mostrados().at(0).tipo, common::TipoMensaje::Informacion);
    EXPECT_EQ(Contar("HistoMantto"), 3);
  }
  estado().Derechos = {true, true, true};
  {
    // The selected record: No still closes; the workshop and dates play no part.
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({1});
    // A start date in 2030 would leave out every record. That r1 is still deleted below shows the
    // dates do not apply when one selected record is deleted.
    d.CambiarDesde("01/01/2030");
    // Answering No deletes nothing but the call still returns true, the sign for the dialog to
    // close. A caller must not take true to mean that something was deleted.
    EXPECT_TRUE(d.Aceptar(histo(r1), v_, 2));
    EXPECT_EQ(Contar("HistoMantto"), 3);
    respuestas.EnCola({0});
    EXPECT_TRUE(d.Aceptar(histo(r1), v_, 2));
    EXPECT_EQ(Contar("HistoMantto", Donde("Cod_Mantto", r1)), 0);
    EXPECT_EQ(lineas(r1), 0);
    EXPECT_EQ(lineas(r2), 4);
    // An empty page: the message, the dialog stays.
    EXPECT_FALSE(d.Aceptar(0, v_, 0));
    EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Histórico de Mantenimiento está vacía.");
  }
  {
    // All vehicles of company 1 within dates from 2030: nothing; without dates: r2 only.
    common::TRespuestasSimuladas respuestas(([](const common::TDialogoMostrado&) { return 0; }));
    // Choice 2 covers all vehicles and, unlike the single record, does obey the dates. The 2030
    // start date is still set from the block above, so the first call finds nothing.
    d.ElegirSeleccion(2);
    d.ElegirEmpresa(1);
    EXPECT_TRUE(d.Aceptar(0, 0, 0));
    EXPECT_EQ(Contar("HistoMantto"), 2);
    // Without the date the company alone decides: r2 belongs to company 1 and goes, while r3 of
    // company 2 stays with its 4 lines.
    d.QuitarDesde();
    EXPECT_TRUE(d.Aceptar(0, 0, 0));
    EXPECT_EQ(d.Borrados(), 1);
    EXPECT_EQ(CodigosDe(ctx(), "HistoMantto", "", "Cod_Mantto"), std::vector<int>{r3});
    EXPECT_EQ(lineas(r2), 0);
    EXPECT_EQ(lineas(r3), 4);
    // The whole history vehicle: every history table, and its HistoMatriculas row.
    d.ElegirSeleccion(3);
    // Here the result is false even though the rows are deleted, which the counts below confirm;
    // the result tells nothing about how much was removed.
    EXPECT_FALSE(d.Aceptar(0, otro, 1));
    EXPECT_EQ(Contar("HistoMantto"), 0);
    EXPECT_EQ(lineas(r3), 0);
    EXPECT_EQ(Contar("HistoMatriculas", Donde("Cod_Matri", otro)), 0);
    // Deleting one history vehicle must not touch the other one's row, even though that vehicle
    // has no records left there.
    EXPECT_EQ(Contar("HistoMatriculas", Donde("Cod_Matri", v_)), 1);
    // Choice 2 on an empty history table.
    d.ElegirSeleccion(2);
    EXPECT_FALSE(d.Aceptar(0, 0, 0));
    EXPECT_EQ(respuestas.Mostrados().back().titulo, "Error al eliminar Histórico de Mantenimiento.");
  }
}

// Follows the history page through its whole life: empty, filled, sorted, filtered, closed and
// opened again from the saved settings, and then its vehicle search and delete right.
TEST_F(HistoricoTest, HistoryPageListsFiltersSortsAndKeepsItsSettings) {
  const QString ini = QString::fromStdString(carpeta_) + "/Config.ini";
  const int otro_taller = Insertar("Talleres", {{"TALLER", "TALLER SUR"}});
  const int otro = Vehiculo("5678-DEF", 0, 50000, 0, {{"EMPRESA", 2}});
  // The two records are made so that the orders differ: r1 has the earlier date but more
  // kilometres. By date r1 comes first and by kilometres r2, so the first row shows which order is
  // in use.
  const int r1 = RegistroConLineas(v_, QDate(2025, 3, 1), 132000, {aceite_});
  const int r2 = Registro(v_, QDate(2025, 6, 1), 131000, 0, {});
  Registro(otro, QDate(2025, 2, 1), 50100, 0, {});
  // The totals of 100.5 and 1000 add up to the 1.100,50 expected on the page. With the workshop
  // criterion only r2 counts and the total becomes 1.000,00.
  Cambiar("Mantenimiento", r1, {{"TOTAL_MANTTO", 100.5}, {"OBSERVACIONES", "REVISAR FRENOS"}});
  Cambiar("Mantenimiento", r2, {{"TOTAL_MANTTO", 1000.0}, {"TALLER", otro_taller}});
  {
    // No history yet: no vehicle, so no record either.
    app::lists::TPageState vacia;
    TPaginaHistoMantto p(ctx(), vacia, ini);
    p.Mostrar();
    EXPECT_TRUE(p.Vehiculos().empty());
    EXPECT_TRUE(p.Registros().empty());
    EXPECT_EQ(vacia.Texto("PnlNumReg"), "0");
  }
  PasarDatosHistorico(ctx(), 0, Eleccion(1));
  // The vehicle-history filter: company 1 only.
  platform::TIniFile(ini).WriteString("HistoMatriculas", "CodEmpresa", "1");

  // The screen number is set so that the page has something to return to: 81 while it exists and
  // 15 once it is destroyed.
  estado().PantallaActual = 15;
  app::lists::TPageState e;
  // The page is held by pointer so that the test can destroy it at a chosen moment. The checks
  // after p.reset() depend on what its ending restores and saves.
  auto p = std::make_unique<TPaginaHistoMantto>(ctx(), e, ini);
  p->Mostrar();
  EXPECT_EQ(estado().PantallaActual, 81);
  ASSERT_EQ(p->Vehiculos().size(), 1u);
  EXPECT_EQ(p->Vehiculo(), v_);
  ASSERT_EQ(p->Registros().size(), 2u);
  EXPECT_EQ(e.Texto("PnlNumRegMatri"), "1");
  EXPECT_EQ(e.Texto("LblImporteTotal"), "Total Mantto.: 1.100,50");
  EXPECT_FALSE(e.AccionHabilitada("AccionEliminarFiltroHistoMantto"));
  EXPECT_FALSE(e.AccionHabilitada("AccionRepiteBuscarHistoMatri"));
  // The first record (by date) is current: its lines, tasks, notes, amounts.
  EXPECT_EQ(p->RegistroActual()->CodMantto, r1);
  EXPECT_EQ(p->Lineas().ManoObra.size(), 1u);
  EXPECT_EQ(p->Lineas().TrabajosTexto, QStringList{"CHAPA"});
  EXPECT_EQ(p->Lineas().Tareas, QStringList{"ACEITE"});
  EXPECT_EQ(p->Lineas().OtrasTareas, QStringList{"LAVADO"});
  EXPECT_EQ(e.Texto("MemoNotas"), "REVISAR FRENOS");
  EXPECT_EQ(e.Texto(kEtiquetasManoObra[5]), "60,00");
  EXPECT_EQ(e.Texto(kEtiquetasMateriales[4]), "25,00");
  p->ElegirRegistro(p->Registros()[1].Codigo);
  // The second record has no lines, so the labour total becomes empty text instead of keeping the
  // 60,00 of the record before.
  EXPECT_TRUE(p->Lineas().ManoObra.empty());
  EXPECT_EQ(e.Texto(kEtiquetasManoObra[5]), "");

  // "Kilómetros" orders by kilometres and is kept for the next opening.
  p->ClicTituloRegistros("S_MATRICULA");
  EXPECT_EQ(p->IndiceRegistros(), "");
  p->ClicTituloRegistros("KILOMETROS");
  EXPECT_EQ(p->Registros().front().Kilometros, 131000);

  // A workshop criterion applies until removed, and is saved.
  TFiltroMantto f;
  f.Taller = otro_taller;
  p->AplicarFiltro(f);
  ASSERT_EQ(p->Registros().size(), 1u);
  EXPECT_EQ(p->Registros()[0].CodMantto, r2);
  // The other vehicle's record has a different workshop, so the list is empty. Coming back to the
  // first vehicle finds the criterion still on.
  p->ElegirVehiculo(otro);  // the criterion follows to another vehicle
  EXPECT_TRUE(p->Registros().empty());
  p->ElegirVehiculo(v_);
  EXPECT_TRUE(e.AccionHabilitada("AccionEliminarFiltroHistoMantto"));
  EXPECT_EQ(e.Texto("LblImporteTotal"), "Total Mantto.: 1.000,00");
  EXPECT_TRUE(e.HintRejilla("GridHistoMantto").startsWith("Filtro aplicado:"));
  p->CambiarPagina(3);
  // On page 3 the request to move the panel is ignored, so the height read next is 290 and not
  // 500.
  p->MoverDetalle(500);  // not kept while "Importes" shows
  EXPECT_EQ(p->AlturaDetalle(), 290);
  p.reset();
  EXPECT_EQ(estado().PantallaActual, 15);

  app::lists::TPageState e2;
  // A second page on the same settings file starts with the order, criterion and page number left
  // by the first, which shows that they went through the file and not through memory.
  TPaginaHistoMantto p2(ctx(), e2, ini);
  p2.Mostrar();
  EXPECT_EQ(p2.IndiceRegistros(), "Orden_Km");
  EXPECT_EQ(p2.Filtro().Taller, otro_taller);
  EXPECT_EQ(p2.Pagina(), 3);
  EXPECT_EQ(p2.Registros().size(), 1u);
  p2.QuitarFiltro();
  EXPECT_EQ(p2.Registros().size(), 2u);
  EXPECT_FALSE(e2.AccionHabilitada("AccionEliminarFiltroHistoMantto"));
  // The default "?" would come back if the key were missing. Getting "0" and an empty text shows
  // that removing the criterion wrote cleared values and did not just leave the keys out.
  EXPECT_EQ(platform::TIniFile(ini).ReadString("HistoManttoVehi", "Taller", "?"), "0");
  EXPECT_EQ(platform::TIniFile(ini).ReadString("HistoManttoVehi", "FechaDel", "?"), "");

  // The vehicle search stands on the selected vehicle; the one it finds is selected.
  platform::TIniFile(ini).WriteString("HistoMatriculas", "CodEmpresa", "0");
  // With the company criterion at 0 both vehicles are listed, and the vehicle selected before must
  // stay selected when the list is loaded again.
  p2.Mostrar();
  ASSERT_EQ(p2.Vehiculos().size(), 2u);
  EXPECT_EQ(p2.Vehiculo(), v_);
  int desde = 0;
  // The search receives the vehicle table standing on the selected row. It notes where it starts,
  // moves to the last row and returns true, and the page then selects the vehicle on which the
  // table was left.
  EXPECT_TRUE(p2.BuscarVehiculo([&](engine::TDataSet& t) {
    desde = calc::Entero(t.FieldByName("COD_MATRI"));
    t.Last();
    return true;
  }));
  EXPECT_EQ(desde, v_);
  EXPECT_EQ(p2.Vehiculo(), otro);
  EXPECT_TRUE(e2.AccionHabilitada("AccionRepiteBuscarHistoMatri"));
  // A search that returns false leaves the selection where it was.
  EXPECT_FALSE(p2.BuscarVehiculo([](engine::TDataSet&) { return false; }));
  EXPECT_EQ(p2.Vehiculo(), otro);

  // Without the delete right "Eliminar" does nothing and shows nothing.
  estado().Derechos.fEliminar = false;
  common::TRespuestasSimuladas respuestas;
  EXPECT_FALSE(p2.PuedeEliminar());
  EXPECT_TRUE(respuestas.Mostrados().empty());
  // The messages were still empty up to here, so the only one in the list comes from asking for a
  // scanned document that does not exist.
  EXPECT_EQ(p2.DocumentoEscaneado(), "");
  EXPECT_EQ(respuestas.Mostrados().at(0).texto, "No encuentro el fichero");
}

// Checks what the report prepares in the local tables before printing, for several choices of
// vehicles and tasks, and then the options derived from the criteria.
TEST_F(HistoricoTest, HistoryReportStagesRecordsWithTheirTasks) {
  const QString ini = QString::fromStdString(carpeta_) + "/Config.ini";
  const int filtro = TareaCatalogo("FILTRO");
  Plan(v_, filtro, {.Km = 30000, .Horas = 0, .Meses = 0, .Dias = 0});
  const int otro = Vehiculo("5678-DEF", 0, 50000, 0, {{"EMPRESA", 2}, {"S_EMPRESA", "SUR"}});
  const int r1 = RegistroConLineas(v_, QDate(2025, 3, 1), 130000, {aceite_, filtro});
  const int r2 = Registro(v_, QDate(2025, 2, 1), 125000, 0, {});
  const int r3 = RegistroConLineas(otro, QDate(2025, 3, 5), 50100, {});
  Cambiar("Mantenimiento", r1, {{"OBSERVACIONES", "FRENOS"}});
  PasarDatosHistorico(ctx(), 0, Eleccion(1));
  // Reads the record codes from the staged table in the local base. Its contents are replaced by
  // each accepted report, so call it after the Aceptar that is being checked.
  auto lista = [&] {
    std::vector<int> codigos;
    for (const std::string& t : Textos("ListaMantto", "COD_MANTTO", "", calc::TBase::Local)) codigos.push_back(std::stoi(t));
    return codigos;
  };
  auto local = [&](const char* tabla) { return Contar(tabla, "", calc::TBase::Local); };

  TFiltroListaHistoMantto d(ctx(), ini);
  TProgresoGrabado progreso;
  d.Controles().Progreso = &progreso;
  d.Controles().Mostrar();
  d.Controles().ElegirVehiculos(1);
  common::TRespuestasSimuladas respuestas;
  // The second argument is the number of records on the page; with 0 the dialog gives its message
  // and stops before any progress is shown.
  EXPECT_EQ(d.Aceptar(v_, 0), TFiltroListaMantto::TResultado::Vacia);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Mantenimientos está vacía");
  EXPECT_TRUE(progreso.Pasos().empty());

  // No task kind: every record once, both kinds of tasks; date order by default.
  ASSERT_EQ(d.Aceptar(v_, 2), TFiltroListaMantto::TResultado::Informe);
  // Staged under "Generando Informe": a step per task row and per vehicle.
  ASSERT_EQ(progreso.Pasos().size(), 3u);
  EXPECT_EQ(progreso.Pasos().front(), "abrir Informe");
  // The first 6 characters are the text before the number. r1 has two catalogue tasks and both r1
  // and r3 have one other task, 4 rows, and with 2 vehicles that makes at least 6 steps.
  EXPECT_GE(std::stoi(progreso.Pasos()[1].substr(6)), 4 + 2);
  EXPECT_EQ(progreso.Pasos().back(), "cerrar");
  EXPECT_EQ(d.Indice(), "Orden_Fecha");
  std::vector<int> todos = lista();
  std::sort(todos.begin(), todos.end());
  EXPECT_EQ(todos, (std::vector<int>{r1, r2, r3}));
  EXPECT_EQ(local("ListaTarMttoReali"), 2);
  EXPECT_EQ(local("ListaOTMttoReali"), 2);
  {
    calc::TConsulta q(ctx(), calc::TBase::Local, {"Select * Into Memory DbL from ListaMantto", Donde("Cod_Mantto", r1)});
    q.Abrir();
    EXPECT_EQ(calc::Entero(q.Campo("MATRICULA")), v_);
    EXPECT_EQ(calc::Texto(q.Campo("S_MATRICULA")), "1234-ABC");
    EXPECT_EQ(calc::Texto(q.Campo("OBSERVACIONES")), "FRENOS");
    EXPECT_EQ(calc::Texto(q.Campo("TALLER")), "TALLER NORTE");
    EXPECT_EQ(calc::Entero(q.Campo("ORDEN")), 1);
  }

  // A task kind with one task: the records all listed, their tasks narrowed.
  d.Controles().ElegirTipoTarea(0);
  d.Controles().ElegirTarea(filtro);
  ASSERT_EQ(d.Aceptar(v_, 2), TFiltroListaMantto::TResultado::Informe);
  EXPECT_EQ(lista().size(), 3u);
  EXPECT_EQ(Textos("ListaTarMttoReali", "S_TAREA", "", calc::TBase::Local), std::vector<std::string>{"FILTRO"});
  EXPECT_EQ(local("ListaOTMttoReali"), 0);

  // The selected vehicle outside the vehicle-history filter: no data.
  platform::TIniFile(ini).WriteString("HistoMatriculas", "CodEmpresa", "2");
  d.Controles().ElegirVehiculos(0);
  EXPECT_EQ(d.Aceptar(v_, 1), TFiltroListaMantto::TResultado::SinDatos);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos de mantenimiento");
  d.Controles().ElegirVehiculos(1);
  ASSERT_EQ(d.Aceptar(v_, 1), TFiltroListaMantto::TResultado::Informe);
  EXPECT_EQ(lista(), std::vector<int>{r3});

  // The report's options.
  TCriteriosListaMantto c;
  c.SoloUno = true;
  // The index also decides which field identifies the vehicle in the report: this one gives
  // COD_UNIDAD, and an empty index gives S_MATRICULA.
  c.Indice = "Orden_CodUnidad";
  c.ManoObra = false;
  estado().Config.Empre_Activa = false;
  const TOpcionesInformeMantto o = OpcionesInformeHistoMantto(ctx(), c);
  EXPECT_EQ(o.Titulo, "Histórico de Mantenimientos");
  EXPECT_EQ(o.TituloNotas, "Notas");
  EXPECT_FALSE(o.CabeceraEmpresa);
  EXPECT_FALSE(o.PieEmpresa);
  EXPECT_EQ(o.CampoVehiculo, "COD_UNIDAD");
  EXPECT_FALSE(o.ManoObra);
  EXPECT_EQ(o.TablaTrabajoExterno, "HistoRepExtMantto");
  // A report that is not limited to one vehicle and has no index does carry the company footer,
  // even with Empre_Activa still off.
  c.SoloUno = false;
  c.Indice = "";
  EXPECT_TRUE(OpcionesInformeHistoMantto(ctx(), c).PieEmpresa);
  EXPECT_EQ(OpcionesInformeHistoMantto(ctx(), c).CampoVehiculo, "S_MATRICULA");
}

}  // namespace
}  // namespace mantto::testing
