// The saved column layouts of the maintenance windows' plain tables: the
// record editor's line lists and the pending maintenance window, run
// offscreen over temp-folder databases.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <functional>
#include <memory>

#include "app/catalogues/forms/form_filtros_personal.h"
#include "app/catalogues/forms/registro_catalogos.h"
#include "app/catalogues/lista_personal.h"
#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/lists/forms/columnas_lineas.h"
#include "app/maintenance/forms/form_ed_mantenimiento.h"
#include "app/maintenance/forms/form_lineas_mantto.h"
#include "app/maintenance/forms/form_pendiente.h"
#include "app/shell/registro_modulos.h"
#include "tests/app/maintenance/mantto_fixture.h"

namespace mantto::testing {
namespace {

class ColumnasManttoTest : public ManttoTest {
 protected:
  void SetUp() override {
    ManttoTest::SetUp();
    catalogos::forms::RegistrarCatalogos(app::shell::Registro());
    estado().ModuloActual = 15;
    v_ = Vehiculo("1234-ABC", 0, 100000, 0);
  }
  QString Ini() const { return QString::fromStdString(carpeta_) + "/Config.ini"; }

  // A shown window holding one of the grids, and that grid's layout.
  struct TVentana {
    std::unique_ptr<QWidget> ventana;
    app::lists::TColumnasLinea* columnas = nullptr;
    QTableView* Grid() const { return qobject_cast<QTableView*>(columnas->parent()); }
  };
  using TAbrir = std::function<TVentana()>;

  TVentana Editor(int pagina) {
    auto editor = std::make_unique<TFormEdMantenimiento>(ctx(), 1, v_);
    editor->show();
    TFormLineasMantto* lista = editor->Lineas(static_cast<std::size_t>(pagina));
    // Its tab brought to front, as the user does: the list shows.
    if (auto* pestanas = editor->findChild<QTabWidget*>("PcMantto")) pestanas->setCurrentIndex(pagina + 1);
    EXPECT_TRUE(lista->isVisible());
    return {std::move(editor), &lista->Columnas()};
  }
  TVentana Pendiente(bool tareas) {
    auto ventana = std::make_unique<TFormManttoPendiente>(ctx(), Ini());
    ventana->show();
    auto* c = tareas ? &ventana->ColumnasTareas() : &ventana->ColumnasVehiculos();
    return {std::move(ventana), c};
  }
  // The grids with the chooser in their pop-up menu.
  std::vector<std::pair<const char*, TAbrir>> ConSelector() {
    return {
        {"GridHorasManttoVehi", [this] { return Editor(0); }},
        {"GridRepuManttoVehi", [this] { return Editor(1); }},
        {"GridManttoPendiente", [this] { return Pendiente(false); }},
    };
  }
  int v_ = 0;
};

// A column the user moves and one the chooser hides come back the next time
// the window opens; the entry reads as the maintenance windows spell it.
TEST_F(ColumnasManttoTest, EachGridKeepsItsColumnOrderAndItsHiddenColumns) {
  for (const auto& [nombre, abrir] : ConSelector()) {
    SCOPED_TRACE(nombre);
    {
      TVentana v = abrir();
      EXPECT_EQ(v.columnas->Rejilla().Nombre(), nombre);
      QTableView* grid = v.Grid();
      ASSERT_NE(grid, nullptr);
      EXPECT_EQ(grid->objectName(), nombre);
      const int ultima = grid->model()->columnCount() - 1;
      const QString oculta = grid->model()->headerData(ultima, Qt::Horizontal).toString();
      grid->horizontalHeader()->moveSection(1, 0);  // as the user drags it
      ASSERT_TRUE(grid->actions().contains(v.columnas->Accion()));
      EXPECT_EQ(v.columnas->Accion()->text(), "Ocultar/Visualizar Columnas");
      common::TModalesSimulados chooser([&](common::tFormBase& w) {
        auto& c = dynamic_cast<app::gridconfig::TFormConfiguracionGrid&>(w);
        EXPECT_NE(c.Casilla(oculta), nullptr);
        if (c.Casilla(oculta) != nullptr) c.Casilla(oculta)->click();
        c.findChild<QPushButton*>("BtnAceptar")->click();
        return c.result();
      });
      v.columnas->Accion()->trigger();
      EXPECT_EQ(chooser.Mostrados().size(), 1);
      EXPECT_TRUE(grid->isColumnHidden(ultima));
    }
    TVentana otra = abrir();
    QTableView* grid = otra.Grid();
    EXPECT_EQ(grid->horizontalHeader()->logicalIndex(0), 1);
    EXPECT_TRUE(grid->isColumnHidden(grid->model()->columnCount() - 1));
  }
}

// The external-work list has no page in the chooser but keeps a moved
// column; the pending tasks' grid has no chooser entry and keeps its widths
// when the window closes.
TEST_F(ColumnasManttoTest, ExternalWorkAndPendingTasksKeepTheirLayouts) {
  {
    TVentana v = Editor(2);
    EXPECT_EQ(v.Grid()->objectName(), "GridRepExtMttoVehi");
    v.Grid()->horizontalHeader()->moveSection(2, 0);
  }
  EXPECT_EQ(Editor(2).Grid()->horizontalHeader()->logicalIndex(0), 2);

  {
    TVentana v = Pendiente(true);
    EXPECT_EQ(v.Grid()->objectName(), "GridTareasPdtes");
    EXPECT_FALSE(v.Grid()->actions().contains(v.columnas->Accion()));
    v.Grid()->setColumnWidth(0, 173);
    dynamic_cast<TFormManttoPendiente&>(*v.ventana).close();
  }
  EXPECT_EQ(Pendiente(true).Grid()->columnWidth(0), 173);
}

// Without the modify right nothing is saved; the parts list says so.
TEST_F(ColumnasManttoTest, AMoveWithoutTheModifyRightIsNotSaved) {
  estado().Derechos = {true, false, true};
  for (const auto& [pagina, avisa] : {std::pair{0, false}, std::pair{1, true}}) {
    SCOPED_TRACE(pagina);
    {
      TVentana v = Editor(pagina);
      common::TRespuestasSimuladas r;
      v.Grid()->horizontalHeader()->moveSection(2, 0);
      EXPECT_EQ(r.Mostrados().size(), avisa ? 1u : 0u);
    }
    EXPECT_EQ(Editor(pagina).Grid()->horizontalHeader()->logicalIndex(0), 0);
  }
  EXPECT_EQ(Contar("ConfigGrid", "", calc::TBase::Local), 0);
}

// The labour list's "Filtro" opens the personnel filter dialog; once it is
// accepted "Eliminar Filtro" is enabled and takes the filter away again.
TEST_F(ColumnasManttoTest, LabourListFilterButtonsRunThePersonnelFilter) {
  Insertar("Empresas", {{"EMPRESA", "NORTE"}});
  TVentana v = Editor(0);
  QWidget* lista = v.Grid()->parentWidget();
  while (lista != nullptr && qobject_cast<TFormLineasMantto*>(lista) == nullptr) lista = lista->parentWidget();
  ASSERT_NE(lista, nullptr);
  auto* filtro = lista->findChild<QToolButton*>("BtnFiltro");
  auto* quitar = lista->findChild<QToolButton*>("BtnEliminafiltro");
  ASSERT_NE(filtro, nullptr);
  ASSERT_NE(quitar, nullptr);
  EXPECT_EQ(filtro->text(), "Filtro");
  EXPECT_EQ(quitar->text(), "Eliminar Filtro");
  EXPECT_TRUE(filtro->isEnabled());
  EXPECT_FALSE(quitar->isEnabled());
  common::TModalesSimulados modales([](common::tFormBase& w) {
    auto& f = dynamic_cast<catalogos::forms::TFormFiltroConductores&>(w);
    f.CbEmpresa()->setCurrentIndex(f.CbEmpresa()->findText("NORTE"));
    emit f.CbEmpresa()->activated(f.CbEmpresa()->currentIndex());
    f.BtnAceptar()->click();
    return f.result();
  });
  filtro->click();
  EXPECT_EQ(modales.Mostrados(), QStringList{"TFormFiltroConductores"});
  EXPECT_GT(catalogos::LeerCriteriosPersonal(estado().RutaConfigIni()).Empresa, 0);
  EXPECT_TRUE(quitar->isEnabled());
  quitar->click();
  EXPECT_EQ(catalogos::LeerCriteriosPersonal(estado().RutaConfigIni()).Empresa, 0);
  EXPECT_FALSE(quitar->isEnabled());
}

}  // namespace
}  // namespace mantto::testing
