// The vehicles page and its dialogs, offscreen: the page shown with its
// vehicles, the filter dialog accepted through its controls, and the
// deletion dialog run through its controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <optional>

#include "app/lists/config_grid.h"
#include "app/lists/forms/disposicion_rejilla.h"
#include "app/shell/eventos_suspendidos.h"
#include "app/vehicles/forms/form_eliminar_vehi.h"
#include "app/vehicles/forms/form_filtro_vehi.h"
#include "app/vehicles/forms/form_filtro_vehi_controles.h"
#include "app/vehicles/forms/form_vehiculos.h"
#include "common/form_base.h"
#include "engine/sql/datasets/data_source.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/grid/db_grid.h"
#include "platform/tab_pages.h"
#include "tests/app/vehicles/pagina_fixture.h"

namespace vehicles::testing {
namespace {

using common::TModalesSimulados;
using common::TRespuestasSimuladas;

class VentanasPaginaTest : public PaginaTest {};

TEST_F(VentanasPaginaTest, PaginaConSusDialogos) {
  const int volvo = Insertar("Marcas", {{"MARCA", "VOLVO"}});
  Insertar("Modelos", {{"MODELO", "FH"}, {"CODMARCA", volvo}});
  Vehiculo("1111-AAA", "0", 0, volvo, 0, {{"CONTROL_MANTTO", 1}});
  Vehiculo("2222-BBB", "1");
  Vehiculo("3333-CCC", "4");
  GuardarFiltroIni(estado().RutaConfigIni(), {});
  engine::TEngineTable& matriculas = Tabla("Matriculas");

  QStringList abiertas;
  TModalesSimulados modales([&](common::tFormBase& ventana) {
    abiertas << ventana.objectName();
    if (auto* filtro = dynamic_cast<forms::TFormFiltroMatriculas*>(&ventana)) {
      // "En Servicio y En Taller" from the state list, then Accept.
      QComboBox* estados = filtro->Controles().Combo(TCriterioVehi::Estado);
      EXPECT_EQ(estados->count(), 6);
      EXPECT_FALSE(filtro->Controles().BotonQuitar(TCriterioVehi::Estado)->isEnabled());
      estados->setCurrentIndex(5);
      emit estados->activated(5);
      EXPECT_TRUE(filtro->Controles().BotonQuitar(TCriterioVehi::Estado)->isEnabled());
      // A partial date sets nothing.
      filtro->Controles().EditFecha(TCriterioVehi::FechaAlta)->setText("01/02");
      EXPECT_FALSE(filtro->Controles().BotonQuitar(TCriterioVehi::FechaAlta)->isEnabled());
      filtro->BtnAceptar->click();
      return filtro->result();
    }
    if (auto* eliminar = dynamic_cast<forms::TFormFiltroEliminaMatri*>(&ventana)) {
      EXPECT_EQ(eliminar->Controles().Combo(TCriterioVehi::Estado)->count(), 5);
      EXPECT_FALSE(eliminar->BtnAceptar->isEnabled());
      eliminar->RgVehiSele->button(0)->click();
      EXPECT_TRUE(eliminar->BtnAceptar->isEnabled());
      eliminar->BtnAceptar->click();
      EXPECT_FALSE(eliminar->BtnAceptar->isEnabled());
      return int(QDialog::Rejected);
    }
    return int(QDialog::Rejected);
  });

  forms::TFuentesPagina fuentes;
  fuentes.Matriculas = &matriculas;
  VehiclesPage::TEnlaces enlaces;
  enlaces.Filtrar = [&] { return forms::AbrirFiltroVehiculos(ctx(), &matriculas); };
  forms::TFormMatriculas* pagina = nullptr;
  enlaces.Eliminar = [&] {
    forms::TFormFiltroEliminaMatri d(ctx(), matriculas, [&] { return calc::Entero(matriculas.FieldByName("CODIGO")); },
                                     pagina);
    d.ShowModal();
  };
  forms::TFormMatriculas ventana(ctx(), fuentes, enlaces);
  pagina = &ventana;
  ventana.resize(1000, 700);
  ventana.show();
  EXPECT_EQ(ventana.PnlNumReg->text(), "3");
  EXPECT_EQ(ventana.GridVehi->model()->rowCount(), 3);
  EXPECT_EQ(ventana.PcVisualizar->PageNames().size(), 8);
  EXPECT_FALSE(ventana.findChild<QPushButton*>("BtnEliminaFiltro")->isEnabled());
  // The technical documentation in its box, its button beside it; the
  // picture's place says it has none.
  auto* docTecnica = ventana.findChild<QLineEdit*>("EditDocTecnica");
  ASSERT_NE(docTecnica, nullptr);
  EXPECT_TRUE(docTecnica->isReadOnly());
  EXPECT_EQ(docTecnica->parentWidget(), ventana.findChild<QPushButton*>("BtnDocAsociados")->parentWidget());
  EXPECT_EQ(ventana.Imagen->text(), QString::fromUtf8(forms::kSinImagenVehiculo));

  // The filter: states 0 to 3.
  ventana.findChild<QPushButton*>("BtnFiltro")->click();
  EXPECT_EQ(ventana.PnlNumReg->text(), "2");
  EXPECT_EQ(ventana.LblEstado->text(), "En Servicio y En Taller");
  EXPECT_TRUE(ventana.findChild<QPushButton*>("BtnEliminaFiltro")->isEnabled());

  // Deleting the selected vehicle (the first listed), answered Yes.
  ASSERT_TRUE(matriculas.Locate("MATRICULA", engine::TValue("2222-BBB")));
  TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  ventana.findChild<QPushButton*>("BtnEliminar")->click();
  EXPECT_EQ(Textos("Matriculas", "MATRICULA"), (std::vector<std::string>{"1111-AAA", "3333-CCC"}));
  EXPECT_EQ(ventana.PnlNumReg->text(), "1");
  EXPECT_EQ(abiertas, (QStringList{"FormFiltroMatriculas", "FormFiltroEliminaMatri"}));

  // Removing the filter lists every vehicle left.
  ventana.findChild<QPushButton*>("BtnEliminaFiltro")->click();
  EXPECT_EQ(ventana.PnlNumReg->text(), "2");
  ventana.close();
}


// Showing the page, and a move, read the vehicle's details once. A move:
// the page refreshes its own
// texts and leaves the details to the vehicle scroll dispatch (the table's
// AfterScroll, standing in here); with that suspended, and on any other
// change of the rows, the page refreshes the details itself.
TEST_F(VentanasPaginaTest, ShowingThePageAndAMoveReadTheVehiclesDetailsOnce) {
  Vehiculo("1111-AAA", "0", 0, 0, 0, {{"CONTROL_MANTTO", 1}});
  Vehiculo("2222-BBB", "0", 0, 0, 0, {{"CONTROL_MANTTO", 0}});
  GuardarFiltroIni(estado().RutaConfigIni(), {});
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  forms::TFuentesPagina fuentes;
  fuentes.Matriculas = &matriculas;
  int detalles = 0;
  VehiclesPage::TEnlaces enlaces;
  enlaces.RefrescarMatriculas = [&](const app::lists::TCriteriosPagina&) { ++detalles; };
  forms::TFormMatriculas ventana(ctx(), fuentes, enlaces);
  // Showing the page sets the vehicles' filter and order, then reads the
  // details once.
  for (int vez = 0; vez < 2; ++vez) {
    detalles = 0;
    ventana.show();
    EXPECT_EQ(detalles, 1);
    ventana.hide();
  }
  ventana.show();
  matriculas.AfterScroll = [&](engine::TDataSet&) { ++detalles; };
  struct Caso {
    const char* matricula;
    bool despacho;  // AfterScroll listening
  };
  for (const Caso& c : {Caso{"1111-AAA", true}, Caso{"2222-BBB", true}, Caso{"1111-AAA", false}}) {
    SCOPED_TRACE(c.matricula);
    std::optional<app::shell::TEventosSuspendidos> suspendido;
    if (!c.despacho) suspendido.emplace(matriculas, app::shell::TEventosSuspendidos::kAfterScroll);
    detalles = 0;
    ASSERT_TRUE(matriculas.Locate("MATRICULA", engine::TValue(c.matricula)));
    EXPECT_EQ(detalles, 1);
    EXPECT_EQ(ventana.LblControlMantto->text(), ventana.Pagina().TextoControlMantto());
  }
  EXPECT_FALSE(ventana.LblControlMantto->text().isEmpty());
  detalles = 0;
  matriculas.Refresh();
  EXPECT_EQ(detalles, 1);
  matriculas.AfterScroll = nullptr;
  ventana.close();
}

// The detail grids keep the layouts the editor's tab lists save: laid out
// when the page is made and again after an accepted add or edit, not after
// a cancelled one; the drivers' under "GridConductorVehi".
TEST_F(VentanasPaginaTest, DetailGridsFollowTheSavedLayoutsAfterAnAcceptedEdit) {
  Vehiculo("1111-AAA", "0");
  GuardarFiltroIni(estado().RutaConfigIni(), {});
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  engine::TDataSource conductores(&Tabla("ConductorVehi"));
  const app::lists::TConfigGrid config(app::lists::TConexion{ctx().sesion_local, ctx().base_local});
  const auto guardar = [&](std::vector<int> orden, bool telefono) {
    app::lists::TParamGrid p;
    p.Cargado = true;
    const QStringList titulos = {"Conductor", QString::fromUtf8("Teléfono"), "Movil"};
    for (int id : orden) p.Columnas.push_back({id, 90, id != 1 || telefono, titulos[id]});
    config.BorrarConfigGrid("GridConductorVehi");
    config.GuardarConfigGrid("GridConductorVehi", p);
  };
  guardar({2, 0, 1}, false);
  forms::TFuentesPagina fuentes;
  fuentes.Matriculas = &matriculas;
  fuentes.ConductorVehi = &conductores;
  bool aceptado = false;
  VehiclesPage::TEnlaces enlaces;
  enlaces.EditarVehiculo = [&](int) { return VehiclesPage::TEnlaces::TEdicion{aceptado, 0, 0}; };
  forms::TFormMatriculas ventana(ctx(), fuentes, enlaces);
  ventana.show();
  // The vehicles grid's pop-up menu ends with the column chooser.
  ASSERT_EQ(ventana.GridVehi->actions().size(), 9);
  EXPECT_EQ(ventana.GridVehi->actions().last()->text(), "Ocultar/Visualizar Columnas");
  platform::grid::TDBGrid& grid = *ventana.GridConductoresAsignados;
  EXPECT_EQ(grid.ColumnAt(0), 2);
  EXPECT_TRUE(grid.isColumnHidden(1));
  guardar({0, 1, 2}, true);  // as the editor's drivers list saves it
  ventana.Pagina().AccionEditarMatri();  // cancelled
  EXPECT_EQ(grid.ColumnAt(0), 2);
  aceptado = true;
  ventana.Pagina().AccionEditarMatri();
  EXPECT_EQ(grid.ColumnAt(0), 0);
  EXPECT_FALSE(grid.isColumnHidden(1));
  ventana.close();
}

// The program's close step stores the widths of the detail grids, as it
// does the vehicles grid's, under the names their layouts are kept by.
TEST_F(VentanasPaginaTest, TheCloseStepStoresTheDetailGridsWidths) {
  Vehiculo("1111-AAA", "0");
  GuardarFiltroIni(estado().RutaConfigIni(), {});
  engine::TDataSource conductores(&Tabla("ConductorVehi"));
  engine::TDataSource dotacion(&Tabla("Dotacion"));
  forms::TFuentesPagina fuentes;
  fuentes.Matriculas = &Tabla("Matriculas");
  fuentes.ConductorVehi = &conductores;
  fuentes.Dotacion = &dotacion;
  forms::TFormMatriculas ventana(ctx(), fuentes, VehiclesPage::TEnlaces{});
  ventana.show();
  const app::lists::TConfigGrid config(app::lists::TConexion{ctx().sesion_local, ctx().base_local});
  ASSERT_FALSE(config.LeerConfigGrid("GridConductorVehi").has_value());
  const std::pair<platform::grid::TDBGrid*, int> anchos[] = {{ventana.GridConductoresAsignados, 137},
                                                             {ventana.GridDotacion, 151}};
  for (const auto& [grid, ancho] : anchos) grid->horizontalHeader()->resizeSection(1, ancho);
  const std::vector<app::shell::TGridAbierto> grids = ventana.GridsAbiertos();
  QStringList nombres;
  app::lists::TDisenoGrids disenos(config);
  for (const app::shell::TGridAbierto& g : grids) {
    nombres << g.Nombre;
    disenos.CerrarGrid(g);
  }
  EXPECT_EQ(nombres, (QStringList{"GridVehi", "GridConductorVehi", "GridDotacion"}));
  for (const auto& [nombre, grid, ancho] : {std::tuple{"GridConductorVehi", ventana.GridConductoresAsignados, 137},
                                            std::tuple{"GridDotacion", ventana.GridDotacion, 151}}) {
    const std::optional<app::lists::TParamGrid> p = config.LeerConfigGrid(nombre);
    ASSERT_TRUE(p.has_value()) << nombre;
    ASSERT_EQ(p->Columnas.size(), size_t(grid->horizontalHeader()->count())) << nombre;
    const auto columna = std::find_if(p->Columnas.begin(), p->Columnas.end(),
                                      [](const app::lists::TColumnaGrid& c) { return c.Id == 1; });
    ASSERT_NE(columna, p->Columnas.end()) << nombre;
    EXPECT_EQ(columna->Ancho, ancho) << nombre;
  }
  ventana.close();
}

// The grid's titles: bold but the sorting column's.
std::vector<bool> TitulosNegritaVehi(const platform::grid::TDBGrid& grid) {
  std::vector<bool> negrita;
  for (int c = 0; c < grid.model()->columnCount(); ++c)
    negrita.push_back(grid.model()->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
  return negrita;
}

std::vector<bool> NegritaMenosVehi(int normal) {
  std::vector<bool> v(9, true);
  if (normal >= 0) v[static_cast<size_t>(normal)] = false;
  return v;
}

QString PrimeraMatriculaVehi(const platform::grid::TDBGrid& grid) {
  return grid.model()->index(0, 2).data().toString();
}

// A title click orders the vehicles and shows the sorting title regular
// ("Horas" sorts nothing and leaves every title bold); a page made again
// lists in the saved order with that title regular. "Buscar" asks the
// search on "Matriculas"; "Buscar Siguiente" only after it, until the page
// is shown again.
TEST_F(VentanasPaginaTest, ElTituloOrdenaYLaPaginaReabiertaSigueEseOrdenConSuTituloNormal) {
  Vehiculo("2222-BBB", "0", 0, 0, 0, {{"S_MARCA", "AUDI"}});
  Vehiculo("1111-AAA", "0", 0, 0, 0, {{"S_MARCA", "VOLVO"}});
  GuardarFiltroIni(estado().RutaConfigIni(), {});
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  forms::TFuentesPagina fuentes;
  fuentes.Matriculas = &matriculas;
  std::vector<std::pair<int, QString>> busquedas;
  VehiclesPage::TEnlaces enlaces;
  enlaces.Buscar = [&](int modo, const QString& titulo) {
    busquedas.emplace_back(modo, titulo);
    return true;
  };
  {
    forms::TFormMatriculas ventana(ctx(), fuentes, enlaces);
    ventana.resize(1000, 700);
    ventana.show();
    EXPECT_EQ(TitulosNegritaVehi(*ventana.GridVehi), NegritaMenosVehi(-1));
    EXPECT_EQ(PrimeraMatriculaVehi(*ventana.GridVehi), "2222-BBB");
    struct TClick {
      int columna;
      const char* primera;
      int normal;
    };
    for (const TClick& c : {TClick{2, "1111-AAA", 2}, TClick{7, "1111-AAA", -1}, TClick{4, "2222-BBB", 4},
                            TClick{2, "1111-AAA", 2}}) {
      emit ventana.GridVehi->horizontalHeader()->sectionClicked(c.columna);
      EXPECT_EQ(PrimeraMatriculaVehi(*ventana.GridVehi), c.primera) << c.columna;
      EXPECT_EQ(TitulosNegritaVehi(*ventana.GridVehi), NegritaMenosVehi(c.normal)) << c.columna;
    }
    auto* siguiente = ventana.findChild<QPushButton*>("BtnBuscaSiguiente");
    EXPECT_FALSE(siguiente->isEnabled());
    ventana.findChild<QPushButton*>("BtnBuscar")->click();
    EXPECT_TRUE(siguiente->isEnabled());
    siguiente->click();
    EXPECT_EQ(busquedas, (std::vector<std::pair<int, QString>>{{0, "Matriculas"}, {1, "Matriculas"}}));
    ventana.close();
  }
  matriculas.SetIndexName("");
  forms::TFormMatriculas otra(ctx(), fuentes, enlaces);
  otra.resize(1000, 700);
  otra.show();
  EXPECT_EQ(PrimeraMatriculaVehi(*otra.GridVehi), "1111-AAA");
  EXPECT_EQ(TitulosNegritaVehi(*otra.GridVehi), NegritaMenosVehi(2));
  EXPECT_FALSE(otra.findChild<QPushButton*>("BtnBuscaSiguiente")->isEnabled());
  otra.close();
}

}  // namespace
}  // namespace vehicles::testing
