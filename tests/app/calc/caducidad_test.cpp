// Expiry notices: vehicle and equipment controls, protective equipment and
// the driver documents, with their margins, texts and filters.
#include <gtest/gtest.h>

#include <tuple>

#include "app/calc/caducidad_controles.h"
#include "app/calc/caducidad_personal.h"
#include "tests/app/calc/calc_fixture.h"

namespace calc::testing {
namespace {

// Fixture for the expiry runs: the margins are all 30 days, and there are two vehicles of
// different companies. Expiry dates are built as offsets from hoy_, the same day the program's
// clock returns, so the expected texts do not depend on the day the tests are run.
class CaducidadTest : public CalcTest {
 protected:
  // The base SetUp has to run first: it creates the workstations that estado() and Insertar()
  // reach through puestos_. The margins must be in place before a test calls a run, since the
  // listed cases depend on them.
  void SetUp() override {
    CalcTest::SetUp();
    estado().Config.Dias_Seg = 30;
    estado().Config.Dias_Equipos = 30;
    estado().Config.Dias_Epi = 30;
    estado().Config.Dias_Per_Con = 30;
    estado().Config.Dias_Contrato_Per = 30;
    estado().Config.Dias_Tar_Con = 30;
    v1_ = Insertar("Matriculas", {{"MATRICULA", "1111-AAA"}, {"EMPRESA", 1}, {"S_EMPRESA", "UNO"}, {"ESTADO_VEHI", "0"}});
    v2_ = Insertar("Matriculas", {{"MATRICULA", "2222-BBB"}, {"EMPRESA", 2}, {"S_EMPRESA", "DOS"}, {"ESTADO_VEHI", "0"}});
  }
  // Adds a control that expires the given number of days from hoy_; a negative number puts the
  // date in the past. With nullopt the CADUCIDAD field is not set at all, which is how a control
  // without expiry is made. Returns the CODIGO of the new row.
  int Control(int vehiculo, int tipo, std::optional<int> dias) {
    TFila fila = {{"MATRICULA", vehiculo}, {"TIPO_CONTROL", tipo}, {"S_TIPO_CONTROL", "ITV"}};
    if (dias) fila.push_back({"CADUCIDAD", DiaMotor(hoy_.addDays(*dias))});
    return Insertar("DatosControles", fila);
  }
  int v1_ = 0, v2_ = 0;
};

// Checks both edges of the margin: 30 days is listed and 31 is not. A control that expires today
// already counts as expired, while one that expires tomorrow does not. The days-left text is
// written to the control even when no notice is made for it, as the 31-day case shows.
TEST_F(CaducidadTest, VehicleControlsWithinTheMargin) {
  struct Caso {
    std::optional<int> dias;
    bool listado, caducado;
    const char* texto;
  };
  const std::vector<Caso> casos = {{30, true, false, "Faltan 30 días"}, {31, false, false, "Faltan 31 días"},
                                   {0, true, true, "Hoy"},              {-1, true, true, "Hace 1 día"},
                                   {1, true, false, "Falta 1 día"},     {std::nullopt, false, false, nullptr}};
  std::vector<int> controles;
  int tipo = 0;
  // The type number doubles as the key of the case: casos[i] gets Tipo_Control i + 1, so the loop
  // below can find the notice of each case although all of them belong to one vehicle.
  for (const Caso& c : casos) controles.push_back(Control(v1_, ++tipo, c.dias));
  const TTablasEscritas escritas = CaducidadControlesVehiculos(ctx(), {});
  EXPECT_TRUE(escritas.count("CaducaControles"));
  for (std::size_t i = 0; i < casos.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Contar("CaducaControles", "Where Tipo_Control = " + std::to_string(i + 1)), casos[i].listado ? 1 : 0);
    // CADUCADO may be NULL, for instance on the control without a date, so the null test comes
    // before Boolean() and a NULL counts as not expired.
    const engine::TValue caducado = Valor("DatosControles", controles[i], "CADUCADO");
    EXPECT_EQ(!caducado.IsNull() && caducado.Boolean(), casos[i].caducado);
    if (casos[i].texto != nullptr) {
      EXPECT_EQ(Textos("DatosControles", "DIAS_FALTAN", "Where Codigo = " + std::to_string(controles[i])),
                std::vector<std::string>{casos[i].texto});
    }
  }
  // Type 3 is casos[2], the control that expires today; its notice carries the company name of
  // v1_.
  EXPECT_EQ(Textos("CaducaControles", "S_EMPRE_MATRI", "Where Tipo_Control = 3"), std::vector<std::string>{"UNO"});
}

// The first run leaves a notice for each vehicle. The second, filtered by company 1, must end with
// one row, which proves that the notice of v2_ is removed and that the notice of v1_ is not added
// twice.
TEST_F(CaducidadTest, CompanyFilterRebuildsWithThatCompanysVehiclesOnly) {
  Control(v1_, 1, 5);
  Control(v2_, 1, 5);
  CaducidadControlesVehiculos(ctx(), {});
  EXPECT_EQ(Contar("CaducaControles"), 2);
  app::shell::TFiltroVehiculos empresa_uno;
  empresa_uno.Empresa = 1;
  CaducidadControlesVehiculos(ctx(), empresa_uno);
  EXPECT_EQ(Contar("CaducaControles"), 1);
  EXPECT_EQ(Contar("CaducaControles", "Where Matricula = " + std::to_string(v1_)), 1);
}

// The controls are inserted in the order v2_, v1_, v2_, so a value carried over from the vehicle
// handled before would show up in the wrong notice. v1_ has no unit code, and its notice must show
// an empty one rather than U-22.
TEST_F(CaducidadTest, EachNoticeCarriesItsOwnVehiclesCompanyUnitAndState) {
  Cambiar("Matriculas", v2_, {{"COD_UNIDAD", "U-22"}, {"ESTADO_VEHI", "2"}});
  Control(v2_, 1, 5);
  Control(v1_, 2, 5);
  Control(v2_, 3, 5);
  CaducidadControlesVehiculos(ctx(), {});
  for (const auto& [tipo, empresa, unidad, estado] :
       {std::tuple{1, "DOS", "U-22", "2"}, std::tuple{2, "UNO", "", "0"}, std::tuple{3, "DOS", "U-22", "2"}}) {
    const std::string donde = "Where Tipo_Control = " + std::to_string(tipo);
    SCOPED_TRACE(donde);
    EXPECT_EQ(Textos("CaducaControles", "S_EMPRE_MATRI", donde), std::vector<std::string>{empresa});
    EXPECT_EQ(Textos("CaducaControles", "COD_UNIDAD", donde), std::vector<std::string>{unidad});
    EXPECT_EQ(Textos("CaducaControles", "ESTADO_VEHI", donde), std::vector<std::string>{estado});
    // The company code is derived from the expected name: UNO is company 1 and DOS is company 2,
    // as set up in SetUp.
    EXPECT_EQ(Contar("CaducaControles", donde + " and Empre_Matri = " + (std::string(empresa) == "UNO" ? "1" : "2")), 1);
  }
}

// Covers the full run (code 0, false) and the run for one control (its code, true). The single run
// must touch only the row of its own control and leave the other notices in place.
TEST_F(CaducidadTest, EquipmentControlsAllAndOne) {
  const int cerca = Insertar("DatosControlesEqui", {{"COD_EQUIPO", 5}, {"COD_CONTROL", 1}, {"S_CONTROL", "REVISION"},
                                                     {"COD_UNIDAD", "GR-1"}, {"CADUCIDAD", DiaMotor(hoy_.addDays(10))}});
  Insertar("DatosControlesEqui", {{"COD_EQUIPO", 5}, {"COD_CONTROL", 2}, {"CADUCIDAD", DiaMotor(hoy_.addDays(-2))}});
  Insertar("DatosControlesEqui", {{"COD_EQUIPO", 5}, {"COD_CONTROL", 3}, {"CADUCIDAD", DiaMotor(hoy_.addDays(60))}});
  CaducidadControlEqui(ctx(), 0, false);
  // Of the offsets 10, -2 and 60, the first two fall within the 30-day margin, and only the one at
  // -2 is marked as expired in its own table.
  EXPECT_EQ(Contar("CaducaControlesEqui"), 2);
  EXPECT_EQ(Textos("CaducaControlesEqui", "COD_EQUI", "Where Cod_Control = 1"), std::vector<std::string>{"GR-1"});
  EXPECT_EQ(Contar("DatosControlesEqui", "Where Caducado = True"), 1);
  // Renewed beyond the margin: a single-control run drops its row.
  Cambiar("DatosControlesEqui", cerca, {{"CADUCIDAD", DiaMotor(hoy_.addDays(365))}});
  CaducidadControlEqui(ctx(), cerca, true);
  EXPECT_EQ(Contar("CaducaControlesEqui"), 1);
  EXPECT_EQ(Contar("CaducaControlesEqui", "Where Cod_Control = 2"), 1);
}

// The run writes each machine control's days left, which the controls page
// shows, and the notice carries the control's notes mark.
TEST_F(CaducidadTest, EquipmentControlsGetTheirDaysLeftAndTheNoticeTheirNotes) {
  const int hoy = Insertar("DatosControlesEqui", {{"COD_EQUIPO", 5}, {"COD_CONTROL", 1}, {"HAY_NOTAS", "SI"},
                                                   {"CADUCIDAD", DiaMotor(hoy_)}});
  const int lejos = Insertar("DatosControlesEqui", {{"COD_EQUIPO", 5}, {"COD_CONTROL", 2},
                                                     {"CADUCIDAD", DiaMotor(hoy_.addDays(200))}});
  CaducidadControlEqui(ctx(), 0, false);
  for (int control : {hoy, lejos}) {
    const std::string donde = "Where Codigo = " + std::to_string(control);
    const std::vector<std::string> dias = Textos("DatosControlesEqui", "DIAS_FALTAN", donde);
    // Must stop the test here when no row comes back, because dias[0] below would read past the
    // end of an empty vector.
    ASSERT_EQ(dias.size(), 1u);
    EXPECT_FALSE(dias[0].empty()) << control;
  }
  // The expected text comes from TextoDiasFaltan with the same day on both sides, so this checks
  // that the run stores that function's text, not how it is worded.
  EXPECT_EQ(Textos("DatosControlesEqui", "DIAS_FALTAN", "Where Codigo = " + std::to_string(hoy)),
            std::vector<std::string>{calc::TextoDiasFaltan(hoy_, hoy_).toStdString()});
  // Comparing the whole list also checks the number of notices: the control 200 days away gets its
  // days left but no row here.
  EXPECT_EQ(Textos("CaducaControlesEqui", "HAY_NOTAS"), std::vector<std::string>{"SI"});
}

// The boots have no expiry date and must give no notice, so the list holds the helmet alone.
// Moving the helmet to 31 days, one past the margin, and running only that delivery must delete
// its row.
TEST_F(CaducidadTest, ProtectiveEquipmentRowsFollowTheirDeliveries) {
  const int entrega = Insertar("DatosEpi", {{"PERSONAL", 3}, {"S_PERSONAL", "ANA"}, {"S_EQUIPO", "CASCO"},
                                            {"FECHACADUCA", DiaMotor(hoy_.addDays(3))}});
  Insertar("DatosEpi", {{"PERSONAL", 3}, {"S_EQUIPO", "BOTAS"}});
  CaducidadEpi(ctx(), 0, false);
  EXPECT_EQ(Textos("CaducaEpi", "DIASFALTAN"), std::vector<std::string>{"Faltan 3 días"});
  Cambiar("DatosEpi", entrega, {{"FECHACADUCA", DiaMotor(hoy_.addDays(31))}});
  CaducidadEpi(ctx(), entrega, true);
  EXPECT_EQ(Contar("CaducaEpi"), 0);
}

// Besides the margin, a licence needs either a renewal date or a validity other than 0 to be
// listed. Persons in state 0 or 1 are listed, even 40 days after expiry, while state 2 is left out
// although the date is within the margin.
TEST_F(CaducidadTest, DrivingLicenceRows) {
  struct Caso {
    const char* nombre;
    TFila persona;
    bool listado;
  };
  const std::vector<Caso> casos = {
      {"30 days with renewal date",
       {{"CADUCA_PER_CON", DiaMotor(hoy_.addDays(30))}, {"FECHA_RENOV", Dia(2016, 1, 1)}, {"ESTADO_PERSONA", "0"}},
       true},
      {"31 days", {{"CADUCA_PER_CON", DiaMotor(hoy_.addDays(31))}, {"VALIDEZ", 10}, {"ESTADO_PERSONA", "0"}}, false},
      {"expired, validity", {{"CADUCA_PER_CON", DiaMotor(hoy_.addDays(-40))}, {"VALIDEZ", 10}, {"ESTADO_PERSONA", "1"}},
       true},
      {"no renewal date, validity 0",
       {{"CADUCA_PER_CON", DiaMotor(hoy_.addDays(3))}, {"VALIDEZ", 0}, {"ESTADO_PERSONA", "0"}}, false},
      {"left the company", {{"CADUCA_PER_CON", DiaMotor(hoy_.addDays(3))}, {"VALIDEZ", 10}, {"ESTADO_PERSONA", "2"}},
       false},
  };
  std::vector<int> personas;
  for (const Caso& c : casos) {
    TFila fila = c.persona;
    // The case name is stored as the person's name; the check below looks the notice up by code,
    // so the text has no effect on the result.
    fila.push_back({"CONDUCTOR", c.nombre});
    personas.push_back(Insertar("Conductores", fila));
  }
  CaducidadPermisoConducir(ctx(), 0, false);
  for (std::size_t i = 0; i < casos.size(); ++i) {
    SCOPED_TRACE(casos[i].nombre);
    EXPECT_EQ(Contar("CaducaPerCon", "Where Cod_Conductor = " + std::to_string(personas[i])), casos[i].listado ? 1 : 0);
  }
}

// Notes typed into a notice must survive both a single run and a full run as long as the person
// still qualifies. Luis is renewed to 300 days and must lose his row in the full run.
TEST_F(CaducidadTest, QualifyingPersonKeepsTheNotesOfHisRow) {
  const int ana = Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"ESTADO_PERSONA", "0"}, {"VALIDEZ_TAR", 5},
                                           {"CADUCA_TAR", DiaMotor(hoy_.addDays(10))}});
  const int luis = Insertar("Conductores", {{"CONDUCTOR", "LUIS"}, {"ESTADO_PERSONA", "0"}, {"VALIDEZ_TAR", 5},
                                            {"CADUCA_TAR", DiaMotor(hoy_.addDays(10))}});
  CaducidadTarjetaTacografo(ctx(), 0, false);
  // The update has no condition, so both rows get the same note. That is why the names are
  // compared as well at the end: the note alone would not tell whose row was kept.
  TConsulta(ctx(), TBase::Principal, {"Update CaducaTarCon Set Observaciones = 'LLAMAR'"}).Ejecutar();
  Cambiar("Conductores", luis, {{"CADUCA_TAR", DiaMotor(hoy_.addDays(300))}});
  CaducidadTarjetaTacografo(ctx(), ana, true);
  CaducidadTarjetaTacografo(ctx(), 0, false);
  EXPECT_EQ(Textos("CaducaTarCon", "OBSERVACIONES"), std::vector<std::string>{"LLAMAR"});
  EXPECT_EQ(Textos("CaducaTarCon", "CONDUCTOR"), std::vector<std::string>{"ANA"});
}

// Both contracts end in 4 days, within the margin, so the contract type decides: TIPO_CONTRATO
// false is listed with the text Temporal, and true is not.
TEST_F(CaducidadTest, OnlyTemporaryContractsAreListed) {
  const int temporal = Insertar("Conductores", {{"CONDUCTOR", "T"}, {"ESTADO_PERSONA", "0"}, {"TIPO_CONTRATO", false},
                                                {"DURACION_CONTRATO", 6}, {"FECHA_ALTA", Dia(2025, 9, 20)},
                                                {"FECHA_BAJA", DiaMotor(hoy_.addDays(4))}});
  Insertar("Conductores", {{"CONDUCTOR", "F"}, {"ESTADO_PERSONA", "0"}, {"TIPO_CONTRATO", true},
                           {"DURACION_CONTRATO", 6}, {"FECHA_BAJA", DiaMotor(hoy_.addDays(4))}});
  CaducidadContrato(ctx(), 0, false);
  EXPECT_EQ(Textos("CaducaContratoPer", "TIPO_CONTRATO"), std::vector<std::string>{"Temporal"});
  EXPECT_EQ(Contar("CaducaContratoPer", "Where Cod_Conductor = " + std::to_string(temporal)), 1);
}

// The person has no document dates. Each run must still work on the newly made tables and report
// exactly one written table.
TEST_F(CaducidadTest, EveryDocumentRunsOnAFreshDatabase) {
  Insertar("Conductores", {{"CONDUCTOR", "X"}, {"ESTADO_PERSONA", "0"}});
  for (TDocumentoPersonal documento : DocumentosPersonal()) {
    EXPECT_EQ(CaducidadDocumento(ctx(), documento, 0, false).size(), 1u);
  }
}

// While the callback runs, the current screen is 60, and afterwards the earlier value, 98, is
// back. When the screen is already 60 the call returns 0 and shows nothing, which is why no
// callback is passed the second time.
TEST_F(CaducidadTest, ScrollingTheEquipmentExpiryListShowsItsControl) {
  const int control = Insertar("DatosControlesEqui", {{"COD_EQUIPO", 5}, {"COD_CONTROL", 2}});
  int mostrado = -1;
  estado().PantallaEquiActual = 98;
  EXPECT_EQ(CaducidadControlEquiActual(ctx(), 5, 2, [&](int, int c) {
              mostrado = c;
              EXPECT_EQ(estado().PantallaEquiActual, 60);
            }),
            control);
  EXPECT_EQ(mostrado, control);
  EXPECT_EQ(estado().PantallaEquiActual, 98);
  estado().PantallaEquiActual = 60;
  EXPECT_EQ(CaducidadControlEquiActual(ctx(), 5, 2, {}), 0);
}

}  // namespace
}  // namespace calc::testing
