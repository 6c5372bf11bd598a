// The machine editor's rules: duplicate registrations, the new machine's
// state and stamp, picks, the carrier, when Accept is offered and a failing
// Accept.
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/equipment/editor_equipo.h"
#include "app/equipment/ficha_equipo.h"
#include "common/mensajes.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

// Drives the machine editor against a fresh database and reads the rows back, so that both its
// answers and what it writes are checked. SetUp stores one machine, E-0001, before each test: it
// is the plate to collide with, and the reason Equipos1 counts one row when nothing has been
// added. The usual path fills an editor through its data and its catalogue picks, calls Aceptar
// and queries the table by the code the editor then reports. The last two tests go through
// TFichaEquipo, which holds an editor and adds fuels and Cancelar.
class EditorEquipoTest : public EquiposTest {
 protected:
  void SetUp() override {
    EquiposTest::SetUp();
    tipo_ = Catalogo("TiposEqui", "EQUIPO", "GRUPO ELECTROGENO");
    marca_ = Catalogo("MarcasEqui", "MARCA", "HIMOINSA");
    modelo_ = Catalogo("ModelosEqui", "MODELO", "HYW-20");
    existente_ = Maquina("E-0001", "0");
  }
  // Gives the four fields an add needs, so that a test can then spoil just one. An empty plate is
  // accepted here and leaves only the plate missing.
  void Completar(TEditorEquipo& e, const QString& matricula) {
    e.Datos().Matricula = matricula;
    e.Elegir(TCatalogoEquipo::Tipo, tipo_);
    e.Elegir(TCatalogoEquipo::Marca, marca_);
    e.Elegir(TCatalogoEquipo::Modelo, modelo_);
  }
  int tipo_ = 0, marca_ = 0, modelo_ = 0, existente_ = 0;
};

TEST_F(EditorEquipoTest, UnaMatriculaRepetidaNoSeGrabaYOtraEnMinusculasSi) {
  common::TRespuestasSimuladas respuestas;
  TEditorEquipo repetido(ctx());
  Completar(repetido, "E-0001");
  EXPECT_FALSE(repetido.Aceptar());
  // An ASSERT, because the next lines index the first message and need it to exist.
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("La Matrícula ya existe"));
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, QStringLiteral("Atención"));
  EXPECT_EQ(Contar("Equipos1"), 1);

  // Plates are compared with case, so e-0001 does not collide with E-0001. The message count
  // staying at 1 shows that this save warned of nothing.
  TEditorEquipo nuevo(ctx());
  Completar(nuevo, "e-0001");
  ASSERT_TRUE(nuevo.Aceptar());
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);
  const int codigo = nuevo.Equipo();
  EXPECT_EQ(Textos("Equipos1", "MATRI_EQUI", " Where Codigo = " + Cod(codigo)), std::vector<std::string>{"e-0001"});
  EXPECT_EQ(Textos("Equipos1", "ESTADO_EQUI", " Where Codigo = " + Cod(codigo)), std::vector<std::string>{"0"});
  // The creation stamp is the fixture's today, 2024-01-10, as an engine day number, not the clock
  // of the machine running the test.
  EXPECT_DOUBLE_EQ(Num("Equipos1", codigo, "FECHA_CREAREG"), calc::DiaMotor(QDate(2024, 1, 10)));
  // Only codes were passed to Elegir; the catalogue texts must be stored beside them.
  EXPECT_EQ(Textos("Equipos1", "S_MARCA_EQUI", " Where Codigo = " + Cod(codigo)), std::vector<std::string>{"HIMOINSA"});
  EXPECT_EQ(Textos("Equipos1", "S_TIPO_EQUI", " Where Codigo = " + Cod(codigo)),
            std::vector<std::string>{"GRUPO ELECTROGENO"});
  EXPECT_EQ(Num("Equipos1", codigo, "I_ESTADO_VEHI"), 0.0);
}

TEST_F(EditorEquipoTest, AceptarPideTipoMarcaModeloYMatricula) {
  TEditorEquipo e(ctx());
  EXPECT_FALSE(e.AceptarHabilitado());
  Completar(e, "");
  EXPECT_FALSE(e.AceptarHabilitado());
  // Aceptar itself refuses, so the rule does not depend on the caller asking AceptarHabilitado
  // first.
  EXPECT_FALSE(e.Aceptar());
  e.Datos().Matricula = "E-0002";
  // Picking code 0 clears the model. The other three fields are present by now, so the model alone
  // withholds Accept.
  e.Elegir(TCatalogoEquipo::Modelo, 0);
  EXPECT_FALSE(e.AceptarHabilitado());
  e.Elegir(TCatalogoEquipo::Modelo, modelo_);
  EXPECT_TRUE(e.AceptarHabilitado());
}

TEST_F(EditorEquipoTest, EditarConservaSuMatriculaYRechazaLaDeOtro) {
  const int segundo = Maquina("E-0002", "1");
  common::TRespuestasSimuladas respuestas;
  TEditorEquipo e(ctx(), segundo);
  EXPECT_EQ(e.Datos().Estado, QStringLiteral("1"));
  e.Datos().Notas = "revisado";
  // The plate is unchanged and already in the table, under this same machine; the duplicate check
  // must leave out the row being edited.
  EXPECT_TRUE(e.Aceptar());
  EXPECT_TRUE(respuestas.Mostrados().empty());
  e.Datos().Matricula = "E-0001";
  EXPECT_FALSE(e.Aceptar());
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);
  // The refused save leaves the row as the first one wrote it: the old plate, with the notes kept.
  EXPECT_EQ(Textos("Equipos1", "MATRI_EQUI", " Where Codigo = " + Cod(segundo)), std::vector<std::string>{"E-0002"});
  EXPECT_EQ(Textos("Equipos1", "NOTAS", " Where Codigo = " + Cod(segundo)), std::vector<std::string>{"revisado"});
}

TEST_F(EditorEquipoTest, ElPortadorDaSuMatriculaCodigoYEstado) {
  const int taller = Insertar("Matriculas", {{"MATRICULA", engine::TValue("1111-AAA")},
                                             {"COD_UNIDAD", engine::TValue("U1")},
                                             {"ESTADO_VEHI", engine::TValue("3")}});
  const int baja = Insertar("Matriculas", {{"MATRICULA", engine::TValue("2222-BBB")},
                                           {"COD_UNIDAD", engine::TValue("U2")},
                                           {"ESTADO_VEHI", engine::TValue("4")}});
  std::vector<int> ofrecidos;
  for (const TVehiculoPortador& v : VehiculosPortadores(ctx())) ofrecidos.push_back(v.Codigo);
  // A vehicle in state 3 is not offered as a carrier, while one in state 4 is.
  EXPECT_EQ(std::count(ofrecidos.begin(), ofrecidos.end(), taller), 0);
  EXPECT_EQ(std::count(ofrecidos.begin(), ofrecidos.end(), baja), 1);

  TEditorEquipo e(ctx());
  Completar(e, "E-0009");
  e.ElegirVehiculo(baja);
  EXPECT_EQ(e.Datos().MatriVehi, QStringLiteral("2222-BBB"));
  EXPECT_EQ(e.Datos().CodUnidadVehi, QStringLiteral("U2"));
  ASSERT_TRUE(e.Aceptar());
  // The column holds the vehicle's code, although the editor's MatriVehi field holds its plate,
  // 2222-BBB.
  EXPECT_EQ(Num("Equipos1", e.Equipo(), "MATRI_VEHI"), double(baja));
  EXPECT_EQ(Num("Equipos1", e.Equipo(), "I_ESTADO_VEHI"), 4.0);
  // Removing the carrier empties its fields.
  TEditorEquipo edicion(ctx(), e.Equipo());
  edicion.ElegirVehiculo(0);
  ASSERT_TRUE(edicion.Aceptar());
  // Without a carrier the code goes back to null, not 0, while the state becomes 0.
  EXPECT_TRUE(EsNulo("Equipos1", e.Equipo(), "MATRI_VEHI"));
  EXPECT_EQ(Num("Equipos1", e.Equipo(), "I_ESTADO_VEHI"), 0.0);
}

TEST_F(EditorEquipoTest, UnFalloAlAceptarNoDejaNadaEscrito) {
  TEditorEquipo e(ctx());
  Completar(e, "E-0003");
  // The hook throws from inside Aceptar. The exception must reach the caller, the table must keep
  // only E-0001, and the editor must still report code 0, as for a machine never saved.
  e.TrasGrabar = [] { throw std::runtime_error("fallo simulado"); };
  EXPECT_THROW(e.Aceptar(), std::runtime_error);
  EXPECT_EQ(Contar("Equipos1"), 1);
  EXPECT_EQ(e.Equipo(), 0);
}

// An edit offers Accept while a field differs from what the editor opened
// with, or a fuel is staged; a field put back as it was is no change, and
// neither are the hours as the editor shows them (two decimals).
TEST_F(EditorEquipoTest, EditarOfreceAceptarSoloMientrasAlgoDifiereDeLoAbierto) {
  // The hours are stored as 10.126 and shown as 10.13, so setting 10.13 below is no change, while
  // 10.2 in the table of cases is one. The machine has no type, brand or model: an edit needs a
  // difference, not the four fields of an add.
  const int maquina = Maquina("E-0002", "0", 10.126);
  const int gasoleo = Catalogo("Combustibles", "COMBUSTIBLE", "GASOLEO");
  const int loca = Catalogo("LocaEqui", "LOCALIZACION", "NAVE 2");
  const int vehiculo = Insertar("Matriculas", {{"MATRICULA", engine::TValue("1234-BCD")},
                                               {"COD_UNIDAD", engine::TValue("U7")},
                                               {"ESTADO_VEHI", engine::TValue("0")}});
  TFichaEquipo f(ctx(), maquina);
  // A copy taken before any change; the loop assigns it back to undo each case.
  const TDatosEquipo abierto = f.Editor().Datos();
  EXPECT_FALSE(f.AceptarHabilitado());
  f.Editor().Datos().Horas = 10.13;
  EXPECT_FALSE(f.Cambiado());

  const std::vector<std::pair<const char*, std::function<void(TFichaEquipo&)>>> cambios = {
      {"matricula", [](TFichaEquipo& x) { x.Editor().Datos().Matricula = "E-0009"; }},
      {"codigo", [](TFichaEquipo& x) { x.Editor().Datos().CodEquipo = "GE-9"; }},
      {"tipo", [this](TFichaEquipo& x) { x.Editor().Elegir(TCatalogoEquipo::Tipo, tipo_); }},
      {"marca", [this](TFichaEquipo& x) { x.ElegirMarca(marca_); }},
      {"localizacion", [loca](TFichaEquipo& x) { x.Editor().Elegir(TCatalogoEquipo::Localizacion, loca); }},
      {"fecha alta", [](TFichaEquipo& x) { x.Editor().Datos().FechaAlta = QDate(2023, 5, 2); }},
      {"horas", [](TFichaEquipo& x) { x.Editor().Datos().Horas = 10.2; }},
      {"portador", [vehiculo](TFichaEquipo& x) { x.Editor().ElegirVehiculo(vehiculo); }},
      {"usa combustible", [](TFichaEquipo& x) { x.Editor().Datos().UsaCombus = true; }},
      {"estado", [](TFichaEquipo& x) { x.Editor().Datos().Estado = "2"; }},
      {"datos tecnicos", [](TFichaEquipo& x) { x.Editor().Datos().DatosTec = "400 V"; }},
      {"notas", [](TFichaEquipo& x) { x.Editor().Datos().Notas = "revisar"; }},
  };
  // Each case starts from the opened data because the previous one was undone. Restoring the data
  // alone must withdraw Accept, so a pick or a carrier may leave no other trace that counts as a
  // change. The name tells which case failed.
  for (const auto& [nombre, cambiar] : cambios) {
    cambiar(f);
    EXPECT_TRUE(f.AceptarHabilitado()) << nombre;
    f.Editor().Datos() = abierto;
    EXPECT_FALSE(f.AceptarHabilitado()) << nombre;
  }

  // The data equals what was opened at this point, so only the staged fuel can make the sheet
  // changed. Cancelar must then leave no fuel row behind.
  ASSERT_GT(f.Combustibles()->Anadir(gasoleo, true), 0);
  EXPECT_TRUE(f.AceptarHabilitado());
  EXPECT_TRUE(f.Cambiado());
  f.Cancelar();
  EXPECT_EQ(Contar("CombusUsaEqui"), 0);
}

// An add offers Accept once its four required fields are given, whatever
// else; with nothing typed there is nothing to put back.
TEST_F(EditorEquipoTest, AnadirNoTieneCambiosHastaQueSeEscribe) {
  TFichaEquipo f(ctx());
  EXPECT_FALSE(f.Cambiado());
  EXPECT_FALSE(f.AceptarHabilitado());
  // The fields are filled through the inner editor, and the sheet must notice without being told.
  Completar(f.Editor(), "E-0003");
  EXPECT_TRUE(f.Cambiado());
  EXPECT_TRUE(f.AceptarHabilitado());
  f.Cancelar();
}

}  // namespace
}  // namespace equipos::testing
