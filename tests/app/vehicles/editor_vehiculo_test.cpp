// The vehicle record editor: the Accept rule, catalogue choices, the
// leaving-date rule, useful life, owner and pictures, and what Accept
// writes (duplicates, trailer row, inherited intervals, state copies, plate
// renaming, a failure after the row was posted) and the edit lock.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "common/mensajes.h"
#include "engine/core/errors.h"
#include "tests/app/vehicles/editor_fixture.h"

namespace vehicles::testing {
namespace {

using common::TRespuestasSimuladas;

// Fills the required values one at a time and asks AceptarHabilitado() after each step, so a rule
// that stopped asking for one of them fails at its own line. Values are written straight into
// Datos() with no call that tells the editor about it, so the answer has to be worked out from the
// data as they stand when asked.
TEST_F(EditorVehiculoTest, AddAcceptIsEnabledOnceThePlateTypeMakeAndModelAreSet) {
  TEditorVehiculo ed(ctx(), TModoVehiculo::Anadir);
  EXPECT_EQ(ed.Titulo(), "Añadir Datos Vehículo");
  EXPECT_EQ(ed.Datos().estado, "0");
  EXPECT_EQ(ed.Datos().control_mantto, 0);
  EXPECT_FALSE(ed.AceptarHabilitado());
  ed.Datos().matricula = "5678-XYZ";
  EXPECT_FALSE(ed.AceptarHabilitado());
  ed.Elegir(TCatalogoVehiculo::Tipo, camion_);
  EXPECT_FALSE(ed.AceptarHabilitado());
  // VOLVO has two models: none is chosen for the user.
  ed.Elegir(TCatalogoVehiculo::Marca, volvo_);
  EXPECT_EQ(ed.Datos().modelo, TValorCatalogo{});
  EXPECT_FALSE(ed.AceptarHabilitado());
  ed.Elegir(TCatalogoVehiculo::Modelo, fm_);
  EXPECT_TRUE(ed.AceptarHabilitado());
  ed.Datos().matricula = "  ";
  EXPECT_FALSE(ed.AceptarHabilitado());
}

TEST_F(EditorVehiculoTest, AMakeWithOneModelChoosesItAndAnotherMakeDropsAForeignModel) {
  TEditorVehiculo ed(ctx(), TModoVehiculo::Anadir);
  ed.Elegir(TCatalogoVehiculo::Marca, volvo_);
  ed.Elegir(TCatalogoVehiculo::Modelo, fh_);
  std::vector<QString> modelos;
  for (const TValorCatalogo& m : ed.Opciones(TCatalogoVehiculo::Modelo)) modelos.push_back(m.texto);
  EXPECT_EQ(modelos, (std::vector<QString>{"FH16", "FM"}));
  // FH16 belongs to VOLVO, so it is dropped, and IVECO's single model takes its place. Going back
  // to VOLVO below drops DAILY in turn and leaves the field empty; the earlier FH16 is not
  // remembered.
  ed.Elegir(TCatalogoVehiculo::Marca, iveco_);
  EXPECT_EQ(ed.Datos().modelo, (TValorCatalogo{daily_, "DAILY"}));
  ed.Elegir(TCatalogoVehiculo::Marca, volvo_);
  EXPECT_EQ(ed.Datos().modelo, TValorCatalogo{});
  // A model of another make (from the models list) brings its make.
  ed.Elegir(TCatalogoVehiculo::Modelo, daily_);
  EXPECT_EQ(ed.Datos().marca, (TValorCatalogo{iveco_, "IVECO"}));
  EXPECT_EQ(ed.Datos().modelo, (TValorCatalogo{daily_, "DAILY"}));
  EXPECT_EQ(ed.CodigoValor(TCatalogoVehiculo::Marca), iveco_);
}

// How many interval rows a new vehicle starts with depends on Tipo_Mantto, on its model and on
// whether it is a trailer. The cases share one database, so the rows of each accepted vehicle are
// possible sources for the next ones; the counts hold because each task is copied once.
TEST_F(EditorVehiculoTest, NewVehicleInheritsOneIntervalPerTaskUnlessItIsATrailer) {
  // Two vehicles of the make and model: task 1 on both (the older row is
  // the source), task 2 on one; a vehicle of another model with task 3.
  const int a = Vehiculo("1111-AAA");
  const int b = Vehiculo("2222-BBB");
  const int otro = Vehiculo("3333-CCC", {{"MODELO", fm_}});
  auto intervalo = [&](int v, int modelo, int tarea, int km) {
    return Insertar("IntervalosMantto", {{"MATRICULA", v}, {"MARCA", volvo_}, {"MODELO", modelo},
                                         {"TIPO_VEHI", camion_}, {"TAREA", tarea}, {"INTERVALOKM", km},
                                         {"S_TAREA", "TAREA " + std::to_string(tarea)}});
  };
  intervalo(a, fh_, 1, 10000);
  intervalo(b, fh_, 1, 15000);
  intervalo(b, fh_, 2, 30000);
  intervalo(otro, fm_, 3, 5000);

  struct Caso {
    const char* matricula;
    int tipo_mantto;
    bool remolque;
    int intervalos;
    int remolques;
  };
  // Four rows are stored, for three tasks. With Tipo_Mantto 0 the new FH16 gets tasks 1 and 2, so
  // 2 rows; the same vehicle as a trailer gets none, and one Remolques row instead. With 1 nothing
  // is copied. With 2 there are 3 rows: the third can only be task 3, which is stored for the FM
  // alone, so there the model does not limit the sources.
  for (const Caso& c : {Caso{"5678-XYZ", 0, false, 2, 0}, Caso{"5679-XYZ", 0, true, 0, 1},
                        Caso{"5680-XYZ", 1, false, 0, 0}, Caso{"5681-XYZ", 2, false, 3, 0}}) {
    SCOPED_TRACE(c.matricula);
    estado().Config.Tipo_Mantto = c.tipo_mantto;
    TEditorVehiculo ed(ctx(), TModoVehiculo::Anadir);
    Requeridos(ed, c.matricula);
    ed.Datos().remolque = c.remolque;
    ASSERT_TRUE(ed.Aceptar());
    const int nuevo = ed.Codigo();
    EXPECT_EQ(Textos("Matriculas", "MATRICULA", "Where Codigo = " + std::to_string(nuevo)),
              std::vector<std::string>{c.matricula});
    EXPECT_EQ(Num("Matriculas", nuevo, "TIPO_MANTTO"), c.tipo_mantto);
    EXPECT_EQ(Contar("IntervalosMantto", De(nuevo)), c.intervalos);
    EXPECT_EQ(Contar("Remolques", "Where Cod_Matri = " + std::to_string(nuevo)), c.remolques);
    if (c.intervalos > 0) {
      EXPECT_EQ(Textos("IntervalosMantto", "S_MATRICULA", De(nuevo)),
                std::vector<std::string>(c.intervalos, c.matricula));
      // De() already starts the Where clause, so the rest is joined with and. The 10000 is the
      // interval of the first vehicle; the 15000 stored later for the same task must not be the
      // one copied.
      EXPECT_EQ(Contar("IntervalosMantto", De(nuevo) + " and Tarea = 1 and IntervaloKm = 10000"), 1);
    }
  }
}

TEST_F(EditorVehiculoTest, ADuplicatePlateOrChassisIsRefusedAndWritesNothing) {
  Vehiculo("1234-BCD", {{"NUM_CHASIS", "VF1ABC"}});
  const int otro = Vehiculo("9999-ZZZ");
  // The message waits for the user with no transaction open (on a server
  // it would hold the other workstations' writes).
  std::vector<bool> en_transaccion;
  // The function runs while the message is on show, which is the moment to sample the transaction.
  // It writes to en_transaccion by reference, so that vector is declared first and outlives it.
  // The 0 returned is the user's answer.
  TRespuestasSimuladas respuestas([&](const common::TDialogoMostrado&) {
    en_transaccion.push_back(calc::BaseDatos(ctx()).InTransaction());
    return 0;
  });
  {
    TEditorVehiculo ed(ctx(), TModoVehiculo::Anadir);
    // Only the case differs from the stored 1234-BCD, and that is still a duplicate.
    Requeridos(ed, "1234-bcd");
    EXPECT_FALSE(ed.Aceptar());
    // This plate is free, so the second refusal can come only from the chassis number, again in
    // another case.
    ed.Datos().matricula = "4321-BCD";
    ed.Datos().num_chasis = "vf1abc";
    EXPECT_FALSE(ed.Aceptar());
    ASSERT_EQ(respuestas.Mostrados().size(), 2u);
    EXPECT_EQ(en_transaccion, (std::vector<bool>{false, false}));
    for (const common::TDialogoMostrado& d : respuestas.Mostrados()) {
      EXPECT_EQ(d.titulo, "Atención");
      EXPECT_EQ(d.texto, "La Matrícula o el Número de Chasis ya existe");
    }
    EXPECT_EQ(Contar("Matriculas"), 2);
    // An empty chassis number is no duplicate of other empty ones.
    ed.Datos().num_chasis.clear();
    EXPECT_TRUE(ed.Aceptar());
  }
  {
    // Keeping its own plate is no duplicate; taking another's is.
    TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, otro);
    // A change besides the plate, so there is still something to accept once the plate is back to
    // its own.
    ed.Datos().km_inicio = 5;
    ed.Datos().matricula = "1234-BCD";
    EXPECT_FALSE(ed.Aceptar());
    ed.Datos().matricula = "9999-ZZZ";
    EXPECT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(respuestas.Mostrados().size(), 3u);
  EXPECT_EQ(Contar("Matriculas"), 3);
}

// A leaving date of today or earlier gives state 4, from 0 and from 2 alike. A later date, an
// empty one or one not fully typed takes a 4 back to 0 and leaves other states alone: 17/03/2026
// turns 4 into 0 but keeps 2. The last part checks that opening a record does not run this rule.
TEST_F(EditorVehiculoTest, TheLeavingDateSetsTheStateOnUserEdits) {
  struct Caso {
    const char* estado;
    const char* texto;
    const char* resultado;
  };
  // Today is 16/03/2026.
  for (const Caso& c : {Caso{"0", "16/03/2026", "4"}, Caso{"2", "01/01/2020", "4"}, Caso{"2", "17/03/2026", "2"},
                        Caso{"4", "17/03/2026", "0"}, Caso{"4", "", "0"}, Caso{"4", "16/03/20__", "0"},
                        Caso{"3", "  /  /    ", "3"}}) {
    SCOPED_TRACE(std::string(c.estado) + " " + c.texto);
    TEditorVehiculo ed(ctx(), TModoVehiculo::Anadir);
    ed.Datos().estado = c.estado;
    ed.CambiarFechaBaja(c.texto);
    EXPECT_EQ(ed.Datos().estado, c.resultado);
  }
  // The stored state of a vehicle that left is kept when nobody edits the date.
  const int v = Vehiculo("1111-AAA", {{"ESTADO_VEHI", "4"}, {"FECHA_BAJA", Dia(2030, 1, 1)},
                                      {"FECHA_ALTA", Dia(2020, 1, 1)}});
  // The leaving date, in 2030, is still to come, so running the rule on opening would turn the
  // stored 4 into 0.
  TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
  EXPECT_EQ(ed.Datos().estado, "4");
  EXPECT_TRUE(ed.FechaBajaHabilitada());
  // An entry date not fully typed counts as none, and without one the leaving date cannot be
  // edited.
  ed.CambiarFechaAlta("01/01/____");
  EXPECT_FALSE(ed.FechaBajaHabilitada());
}

TEST_F(EditorVehiculoTest, UsefulLifeComesFromKilometresElseHours) {
  // The first two arguments, kilometres and hours, only choose the basis; the result is the yearly
  // figure times the years. Here 20000 x 5 = 100000.
  EXPECT_DOUBLE_EQ(VidaUtil(10, 0, 20000, 0, 5), 100000);
  // No kilometres but some hours, so 1500 x 4 = 6000, though a yearly kilometre figure is given
  // too.
  EXPECT_DOUBLE_EQ(VidaUtil(0, 8.5, 20000, 1500, 4), 6000);
  EXPECT_DOUBLE_EQ(VidaUtil(0, 0, 20000, 1500, 4), 0);
  TEditorVehiculo ed(ctx(), TModoVehiculo::Anadir);
  Requeridos(ed, "5678-XYZ");
  ed.Datos().kilometros = 10;
  ed.Datos().km_ano = 20000;
  ed.Datos().anos_vida = 5;
  ed.CalcularVidaUtil();
  EXPECT_DOUBLE_EQ(ed.Datos().vida_util, 100000);
  // Accept computes it again from what was typed since.
  ed.Datos().anos_vida = 6;
  // CalcularVidaUtil() has not been called since the years went from 5 to 6, so the 120000 stored,
  // 20000 x 6, can come only from Accept.
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_DOUBLE_EQ(Num("Matriculas", ed.Codigo(), "VIDA_UTIL"), 120000);
}

// In edit mode Accept depends on a difference from the record as opened, not on something having
// been typed: the changes to the fields are undone in turn and Accept must go off again. A staged
// line counts as a change by itself.
TEST_F(EditorVehiculoTest, EditAcceptFollowsChangesAndStagedLines) {
  const int v = Vehiculo("1234-BCD", {{"CAMINO", "/fotos/"}, {"NOM_FOTO", "camion.jpg"}});
  TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
  EXPECT_EQ(ed.Titulo(), "Editar Datos Vehículo");
  EXPECT_FALSE(ed.AceptarHabilitado());
  ed.Datos().cod_unidad = "U-7";
  EXPECT_TRUE(ed.AceptarHabilitado());
  ed.Datos().cod_unidad.clear();
  EXPECT_FALSE(ed.AceptarHabilitado());
  EXPECT_EQ(ed.ElegirFoto(3, "/fotos/lateral.jpg"), "");
  EXPECT_TRUE(ed.AceptarHabilitado());
  ed.Datos().fotos[3] = {};
  EXPECT_FALSE(ed.AceptarHabilitado());
  // Without companies in use a company change is not a change.
  ed.Datos().empresa = {7, "TRANSPORTES"};
  EXPECT_FALSE(ed.AceptarHabilitado());
  ed.Datos().empresa = {};
  // A line staged by a tab.
  const int linea = Insertar("ConductorVehi", {{"MATRICULA", v}, {"COD_CONDUCTOR", 1}, {"ACCION", "A"}});
  // The row is already in ConductorVehi, marked A, before it is noted here. Noting it is what
  // tells the editor of it; the vehicle's own fields stay as they were.
  ed.Etapas().AnotarLinea("ConductorVehi", linea, calc::TAccionLinea::Anadir);
  EXPECT_TRUE(ed.AceptarHabilitado());
}

TEST_F(EditorVehiculoTest, TheMainDriverAndTanksTheTabsSetAreWrittenWithTheRecord) {
  const int v = Vehiculo("1234-BCD", {{"CONDUCTOR", 2}, {"S_CONDUCTOR", "LUIS"}});
  TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
  // Held by reference: the driver and tank set through it further down must reach the editor
  // without another call.
  TVehiculoAbierto& abierto = ed.VehiculoAbierto();
  EXPECT_EQ(abierto.codigo, v);
  EXPECT_EQ(abierto.s_conductor, "LUIS");
  // The tabs see the plate as typed now.
  ed.Datos().matricula = "1234-bce";
  EXPECT_EQ(ed.VehiculoAbierto().matricula, "1234-BCE");
  ed.Datos().matricula = "1234-BCD";
  EXPECT_FALSE(ed.AceptarHabilitado());
  abierto.conductor = 3;
  abierto.s_conductor = "EVA";
  // The array counts from 0 and the columns from 1, so element 1 goes to DEPO_PREF2 and
  // S_DEPO_PREF2.
  abierto.depo_pref[1] = {4, "DEPOSITO NORTE"};
  EXPECT_TRUE(ed.AceptarHabilitado());
  ASSERT_TRUE(ed.Aceptar());
  const std::string w = "Where Codigo = " + std::to_string(v);
  EXPECT_EQ(Num("Matriculas", v, "CONDUCTOR"), 3);
  EXPECT_EQ(Textos("Matriculas", "S_CONDUCTOR", w), std::vector<std::string>{"EVA"});
  EXPECT_EQ(Num("Matriculas", v, "DEPO_PREF2"), 4);
  EXPECT_EQ(Textos("Matriculas", "S_DEPO_PREF2", w), std::vector<std::string>{"DEPOSITO NORTE"});
}

TEST_F(EditorVehiculoTest, AStoredValueMissingFromItsCatalogueIsKept) {
  const int v = Vehiculo("1234-BCD", {{"LOCALIZACION", 99}, {"S_LOCALIZACION", "NAVE VIEJA"}});
  TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
  EXPECT_TRUE(ed.EnCatalogo(TCatalogoVehiculo::Marca));
  // The code 99 matches no row of the locations. The editor reports that but must not treat it as
  // no choice, or an Accept made for some other field would wipe the code and its text.
  EXPECT_FALSE(ed.EnCatalogo(TCatalogoVehiculo::Localizacion));
  ed.Datos().km_inicio = 1;
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Num("Matriculas", v, "LOCALIZACION"), 99);
  EXPECT_EQ(Textos("Matriculas", "S_LOCALIZACION", "Where Codigo = " + std::to_string(v)),
            std::vector<std::string>{"NAVE VIEJA"});
}

// The vehicle's row keeps its own copy of the owner's data, under column names that differ in
// part: PER_RES goes to PER_RESIDENCIA, E_MAIL to EMAIL, COD_POSTAL to CODPOSTAL and NOTAS to
// NOTAS_PROPI. I_PROPIETARIO holds the code and PROPIETARIO the name, trimmed of its outer blanks.
TEST_F(EditorVehiculoTest, ChoosingAnOwnerCopiesItsDataAndClearingEmptiesThem) {
  const int p = Insertar("Propietarios", {{"PROPIETARIO", "  LEASING NORTE  "}, {"CIF_NIF", "B12345678"},
                                          {"PER_RES", "PR1"}, {"DIRECCION", "C/ MAYOR 1"}, {"E_MAIL", "a@b.es"},
                                          {"POBLACION", "LEON"}, {"COD_POSTAL", "24001"}, {"NOTAS", "AL DIA"}});
  const int v = Vehiculo("1234-BCD");
  {
    TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
    EXPECT_FALSE(ed.BorrarPropietarioHabilitado());
    ed.Elegir(TCatalogoVehiculo::Propietario, p);
    EXPECT_TRUE(ed.BorrarPropietarioHabilitado());
    EXPECT_TRUE(ed.AceptarHabilitado());
    ASSERT_TRUE(ed.Aceptar());
  }
  const std::string w = "Where Codigo = " + std::to_string(v);
  EXPECT_EQ(Num("Matriculas", v, "I_PROPIETARIO"), p);
  EXPECT_EQ(Textos("Matriculas", "PROPIETARIO", w), std::vector<std::string>{"LEASING NORTE"});
  EXPECT_EQ(Textos("Matriculas", "PER_RESIDENCIA", w), std::vector<std::string>{"PR1"});
  EXPECT_EQ(Textos("Matriculas", "EMAIL", w), std::vector<std::string>{"a@b.es"});
  EXPECT_EQ(Textos("Matriculas", "CODPOSTAL", w), std::vector<std::string>{"24001"});
  EXPECT_EQ(Textos("Matriculas", "NOTAS_PROPI", w), std::vector<std::string>{"AL DIA"});
  {
    TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
    EXPECT_TRUE(ed.BorrarPropietarioHabilitado());
    EXPECT_TRUE(ed.EnCatalogo(TCatalogoVehiculo::Propietario));
    ed.Elegir(TCatalogoVehiculo::Propietario, 0);
    EXPECT_FALSE(ed.BorrarPropietarioHabilitado());
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Num("Matriculas", v, "I_PROPIETARIO"), 0);
  for (const char* campo : {"PROPIETARIO", "CIF_NIF", "PER_RESIDENCIA", "DIRECCION", "EMAIL", "POBLACION",
                            "CODPOSTAL", "NOTAS_PROPI"}) {
    EXPECT_EQ(Textos("Matriculas", campo, w), std::vector<std::string>{""}) << campo;
  }
}

TEST_F(EditorVehiculoTest, PicturePathsOverTheirFieldsAreRefusedNotCut) {
  const int v = Vehiculo("1234-BCD", {{"RUTA_FOTO_ESTADO_7", "/fotos/"}, {"NOM_FOTO_ESTADO_7", "golpe.jpg"}});
  TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
  // A long name and a long folder that still fit are kept whole.
  const QString carpeta = "/" + QString(248, 'c') + "/";
  // The folder is 1 + 248 + 1 = 250 characters and the name 56 + 4 = 60, and both fit.
  const QString nombre = QString(56, 'n') + ".jpg";
  EXPECT_EQ(ed.ElegirFoto(0, carpeta + nombre), "");
  EXPECT_EQ(ed.Datos().fotos[0], (TFotoVehiculo{carpeta, nombre}));
  // One character more in either is refused and changes nothing.
  EXPECT_FALSE(ed.ElegirFoto(0, "/x" + carpeta + "a.jpg").isEmpty());
  // Here the folder is short and the name is one n plus the 60 characters above, 61 in all, so the
  // name alone is the reason.
  EXPECT_FALSE(ed.ElegirFoto(0, "/f/n" + nombre).isEmpty());
  EXPECT_EQ(ed.Datos().fotos[0], (TFotoVehiculo{carpeta, nombre}));
  EXPECT_FALSE(ed.ElegirDocumento("/" + QString(250, 'd')).isEmpty());
  EXPECT_EQ(ed.ElegirDocumento("/docs/itv.pdf"), "");
  // Removing slot 7's picture forgets the name and keeps the folder.
  ed.EliminarFoto(7);
  ASSERT_TRUE(ed.Aceptar());
  const std::string w = "Where Codigo = " + std::to_string(v);
  // Slot 0 is stored in CAMINO and NOM_FOTO, while slot 7 has its number in the column names.
  EXPECT_EQ(Textos("Matriculas", "CAMINO", w), std::vector<std::string>{carpeta.toStdString()});
  EXPECT_EQ(Textos("Matriculas", "NOM_FOTO", w), std::vector<std::string>{nombre.toStdString()});
  EXPECT_EQ(Textos("Matriculas", "RUTA_FOTO_ESTADO_7", w), std::vector<std::string>{"/fotos/"});
  EXPECT_EQ(Textos("Matriculas", "NOM_FOTO_ESTADO_7", w), std::vector<std::string>{""});
  EXPECT_EQ(Textos("Matriculas", "ANVERSO", w), std::vector<std::string>{"/docs/itv.pdf"});
}

// Each side is worked out apart. For a 300 x 200 panel and a 240 x 180 picture, 150 - 120 = 30 and
// 100 - 90 = 10. A panel smaller than the picture gives negative values, 100 - 120 = -20 and 50 -
// 90 = -40, so the picture sticks out equally on both sides instead of being held at 0.
TEST(PosicionCentrada, HalfThePanelLessHalfThePictureToTheNearestPixel) {
  struct Caso {
    int panel_ancho, panel_alto, ancho, alto;
    TPosicionFoto esperada;
  };
  for (const Caso& c : std::vector<Caso>{{300, 200, 240, 180, {30, 10}},
                                         {301, 181, 240, 180, {31, 1}},  // 30,5 and 0,5 round up
                                         {240, 180, 240, 180, {0, 0}},
                                         {200, 100, 240, 180, {-20, -40}}}) {
    EXPECT_EQ(PosicionCentrada(c.panel_ancho, c.panel_alto, c.ancho, c.alto), c.esperada)
        << c.panel_ancho << "x" << c.panel_alto;
  }
}

// The files are created from the last resort to the first choice, so each new file changes the
// answer: nothing, then one default, then the other default, then the slot's own picture.
TEST_F(EditorVehiculoTest, ASlotShowsItsFileElseTheDefaultPictures) {
  const QString imagenes = QString::fromStdString(carpeta_) + "/Imagenes";
  ASSERT_TRUE(QDir().mkpath(imagenes));
  auto crear = [](const QString& fichero) {
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  };
  const TFotoVehiculo propia = FotoDeFichero(imagenes + "/camion.jpg");
  const TFotoVehiculo perdida = FotoDeFichero(imagenes + "/perdida.jpg");
  EXPECT_EQ(FicheroMostrado(perdida, imagenes), "");
  EXPECT_EQ(FicheroAmpliar(perdida), "");
  crear(imagenes + "/Imagen.jpg");
  EXPECT_EQ(FicheroMostrado(perdida, imagenes), imagenes + "/Imagen.jpg");
  crear(imagenes + "/Garvento.jpg");
  EXPECT_EQ(FicheroMostrado(perdida, imagenes), imagenes + "/Garvento.jpg");
  crear(imagenes + "/camion.jpg");
  EXPECT_EQ(FicheroMostrado(propia, imagenes), imagenes + "/camion.jpg");
  EXPECT_EQ(FicheroAmpliar(propia), imagenes + "/camion.jpg");
}

// Other tables repeat the plate and the state of a vehicle, and Accept has to bring them along.
// The first part makes the vehicle a trailer with a new plate and state; the second takes the
// trailer away without the right to modify.
TEST_F(EditorVehiculoTest, EditAcceptKeepsTheCopiesOfTheVehicleInStep) {
  const int v = Vehiculo("1234-BCD", {{"COD_UNIDAD", "U1"}});
  const int hoja = Insertar("HojasRuta", {{"MATRICULA", v}, {"S_MATRICULA", "1234-BCD"}, {"ESTADO_VEHI", "0"}});
  const int equipo = Insertar("Equipos1", {{"MATRI_VEHI", v}, {"I_ESTADO_VEHI", 0}});
  const int herramienta = Insertar("Dotacion", {{"MATRICULA", v}, {"S_MATRICULA", "1234-BCD"}});
  const int repuesto = Insertar("RepuMatri", {{"MATRICULA", v}, {"S_MATRICULA", "1234-BCD"}});
  {
    TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
    ed.Datos().remolque = true;
    ed.Datos().estado = "2";
    ed.Datos().matricula = "1234-bce";
    ed.Datos().kilometros = 1500;
    ASSERT_TRUE(ed.Aceptar());
    EXPECT_EQ(ed.KmAnteriores(), 1000);
    EXPECT_EQ(ed.KmActuales(), 1500);
  }
  const std::string w = "Where Cod_Matri = " + std::to_string(v);
  // In Remolques the vehicle's code is in Cod_Matri and MATRICULA holds the plate text. In the
  // route sheets, tools and parts MATRICULA is the code and S_MATRICULA the plate.
  EXPECT_EQ(Textos("Remolques", "MATRICULA", w), std::vector<std::string>{"1234-BCE"});
  EXPECT_EQ(Textos("Remolques", "ESTADO_VEHI", w), std::vector<std::string>{"2"});
  EXPECT_EQ(Textos("HojasRuta", "ESTADO_VEHI", "Where Codigo = " + std::to_string(hoja)),
            std::vector<std::string>{"2"});
  EXPECT_EQ(Textos("HojasRuta", "S_MATRICULA", "Where Codigo = " + std::to_string(hoja)),
            std::vector<std::string>{"1234-BCE"});
  EXPECT_EQ(Num("Equipos1", equipo, "I_ESTADO_VEHI"), 2);
  EXPECT_EQ(Textos("Dotacion", "S_MATRICULA", "Where Codigo = " + std::to_string(herramienta)),
            std::vector<std::string>{"1234-BCE"});
  EXPECT_EQ(Textos("RepuMatri", "S_MATRICULA", "Where Codigo = " + std::to_string(repuesto)),
            std::vector<std::string>{"1234-BCE"});
  EXPECT_EQ(Textos("HistoMatriculas", "MATRICULA", w), std::vector<std::string>{"1234-BCE"});
  EXPECT_EQ(Textos("Matriculas", "S_REMOLQUE", "Where Codigo = " + std::to_string(v)),
            std::vector<std::string>{"SI"});
  {
    // No longer a trailer: its row goes. Without the modify right the
    // route sheets keep their state.
    estado().Derechos.fModificar = false;
    TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
    ed.Datos().remolque = false;
    ed.Datos().estado = "3";
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Contar("Remolques", w), 0);
  EXPECT_EQ(Textos("HojasRuta", "ESTADO_VEHI", "Where Codigo = " + std::to_string(hoja)),
            std::vector<std::string>{"2"});
  // The equipment still follows the state to 3, so the missing right holds back the route sheets
  // but not this table.
  EXPECT_EQ(Num("Equipos1", equipo, "I_ESTADO_VEHI"), 3);
}

TEST_F(EditorVehiculoTest, AFailureAfterThePostWritesNothingAndUndoesTheLines) {
  const int antes = Contar("Matriculas");
  TEditorVehiculo ed(ctx(), TModoVehiculo::Anadir);
  Requeridos(ed, "5678-XYZ");
  ed.Datos().remolque = true;
  // A new vehicle has its code before it is accepted, so a tab can already store lines that point
  // to it.
  const int linea = Insertar("ConductorVehi", {{"MATRICULA", ed.Codigo()}, {"COD_CONDUCTOR", 3}, {"ACCION", "A"}});
  ed.Etapas().AnotarLinea("ConductorVehi", linea, calc::TAccionLinea::Anadir);
  // Called once the vehicle's row has been written; the exception plays a write that fails halfway
  // through Accept.
  ed.TrasGrabarFila = [] { throw std::runtime_error("disk full"); };
  try {
    ed.Aceptar();
    ADD_FAILURE() << "accepted";
  } catch (const calc::EErrorAceptar& e) {
    EXPECT_STREQ(e.what(), "Error al AÑADIR registro.");
    EXPECT_EQ(e.Causa(), "disk full");
  }
  EXPECT_FALSE(ed.Aceptado());
  EXPECT_EQ(Contar("Matriculas"), antes);
  EXPECT_EQ(Contar("Remolques"), 0);
  // This row was written before Accept was called, so undoing what Accept wrote would not be
  // enough: the staged line has to be undone as well.
  EXPECT_EQ(Contar("ConductorVehi"), 0);
  EXPECT_EQ(Contar("AuxConductorVehi", "", calc::TBase::Local), 0);
}

TEST_F(EditorVehiculoTest, AVehicleAnotherWorkstationEditsAsksAndNoOpensNothing) {
  const int v = Vehiculo("1234-BCD");
  TEditorVehiculo abierto(ctx2(), TModoVehiculo::Editar, v);
  try {
    TEditorVehiculo ed(ctx(), TModoVehiculo::Editar, v);
    ADD_FAILURE() << "opened";
  } catch (const engine::EEngineError& e) {
    EXPECT_EQ(static_cast<int>(e.ErrorCode()), 10258);
  }
  // Answer 1 is the user's No. AbrirEdicionVehiculo() turns the engine error into a question and
  // gives a null pointer back when the user declines.
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 1; });
  EXPECT_EQ(AbrirEdicionVehiculo(ctx(), TModoVehiculo::Editar, v), nullptr);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_TRUE(respuestas.Mostrados()[0].texto.startsWith("El registro que está intentando editar"));
  // Once the other closes, it opens.
  ASSERT_TRUE(abierto.Cancelar());
  // The simulated answer is still No, so getting an editor here also shows that the record was
  // free.
  EXPECT_NE(AbrirEdicionVehiculo(ctx(), TModoVehiculo::Editar, v), nullptr);
}

}  // namespace
}  // namespace vehicles::testing
