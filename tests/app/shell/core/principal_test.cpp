// The main window's rules without the window: page codes of the module
// actions, the vehicle panel, the pages offered, and the close sequence.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/shell/abrir_tablas.h"
#include "app/shell/cierre.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/tabla_abierta.h"
#include "app/shell/testing/fakes.h"
#include "tests/app/shell/core/shell_fixture.h"

namespace app::shell {
namespace {

// The state starts with 77 and 99, codes that SeleccionarModulo would not set itself in these
// cases, so a value left untouched can be told from one that was written.
TEST(ModulosPrincipalTest, ModuleActionsSetThePageCodes) {
  struct TCaso {
    std::uint8_t modulo;
    std::uint8_t pagina_equipos;
    std::uint8_t pantalla, pantalla_equi;
    bool panel;
  };
  // A 77 in the pantalla column means the module leaves PantallaActual as it was, as
  // kMantenimiento and kControles do. PantallaEquiActual is always rewritten: to 0, or for
  // kEquipos to the page passed in, here 57.
  const TCaso casos[] = {
      {modulo::kVehiculos, 25, 19, 0, false}, {modulo::kAverias, 25, 0, 0, true},
      {modulo::kRuedas, 25, 0, 0, true},      {modulo::kMantenimiento, 25, 77, 0, true},
      {modulo::kEquipos, 57, 25, 57, true},   {modulo::kControles, 25, 77, 0, true},
  };
  for (const TCaso& c : casos) {
    TEstadoPrograma estado;
    estado.PantallaActual = 77;
    estado.PantallaEquiActual = 99;
    SeleccionarModulo(estado, c.modulo, c.pagina_equipos);
    EXPECT_EQ(estado.ModuloActual, c.modulo);
    // The module code is a std::uint8_t, which a stream would print as a character; int() makes
    // the message readable.
    EXPECT_EQ(estado.PantallaActual, c.pantalla) << int(c.modulo);
    EXPECT_EQ(estado.PantallaEquiActual, c.pantalla_equi) << int(c.modulo);
    EXPECT_EQ(PanelMatriculasVisible(estado), c.panel) << int(c.modulo);
  }
}

TEST(ModulosPrincipalTest, PagesInOrderAndThePartsPageOnlyWithoutTheWarehouse) {
  const std::vector<std::uint8_t> orden = {19, 15, 16, 18, 20, 23, 8, 69, 28, 61, 48, 47, 72, 25};
  std::vector<std::uint8_t> codigos;
  for (const TPaginaModulo& p : PaginasModulos()) codigos.push_back(p.Codigo);
  EXPECT_EQ(codigos, orden);
  // The second argument says whether the warehouse is in use: it hides the parts page and leaves
  // the warehouse page visible.
  EXPECT_FALSE(PaginaVisible(*PaginaDeModulo(modulo::kRepuestos), true));
  EXPECT_TRUE(PaginaVisible(*PaginaDeModulo(modulo::kRepuestos), false));
  EXPECT_TRUE(PaginaVisible(*PaginaDeModulo(modulo::kAlmacen), true));
  EXPECT_EQ(PaginasEquipos(), (std::vector<std::uint8_t>{25, 52, 57, 58, 60, 63}));
}

class CierreTest : public testing::ShellTest {};

TEST_F(CierreTest, TheCloseKeepsLayoutsEmptiesScratchTablesAndLeftoverFiles) {
  TEstadoPrograma& estado = programa_->Estado;
  // Without this right the layout would not be stored, and the checks on TblConfig below would
  // fail; the next test covers that case.
  estado.Derechos.fModificar = true;
  // A scratch row and a kept one, and leftover files of both data folders.
  TBasesDatos& bases = programa_->Bases;
  // Both local tables get one blank row. After the close TblListaConductores must be empty and
  // TblConsuMedio must still have its row, so the emptying is selective.
  for (const char* componente : {"TblListaConductores", "TblConsuMedio"}) {
    engine::TEngineTable& t = bases.TablaLocal(componente);
    t.Open();
    t.Append();
    t.Post();
    t.Close();
  }
  QDir().mkpath(estado.RutaDatos());
  // Files ending in .DBK and .IBP are to be deleted, one in each folder. Queda.DAT.txt must stay:
  // having .DAT in the middle of the name is not enough.
  for (const QString& f : {estado.RutaDatos() + "/Tabla.DBK", estado.RutaDatosLocales() + "/Otra.IBP",
                           estado.RutaDatosLocales() + "/Queda.DAT.txt"}) {
    QFile fichero(f);
    ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
  }
  testing::TRegistro registro = testing::NuevoRegistro();
  testing::TDisenoGridsGrabado disenos(registro);
  // A table-widget grid saves itself, while the database is still open.
  bool abierta_al_guardar = false;
  // The first two grids are saved through disenos. The third brings its own save function, which
  // notes whether the local session is still active when it is called.
  const std::vector<TGridAbierto> grids = {
      {"GridMatri", nullptr},
      {"GridVehi", nullptr},
      {"GridStockRepu", nullptr, [&] { abierta_al_guardar = bases.SesionBdLocal.Active(); }}};
  CerrarPrograma(*programa_, TDisenoPrincipal{240, 310, true}, grids, &disenos, false);
  EXPECT_TRUE(abierta_al_guardar);
  // GridStockRepu is missing from the record because its own function replaces the call to
  // disenos.
  EXPECT_EQ(*registro, (std::vector<std::string>{"CerrarGrid GridMatri", "CerrarGrid GridVehi"}));

  EXPECT_FALSE(bases.SesionBd.Active());
  EXPECT_FALSE(QFile::exists(estado.RutaDatos() + "/Tabla.DBK"));
  EXPECT_FALSE(QFile::exists(estado.RutaDatosLocales() + "/Otra.IBP"));
  EXPECT_TRUE(QFile::exists(estado.RutaDatosLocales() + "/Queda.DAT.txt"));
  {
    // The sessions were closed above, so the stored values are read by opening the table anew,
    // which also proves they reached the database.
    TTablaAbierta config(bases.Tabla("TblConfig"));
    config->First();
    EXPECT_EQ(config->FieldByName("PNL_MATRI_W").AsInteger(), 240);
    EXPECT_EQ(config->FieldByName("PNL_CONTROLES_W").AsInteger(), 310);
    EXPECT_TRUE(config->FieldByName("FORMPRINMAXI").AsBoolean());
  }
  TTablaAbierta lista(bases.TablaLocal("TblListaConductores"));
  EXPECT_EQ(lista->RecordCount(), 0);
  TTablaAbierta consumo(bases.TablaLocal("TblConsuMedio"));
  EXPECT_EQ(consumo->RecordCount(), 1);
}

TEST_F(CierreTest, WithoutTheModifyRightOrAfterALostConnectionNothingIsStoredInTheParameters) {
  for (const bool perdida : {false, true}) {
    // One flag drives both obstacles, so each pass has just one: first no right with a live
    // connection, then the right with a lost one. Either must be enough to prevent storing.
    programa_->Estado.Derechos.fModificar = perdida;  // rights, but the server is gone
    testing::TDisenoGridsGrabado disenos;
    CerrarPrograma(*programa_, TDisenoPrincipal{240, 0, false}, {{"GridVehi", nullptr}}, &disenos, perdida);
    TTablaAbierta config(programa_->Bases.Tabla("TblConfig"));
    config->First();
    // 0 is the width from before the close; 240 would mean that the layout had been written.
    EXPECT_EQ(config->FieldByName("PNL_MATRI_W").AsInteger(), 0) << perdida;
  }
}

// A layout as the start read it is not written again: the parameters are
// left as they are in the database (here as another workstation stored them).
TEST_F(CierreTest, AnUnchangedLayoutIsNotWrittenAgain) {
  programa_->Estado.Derechos.fModificar = true;
  // Stands for the parameters as read at the start; the close compares the window's layout with
  // these values, not with the table.
  TConfig& leida = programa_->Estado.Config;
  leida.Pnl_Matri_W = 240;
  leida.Pnl_Controles_W = 310;
  leida.FormPrinMaxi = true;
  for (const bool cambiada : {false, true}) {
    {
      TTablaAbierta config(programa_->Bases.Tabla("TblConfig"));
      config->First();
      config->Edit();
      // Written straight to the table, so Estado.Config still says 240 while the database says
      // 500.
      config->FieldByName("PNL_MATRI_W").SetAsInteger(500);
      config->Post();
    }
    testing::TDisenoGridsGrabado disenos;
    // With 240 the layout equals the one read, nothing is written and 500 survives. With 250 it
    // differs, so the close stores it over the 500.
    CerrarPrograma(*programa_, TDisenoPrincipal{cambiada ? 250 : 240, 310, true}, {}, &disenos, false);
    TTablaAbierta config(programa_->Bases.Tabla("TblConfig"));
    config->First();
    EXPECT_EQ(config->FieldByName("PNL_MATRI_W").AsInteger(), cambiada ? 250 : 500) << cambiada;
  }
}

TEST_F(CierreTest, TheBackupReminder) {
  programa_->Estado.Config.DiasBackup = 7;
  // Dates are counted from the fixture's day, so the result does not depend on the real clock.
  const QDateTime hace10(testing::DiaPrueba().addDays(-10), QTime(9, 0));
  const QDateTime hace2(testing::DiaPrueba().addDays(-2), QTime(9, 0));
  EXPECT_TRUE(RecordatorioCopia(*programa_, hace10).contains("7 días"));
  EXPECT_TRUE(RecordatorioCopia(*programa_, hace2).isEmpty());
  // A null date means no copy is known, and that calls for the reminder too.
  EXPECT_FALSE(RecordatorioCopia(*programa_, QDateTime()).isEmpty());
  // 0 days turns the reminder off, even for the ten-day-old copy that triggered it above.
  programa_->Estado.Config.DiasBackup = 0;
  EXPECT_TRUE(RecordatorioCopia(*programa_, hace10).isEmpty());
}

}  // namespace
}  // namespace app::shell
