// The accident editor: Accept as one transaction (record with its totals,
// vehicle state, stock, issues, counters, commit), the workshop dates and
// the vehicle's state, Cancel back to the state at opening, delete, two
// workstations adding at once, the driver's data and the pictures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

#include "tests/app/incidents/incidencias_fixture.h"

namespace incidencias::testing {
namespace {

// The tests drive TEditorAccidentes as its window would: construct it with a workstation context,
// a mode (1 adds, 2 edits, 3 deletes), the vehicle and, except when adding, the accident; call
// Mostrar; change Datos or stage lines; then finish with Aceptar or Cancelar. Staged lines reach
// their tables before Accept, which is why Cancel has something to undo and the journals are
// counted. Dialogs are answered by TRespuestasSimuladas, where a queued 0 means yes and 1 means
// no, and the outcome is read back from the tables.
class EditorAccidentesTest : public IncidenciasTest {};

TEST_F(EditorAccidentesTest, AcceptCommitsTotalsStockStateAndCounters) {
  common::TRespuestasSimuladas respuestas;
  const int a = Ejemplo();
  EXPECT_NEAR(Num("Accidentes", a, "TOTAL_MOB"), 54.45, 1e-9);
  EXPECT_NEAR(Num("Accidentes", a, "TOTAL_MAT"), 36.30, 1e-9);
  EXPECT_NEAR(Num("Accidentes", a, "TOTAL_REP_EXT"), 191.18, 1e-9);
  // The accident's total is the sum of the three above: 54.45 + 36.30 + 191.18 = 281.93.
  EXPECT_NEAR(Num("Accidentes", a, "TOTAL"), 281.93, 1e-9);
  EXPECT_EQ(Num("StockRep", p_, "CANTIDAD"), 8);
  EXPECT_EQ(Contar("SalidaRep", Donde("Cod_Accidente", a)), 1);
  EXPECT_EQ(Num("Matriculas", v_, "KILOMETROS"), 101500);
  // The vehicle moves to "1" while it is in the workshop, and the accident keeps "0", the state
  // the vehicle had before. The old state therefore has to be read before the vehicle is updated.
  EXPECT_EQ(Texto("Matriculas", v_, "ESTADO_VEHI"), "1");
  EXPECT_EQ(Texto("Accidentes", a, "ESTADO_VEHI"), "0");
  EXPECT_EQ(Texto("Accidentes", a, "S_MATRICULA"), "1234-BCD");
  // Without an exit date the days are null, not zero.
  EXPECT_TRUE(EsNulo("Accidentes", a, "DIAS_TALLER"));
  for (const char* t : {"RepuAccidentes", "HorasRepAccidentes", "RepExternaAcci"}) {
    EXPECT_EQ(Contar(t, Donde("Cod_Accidente", a)), 1) << t;
  }
  // Once Accept has committed, no staged marks or journals may be left over, or a later Cancel
  // could act on finished work.
  EXPECT_EQ(Marcadas(), 0);
  EXPECT_EQ(Journals(), 0);
  EXPECT_TRUE(respuestas.Mostrados().empty());

  // Entering the exit date fills in the days and, on the vehicle, turns "1" back into "0".
  ASSERT_TRUE(Salida(a, QDate(2025, 3, 5)));
  EXPECT_EQ(Num("Accidentes", a, "DIAS_TALLER"), 4);
  EXPECT_EQ(Texto("Matriculas", v_, "ESTADO_VEHI"), "0");
}

// Hours without a price (or a price without hours) and a typed amount: the
// labour line totals that amount and the accident keeps it. An outside
// workshop's labour is its hours x price only.
TEST_F(EditorAccidentesTest, TypedLabourAmountReachesTheAccident) {
  common::TRespuestasSimuladas respuestas;
  TEditorAccidentes ed(ctx(), 1, v_);
  ed.Mostrar();
  // After the editor, the arguments are hours, price, typed amount, discount and tax. Three hours
  // at price 0 would come to nothing, so the typed 80 is used.
  const int sin_precio = ManoObra(ed, 3, 0, 80, 0, 0);
  // Here the hours are missing, so the typed 50 counts and tax is added to it: 50 x 1.21 = 60.5.
  const int sin_horas = ManoObra(ed, 0, 20, 50, 0, iva21_);
  EXPECT_NEAR(Num("HorasRepAccidentes", sin_precio, "TOTAL"), 80, 1e-9);
  EXPECT_NEAR(Num("HorasRepAccidentes", sin_horas, "TOTAL"), 60.5, 1e-9);
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_NEAR(Num("Accidentes", ed.Accidente(), "TOTAL_MOB"), 140.5, 1e-9);
  // There are no parts or outside work, so the total equals the labour: 80 + 60.5 = 140.5.
  EXPECT_NEAR(Num("Accidentes", ed.Accidente(), "TOTAL"), 140.5, 1e-9);
}

TEST_F(EditorAccidentesTest, VehicleStateAndDaysInTheWorkshop) {
  common::TRespuestasSimuladas respuestas;
  struct TCaso {
    const char* antes;
    QDate entrada, salida;
    const char* despues;
    int dias;  // -1: none
  };
  // States "0" and "1" follow the dates: an entry without an exit gives "1", and an exit gives
  // "0". States "2" and "4" stay as they were, although the days are still counted. Entry and exit
  // on the same day count as 1 day, not 0, and 1 to 5 March counts as 4. An exit without an entry
  // has no days to count, so the column stays null.
  const TCaso casos[] = {
      {"0", QDate(2025, 3, 1), QDate(), "1", -1},
      {"0", QDate(2025, 3, 1), QDate(2025, 3, 1), "0", 1},
      {"1", QDate(2025, 3, 1), QDate(2025, 3, 5), "0", 4},
      {"4", QDate(2025, 3, 1), QDate(), "4", -1},
      {"4", QDate(2025, 3, 1), QDate(2025, 3, 5), "4", 4},
      {"2", QDate(2025, 3, 1), QDate(2025, 3, 5), "2", 4},
      {"1", QDate(), QDate(2025, 3, 5), "0", -1},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::string(c.antes) + " " + c.salida.toString().toStdString());
    // The previous case may have changed the vehicle, so its state is set again for each one.
    Cambiar("Matriculas", v_, {{"ESTADO_VEHI", c.antes}});
    TEditorAccidentes ed(ctx(), 1, v_);
    ed.Mostrar();
    ed.Datos.EntraTaller = c.entrada;
    ed.Datos.SaleTaller = c.salida;
    ASSERT_TRUE(ed.Aceptar());
    EXPECT_EQ(Texto("Matriculas", v_, "ESTADO_VEHI"), c.despues);
    // The accident records the state from before Accept, even where the vehicle's own state has
    // just changed.
    EXPECT_EQ(Texto("Accidentes", ed.Accidente(), "ESTADO_VEHI"), c.antes);
    if (c.dias < 0) {
      EXPECT_TRUE(EsNulo("Accidentes", ed.Accidente(), "DIAS_TALLER"));
    } else {
      EXPECT_EQ(Num("Accidentes", ed.Accidente(), "DIAS_TALLER"), c.dias);
    }
  }
}

TEST_F(EditorAccidentesTest, ExitBeforeEntryIsRefusedAndNothingSaved) {
  common::TRespuestasSimuladas respuestas;
  const int a = Ejemplo();
  TEditorAccidentes ed(ctx(), 2, v_, a);
  ed.Mostrar();
  ed.Datos.SaleTaller = QDate(2025, 2, 27);
  // The kilometres are changed along with the bad date, so the checks below would reveal a partial
  // save.
  ed.Datos.Kilometros = 102000;
  EXPECT_FALSE(ed.Aceptar());
  // back() on an empty list is undefined, so the test stops here if no message was shown.
  ASSERT_FALSE(respuestas.Mostrados().empty());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "Fecha de Salida menor que Fecha de Entrada");
  EXPECT_TRUE(EsNulo("Accidentes", a, "SALE_TALLER"));
  EXPECT_EQ(Num("Accidentes", a, "KILOMETROS"), 101500);
  EXPECT_EQ(Num("Matriculas", v_, "KILOMETROS"), 101500);
  EXPECT_EQ(Texto("Matriculas", v_, "ESTADO_VEHI"), "1");
  EXPECT_FALSE(ed.Aceptado());
}

TEST_F(EditorAccidentesTest, CancelRestoresEveryLineAsItWas) {
  common::TRespuestasSimuladas respuestas;
  const int a = Ejemplo();
  // The part comes back under a new code: it is found by its accident.
  const auto pieza = [&] {
    const auto codigos = Textos("RepuAccidentes", "CODIGO", Donde("Cod_Accidente", a));
    // Zero stands for "not exactly one part", which is the case between the deletion and the
    // Cancel.
    return codigos.size() == 1 ? std::stoi(codigos.front()) : 0;
  };
  // The snapshot holds counts, quantities, totals and stock but no line codes, since the restored
  // part has a new one. pieza() runs again on each call, so the snapshot follows the part to its
  // new code.
  const auto estado = [&] {
    return std::tuple{Contar("RepuAccidentes", Donde("Cod_Accidente", a)),
                      Contar("HorasRepAccidentes", Donde("Cod_Accidente", a)),
                      Num("RepuAccidentes", pieza(), "CANTIDAD"), Num("RepuAccidentes", pieza(), "TOTAL"),
                      Num("RepExternaAcci", externo_, "HORAS_TALLER"), Num("RepExternaAcci", externo_, "TOTAL"),
                      Num("StockRep", p_, "CANTIDAD"), Contar("SalidaRep")};
  };
  const auto antes = estado();
  TEditorAccidentes ed(ctx(), 2, v_, a);
  ed.Mostrar();
  // With nothing changed there is nothing to accept; the line changes below enable it.
  EXPECT_FALSE(ed.AceptarHabilitado());
  // Answers are queued before the call that asks for them.
  respuestas.EnCola({0});  // the part's deletion: Sí
  EliminarPieza(ed, pieza_);
  ManoObra(ed, 1, 30, 0, 0, 0);
  CambiarHorasExterno(ed, externo_, 5);
  EXPECT_TRUE(ed.AceptarHabilitado());
  // This guards the comparison after Cancel: if the edits had changed nothing, equality at the end
  // would prove nothing.
  EXPECT_NE(estado(), antes);
  respuestas.EnCola({1});  // No: the editor stays open, nothing undone
  EXPECT_FALSE(ed.Cancelar());
  // The example's labour line and the one just added are both still there.
  EXPECT_EQ(Contar("HorasRepAccidentes", Donde("Cod_Accidente", a)), 2);
  respuestas.EnCola({0});
  EXPECT_TRUE(ed.Cancelar());
  EXPECT_EQ(estado(), antes);
  EXPECT_EQ(Num("StockRep", p_, "CANTIDAD"), 8);
  EXPECT_EQ(Marcadas(), 0);
  EXPECT_EQ(Journals(), 0);
}

// A failure at any step of Accept writes nothing; the journals stay, so
// Cancel still restores.
TEST_F(EditorAccidentesTest, FailureInsideAcceptChangesNothing) {
  common::TRespuestasSimuladas respuestas;
  // Each pass makes Accept fail at a different named step. The Cancel at the end of a pass clears
  // the staged lines, so the next one starts from the same tables.
  for (const std::string paso : {"registro", "stock", "contadores", "avisos"}) {
    SCOPED_TRACE(paso);
    TEditorAccidentes ed(ctx(), 1, v_);
    ed.Mostrar();
    ed.Datos.Kilometros = 101500;
    ManoObra(ed, 2.5, 20, 0, dto10_, iva21_);
    Pieza(ed, p_, 2, 15);
    // The hook receives the name of each step, and throwing from it stands for a failure there.
    // Accept has to catch the exception, report it and return false.
    ed.TrasPaso = [&](const std::string& p) {
      if (p == paso) throw std::runtime_error("disk full");
    };
    EXPECT_FALSE(ed.Aceptar());
    // A result of 0 means that the message starts with this text; what follows it is left open.
    EXPECT_EQ(respuestas.Mostrados().back().texto.toStdString().find("Error al AÑADIR registro."), 0u);
    EXPECT_EQ(Contar("Accidentes"), 0);
    EXPECT_EQ(Num("StockRep", p_, "CANTIDAD"), 10);
    EXPECT_EQ(Contar("SalidaRep"), 0);
    EXPECT_EQ(Num("Matriculas", v_, "KILOMETROS"), 100000);
    EXPECT_EQ(Texto("Matriculas", v_, "ESTADO_VEHI"), "0");
    // One labour line and one part were staged, and their two journals have to survive the failed
    // Accept for Cancel to work from.
    EXPECT_EQ(Journals(), 2);
    respuestas.EnCola({0});
    EXPECT_TRUE(ed.Cancelar());
    EXPECT_EQ(Journals(), 0);
    EXPECT_EQ(Contar("HorasRepAccidentes") + Contar("RepuAccidentes"), 0);
  }
}

// Editing without touching kilometres or hours leaves the vehicle's
// counters alone.
TEST_F(EditorAccidentesTest, CountersMoveOnlyWhenTheReadingChanges) {
  common::TRespuestasSimuladas respuestas;
  const int a = Ejemplo();
  // The vehicle is set below the accident's own reading of 101500. If Accept copied the reading
  // every time, saving just the remarks would push the vehicle back up to 101500.
  Cambiar("Matriculas", v_, {{"KILOMETROS", 100700}});
  {
    TEditorAccidentes ed(ctx(), 2, v_, a);
    ed.Mostrar();
    ed.Datos.Observaciones = "Parte amistoso";
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Num("Matriculas", v_, "KILOMETROS"), 100700);
  TEditorAccidentes ed(ctx(), 2, v_, a);
  ed.Mostrar();
  // This differs from the stored 101500, so this time the reading goes on to the vehicle.
  ed.Datos.Kilometros = 101600;
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Num("Matriculas", v_, "KILOMETROS"), 101600);
}

TEST_F(EditorAccidentesTest, TwoWorkstationsAddingAccidentsOfTwoVehicles) {
  common::TRespuestasSimuladas respuestas;
  const int w = Vehiculo("5678-FGH", 50000);
  TEditorAccidentes uno(ctx(), 1, v_);
  TEditorAccidentes dos(ctx2(), 1, w);
  uno.Mostrar();
  dos.Mostrar();
  ASSERT_EQ(uno.Accidente(), dos.Accidente());  // both reserved the same code
  const int l1 = ManoObra(uno, 1, 10, 0, 0, 0);
  // The line is staged through the second workstation's context, so that it belongs to the editor
  // that will accept it.
  const int l2 = ManoObra(dos, 2, 10, 0, 0, 0, &ctx2());
  // One workstation's Cancel leaves the other's staged line.
  respuestas.EnCola({0});
  ASSERT_TRUE(uno.Cancelar());
  // Both lines were staged under the same reserved accident code, so Cancel cannot pick its lines
  // by that code alone.
  EXPECT_EQ(Contar("HorasRepAccidentes", Donde("Codigo", l1)), 0);
  EXPECT_EQ(Contar("HorasRepAccidentes", Donde("Codigo", l2)), 1);
  TEditorAccidentes tres(ctx(), 1, v_);
  tres.Mostrar();
  const int l3 = ManoObra(tres, 3, 10, 0, 0, 0);
  ASSERT_TRUE(tres.Aceptar());
  ASSERT_TRUE(dos.Aceptar());
  // The code shown at opening is just a reservation. Accept has to settle on distinct codes and
  // carry the staged lines over to them, which the next checks confirm line by line.
  ASSERT_NE(tres.Accidente(), dos.Accidente());
  EXPECT_EQ(Num("HorasRepAccidentes", l3, "COD_ACCIDENTE"), tres.Accidente());
  EXPECT_EQ(Num("HorasRepAccidentes", l2, "COD_ACCIDENTE"), dos.Accidente());
  // Three hours at 10 make 30, and two hours at 10 make 20 for the other accident. If the lines
  // had been mixed, one total would come to 50.
  EXPECT_NEAR(Num("Accidentes", tres.Accidente(), "TOTAL_MOB"), 30, 1e-9);
  EXPECT_NEAR(Num("Accidentes", dos.Accidente(), "TOTAL_MOB"), 20, 1e-9);
  EXPECT_EQ(Marcadas(), 0);
}

// Deleting gives back only what came from the warehouse, and is one
// transaction.
TEST_F(EditorAccidentesTest, DeleteGivesWarehousePartsBackAndRemovesTheAccident) {
  common::TRespuestasSimuladas respuestas;
  const int a = Ejemplo();
  // A part bought outside the warehouse under the same accident.
  Insertar("RepuAccidentes", {{"MATRICULA", v_}, {"COD_ACCIDENTE", a}, {"COD_ARTICULO", p_}, {"CANTIDAD", 5.0},
                              {"DESCONT_ALMA", false}});
  {
    TEditorAccidentes ed(ctx(), 3, v_, a);
    ed.Mostrar();
    // The failure comes after the user has confirmed, when the deletion is already under way, so
    // the unchanged stock and the two parts below show the rollback.
    ed.TrasPaso = [](const std::string& p) {
      if (p == "registro") throw std::runtime_error("disk full");
    };
    respuestas.EnCola({0});
    EXPECT_FALSE(ed.Aceptar());
    EXPECT_EQ(respuestas.Mostrados().back().texto.toStdString().find("Error al ELIMINAR registro."), 0u);
    EXPECT_EQ(Contar("Accidentes", Donde("Codigo", a)), 1);
    EXPECT_EQ(Num("StockRep", p_, "CANTIDAD"), 8);
    EXPECT_EQ(Contar("RepuAccidentes", Donde("Cod_Accidente", a)), 2);
  }
  // A new editor is opened because the first one carries the failing hook.
  TEditorAccidentes ed(ctx(), 3, v_, a);
  ed.Mostrar();
  EXPECT_EQ(ed.Titulo(), "Eliminar Accidente");
  respuestas.EnCola({1});  // No
  EXPECT_FALSE(ed.Aceptar());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "¿Desea ELIMINAR el registro actual?");
  respuestas.EnCola({0});
  ASSERT_TRUE(ed.Aceptar());
  // Two units go back and 8 becomes 10. The five units with DESCONT_ALMA false never left the
  // stock; counting them too would give 15.
  EXPECT_EQ(Num("StockRep", p_, "CANTIDAD"), 10);
  EXPECT_EQ(Contar("Accidentes"), 0);
  // The lines and stock issues that point to the accident have to go with it, or they would be
  // left without a parent.
  for (const char* t : {"RepuAccidentes", "HorasRepAccidentes", "RepExternaAcci", "SalidaRep"}) {
    EXPECT_EQ(Contar(t, Donde("Cod_Accidente", a)), 0) << t;
  }
}

TEST_F(EditorAccidentesTest, DriverDataListsOnlyFilledFields) {
  common::TRespuestasSimuladas respuestas;
  TEditorAccidentes ed(ctx(), 1, v_);
  ed.Mostrar();
  ed.ElegirConductor(conductor_);
  EXPECT_EQ(ed.Datos.SConductor, "ANA RUIZ");
  EXPECT_EQ(ed.Datos.DatosConductor, "Pasaporte: X1234567\nTeléfono: 912345678");
  // Code 0 means no driver, and it clears the text built for the previous one as well.
  ed.ElegirConductor(0);
  EXPECT_EQ(ed.Datos.Conductor, 0);
  EXPECT_TRUE(ed.Datos.DatosConductor.isEmpty());
}

TEST_F(EditorAccidentesTest, PicturesKeepTheirPathsAndRefuseWhatTheMustNot) {
  common::TRespuestasSimuladas respuestas;
  const QString defecto = Fichero("puesto1/Imagenes/Imagen.jpg");
  const QString golpe = Fichero("puesto1/Imagenes/golpe.jpg");
  const QString borrada = Fichero("puesto1/Imagenes/borrada.jpg");
  TEditorAccidentes nuevo(ctx(), 1, v_);
  nuevo.Mostrar();
  // The picture index counts from zero while the columns count from one: index 1 is saved in
  // IMAGEN2 and index 2 in IMAGEN3.
  ASSERT_TRUE(nuevo.ElegirImagen(1, borrada));
  ASSERT_TRUE(nuevo.ElegirImagen(2, golpe));
  ASSERT_TRUE(nuevo.Aceptar());
  const int a = nuevo.Accidente();
  // The file goes away after its path was saved and before the accident is opened again, which
  // leaves a record pointing to a missing picture.
  ASSERT_TRUE(QFile::remove(borrada));

  TEditorAccidentes ed(ctx(), 2, v_, a);
  ed.Mostrar();
  EXPECT_EQ(ed.ImagenMostrada(1), defecto);  // the missing file shows the default picture
  EXPECT_EQ(ed.ImagenMostrada(2), golpe);
  EXPECT_EQ(ed.ImagenMostrada(0), defecto);
  // The chooser cancelled: nothing changes.
  EXPECT_FALSE(ed.ElegirImagen(2, QString()));
  EXPECT_EQ(ed.Datos.Imagenes[2], golpe);
  // Refused: too large, a character the tables cannot hold, no file.
  const QString grande = Fichero("puesto1/Imagenes/grande.jpg", 21LL * 1024 * 1024);
  const QString polaca = Fichero(QStringLiteral("puesto1/Imagenes/golpe_ł.jpg"));
  struct TCaso {
    QString ruta;
    const char* mensaje;
  };
  // A refused choice returns false, shows its own message and leaves the previous picture in
  // place, so one bad pick does not lose the good one.
  for (const TCaso& c : {TCaso{grande, "La imagen es demasiado grande"},
                         TCaso{polaca, "La ruta contiene caracteres que no se pueden guardar."},
                         TCaso{defecto + "x", "No encuentro el fichero"}}) {
    SCOPED_TRACE(c.mensaje);
    EXPECT_FALSE(ed.ElegirImagen(2, c.ruta));
    EXPECT_EQ(respuestas.Mostrados().back().texto, c.mensaje);
    EXPECT_EQ(ed.Datos.Imagenes[2], golpe);
  }
  ed.Datos.Descripcion = "Golpe lateral";
  ASSERT_TRUE(ed.Aceptar());
  // The saved path survives even though the editor showed the default picture for it. Writing back
  // what is displayed would lose the path for good.
  EXPECT_EQ(QString::fromStdString(Texto("Accidentes", a, "IMAGEN2")), borrada);
  EXPECT_EQ(QString::fromStdString(Texto("Accidentes", a, "IMAGEN3")), golpe);
  // This picture was never chosen, so the column stays empty and does not receive the default
  // picture's path.
  EXPECT_EQ(Texto("Accidentes", a, "IMAGEN1"), "");
}

}  // namespace
}  // namespace incidencias::testing
