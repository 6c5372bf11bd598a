// The modules' implementations as GarventoMU wires them in, over a local
// installation: the personnel table's calculated fields, the notices a
// changed margin recomputes (and the open table showing them), the real
// daily update's steps and the grid layouts kept at close.
#include <gtest/gtest.h>

#include "app/calc/avisos.h"
#include "app/shell/abrir_tablas.h"
#include "app/shell/actualizacion_diaria.h"
#include "app/shell/arranque.h"
#include "app/shell/campos.h"
#include "app/shell/cargar_configuracion.h"
#include "app/programa/servicios_programa.h"
#include "app/shell/tabla_abierta.h"
#include "engine/sql/datasets/engine_query.h"
#include "platform/grid/db_grid.h"
#include "tests/app/shell/core/shell_fixture.h"

namespace app::shell {
namespace {

class ServiciosProgramaTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    instalados_ = programa::InstalarServicios(*programa_);
    programa_->Estado.sUsuario = "Admin";
    programa_->Estado.Derechos = {true, true, true};
    CargarConfiguracion(programa_->Bases, programa_->Estado);
  }
  programa::TServiciosInstalados instalados_;
};

TEST_F(ServiciosProgramaTest, ThePersonnelTableShowsDocumentExpiryAndEmploymentState) {
  TTablaAbierta personas(programa_->Bases.Tabla("TblConductores"));
  ASSERT_FALSE(personas->IsEmpty());
  personas->First();
  personas->Edit();
  PonerFecha(personas->FieldByName("RENOV_TAR"), QDate(2019, 3, 1));
  personas->FieldByName("VALIDEZ_TAR").SetAsInteger(5);
  personas->FieldByName("ESTADO_PERSONA").SetAsString("1");
  personas->Post();
  EXPECT_EQ(FechaDe(personas->FieldByName("CaducaTarCon")), QDate(2024, 2, 29));
  EXPECT_EQ(TextoDe(personas->FieldByName("sSituacionLaboral")), "Baja Medica");
}

TEST_F(ServiciosProgramaTest, AChangedControlMarginRecomputesTheExpiryAndTheOpenTableShowsIt) {
  TTablaAbierta caducan(programa_->Bases.Tabla("TblCaducaControles"));
  const int antes = caducan->RecordCount();
  const TConfig viejo = programa_->Estado.Config;
  TConfig nuevo = viejo;
  nuevo.Dias_Seg = 100000;  // every control falls within the margin
  programa_->Estado.Config = nuevo;
  programa_->Servicios.Listas->ConfiguracionCambiada(viejo, nuevo);
  EXPECT_GT(caducan->RecordCount(), antes);
  EXPECT_EQ(caducan->RecordCount(), Filas("CaducaControles"));
}

TEST_F(ServiciosProgramaTest, TheDailyUpdateRunsTheSharedCalculationsAndTheNoticesFollow) {
  AbrirTablasVehi(programa_->Bases);
  // A day of a later year: the list of years gains it.
  const QDate dia(testing::DiaPrueba().year() + 1, 1, 10);
  programa_->Estado.Reloj.Fijar(dia);
  programa_->Estado.Fecha_Parametros = LeerFechaParametros(programa_->Bases);
  ASSERT_TRUE(HayQueActualizar(programa_->Estado));
  EXPECT_EQ(ActualizacionDiaria(*programa_), TResultadoActualizacion::Hecha) << Registro();
  EXPECT_EQ(LeerFechaParametros(programa_->Bases), dia);
  {
    TTablaAbierta anios(programa_->Bases.Tabla("TblAnios"));
    EXPECT_TRUE(anios->Locate("ANIO", engine::TValue(dia.year())));
  }
  // The notices service is the shared calculations' check.
  TAvisos servicio, directo;
  const bool hay = programa_->Servicios.Avisos->ComprobarAvisos(servicio);
  EXPECT_EQ(hay, calc::ComprobarAvisos(calc::CalcContext(programa_->Bases.Nombres(), programa_->Estado), directo));
  EXPECT_EQ(servicio.ControlPendiente, directo.ControlPendiente);
  EXPECT_EQ(servicio.ManttoPdte, directo.ManttoPdte);
  EXPECT_TRUE(hay);  // half a year on, the sample controls have expired
}

TEST_F(ServiciosProgramaTest, TheCloseStepKeepsEachGridsLayoutInTheLocalDatabase) {
  AbrirTablasVehi(programa_->Bases);
  platform::grid::TDBGrid grid;
  grid.SetDataSource(programa_->Bases.FormDatos.BuscarFuente("DSMatriculas"));
  grid.SetColumns({{"MATRICULA", "Matrícula"}, {"KILOMETROS", "Kilómetros"}, {"S_MARCA", "Marca"}});
  instalados_.Disenos->CerrarGrid({"GridVehi", &grid});
  TTablaAbierta filas(programa_->Bases.TablaLocal("TblConfigGrid"));
  int deGrid = 0;
  for (filas->First(); !filas->Eof(); filas->Next())
    if (TextoDe(filas->FieldByName("NOM_GRID")) == "GridVehi") ++deGrid;
  EXPECT_EQ(deGrid, 3);
}

}  // namespace
}  // namespace app::shell
