// The machines' pop-up on the maintenance page: the register's add, edit,
// delete, search and filter over the page's machines, with the register's
// checks; after each the records follow the machine the list stands on.
#include "app/equipment/menu_equipos.h"

#include "app/equipment/pagina_mantto_equi.h"
#include "tests/app/equipment/mantto_equi_fixture.h"

namespace equipos::testing {
namespace {

class MenuEquiposTest : public ManttoEquiMuestraTest {
 protected:
  void SetUp() override {
    ManttoEquiMuestraTest::SetUp();
    pagina_ = std::make_unique<TPaginaManttoEqui>(ctx(), ini_);
    pagina_->Mostrar();
    ASSERT_EQ(pagina_->Equipo(), e1_);
  }
  TPaginaManttoEqui& P() { return *pagina_; }
  TMenuEquipos& M() { return pagina_->MenuEquipos(); }
  // The search dialog: the next machine listed whose plate is `matricula`.
  static TMenuEquipos::TDialogoBuscar Hallar(QString matricula, int* llamadas = nullptr) {
    return [matricula, llamadas](engine::TDataSet& filas, bool repetir, const QString& titulo) {
      if (llamadas != nullptr) ++*llamadas;
      EXPECT_EQ(titulo, QStringLiteral("Equipos"));
      if (repetir) filas.Next();
      for (; !filas.Eof(); filas.Next())
        if (calc::Texto(filas.FieldByName("MATRI_EQUI")) == matricula) return true;
      return false;
    };
  }

  std::unique_ptr<TPaginaManttoEqui> pagina_;
};

TEST_F(MenuEquiposTest, SearchMovesToTheMachineFoundAndItsRecords) {
  int llamadas = 0;
  // "Buscar Siguiente" before any search: nothing, not offered.
  EXPECT_FALSE(M().Estado().BuscarSiguiente);
  EXPECT_FALSE(M().Buscar(true, Hallar("E-0200", &llamadas)));
  EXPECT_EQ(llamadas, 0);
  EXPECT_TRUE(M().Buscar(false, Hallar("E-0200", &llamadas)));
  EXPECT_EQ(P().Equipo(), e2_);
  ASSERT_EQ(P().Mantto().Filas().size(), 1u);
  EXPECT_EQ(P().Mantto().Actual(), r3_);
  EXPECT_EQ(P().Estado().Texto("LblTotalMantto"), QStringLiteral("Total Mantto.: 108,90 "));
  EXPECT_TRUE(M().Estado().BuscarSiguiente);
  // The next one from E-0200 on: none; the machine and its records stay.
  EXPECT_FALSE(M().Buscar(true, Hallar("E-0200")));
  EXPECT_EQ(P().Equipo(), e2_);
  EXPECT_EQ(P().Mantto().Actual(), r3_);
}

TEST_F(MenuEquiposTest, FilterWithoutMachinesEmptiesTheRecordsAndRemovingItBringsThemBack) {
  app::shell::TFiltroEquipos baja;
  baja.Estado = 2;
  baja.SEstado = QStringLiteral("Baja");
  M().Filtrar(baja);
  EXPECT_EQ(P().Equipo(), 0);
  EXPECT_TRUE(P().Mantto().Filas().empty());
  EXPECT_FALSE(P().Estado().AccionHabilitada("AccionAnadir"));
  EXPECT_EQ(P().Estado().Texto("PnlNumRegEqui"), QStringLiteral("0"));
  const TEstadoMenuEquipos vacio = M().Estado();
  EXPECT_FALSE(vacio.Editar || vacio.Eliminar || vacio.Buscar);
  EXPECT_TRUE(vacio.EliminarFiltro);
  EXPECT_TRUE(P().PistaEquipos().contains("Baja")) << P().PistaEquipos().toStdString();
  {
    // Editing or deleting on the empty list says so; no editor opens.
    common::TRespuestasSimuladas respuestas;
    bool abierto = false;
    EXPECT_FALSE(M().Editar([&](int) { return abierto = true, 1; }));
    EXPECT_FALSE(M().Eliminar());
    EXPECT_FALSE(abierto);
    ASSERT_EQ(respuestas.Mostrados().size(), 2u);
    EXPECT_EQ(respuestas.Mostrados()[0].titulo, QStringLiteral("Error al editar Equipo."));
    EXPECT_EQ(respuestas.Mostrados()[1].titulo, QStringLiteral("Error al eliminar Equipo."));
  }
  M().EliminarFiltro();
  EXPECT_FALSE(M().Estado().EliminarFiltro);
  EXPECT_EQ(P().Equipo(), e1_);
  EXPECT_EQ(P().Mantto().Filas().size(), 2u);
  EXPECT_TRUE(P().Estado().AccionHabilitada("AccionAnadir"));
}

TEST_F(MenuEquiposTest, AddingAndEditingLeaveTheListOnTheMachineSaved) {
  // The editor adds a machine: the list on it, no records to edit.
  int nueva = 0;
  EXPECT_TRUE(M().Anadir([&](int codigo) {
    EXPECT_EQ(codigo, 0);
    return nueva = Maquina("E-0300", "0", 10);
  }));
  EXPECT_EQ(P().Equipo(), nueva);
  EXPECT_TRUE(P().Mantto().Filas().empty());
  EXPECT_FALSE(P().Estado().AccionHabilitada("AccionEditar"));
  EXPECT_EQ(P().Estado().Texto("PnlNumRegEqui"), QStringLiteral("3"));
  // Editing the machine shown; cancelled, the list stays on it.
  P().ElegirEquipo(e2_);
  EXPECT_FALSE(M().Editar([&](int codigo) {
    EXPECT_EQ(codigo, e2_);
    return 0;
  }));
  EXPECT_EQ(P().Equipo(), e2_);
  EXPECT_EQ(P().Mantto().Actual(), r3_);
  // Without the rights nothing opens and the message says why.
  estado().Derechos = {false, false, false};
  common::TRespuestasSimuladas respuestas;
  bool abierto = false;
  EXPECT_FALSE(M().Anadir([&](int) { return abierto = true, 1; }));
  EXPECT_FALSE(M().Editar([&](int) { return abierto = true, 1; }));
  EXPECT_FALSE(M().Eliminar());
  EXPECT_FALSE(abierto);
  ASSERT_EQ(respuestas.Mostrados().size(), 3u);
  for (const auto& m : respuestas.Mostrados()) EXPECT_EQ(m.texto, common::MensajeSinDerechos(estado().sUsuario));
  EXPECT_EQ(Contar("Equipos1", ""), 3);
}

TEST_F(MenuEquiposTest, DeletingAsksAndTheRecordsFollowTheNextMachine) {
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({1});  // No
  EXPECT_FALSE(M().Eliminar());
  EXPECT_EQ(P().Equipo(), e1_);
  EXPECT_EQ(Contar("ManttoEquipos", " Where Cod_Equipo = " + Cod(e1_)), 2);
  respuestas.EnCola({0});  // Sí
  EXPECT_TRUE(M().Eliminar());
  EXPECT_EQ(Contar("Equipos1", " Where Codigo = " + Cod(e1_)), 0);
  EXPECT_EQ(Contar("ManttoEquipos", " Where Cod_Equipo = " + Cod(e1_)), 0);
  EXPECT_EQ(P().Equipo(), e2_);
  EXPECT_EQ(P().Mantto().Actual(), r3_);
  EXPECT_EQ(P().Estado().Texto("PnlNumRegEqui"), QStringLiteral("1"));
}

}  // namespace
}  // namespace equipos::testing
