// The fuel windows offscreen: the stock screen's total, red low tanks and
// its editor; the delivery editor's controls feeding its controller.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "app/fuel/entrada_combus.h"
#include "app/fuel/forms/form_ed_entra_combus.h"
#include "app/fuel/forms/form_ed_stock_combus.h"
#include "app/fuel/forms/form_entra_combus.h"
#include "app/fuel/forms/form_sale_combus.h"
#include "app/fuel/forms/form_stock_combus.h"
#include "common/form_base.h"
#include "common/mensajes.h"
#include "tests/app/fuel/combus_fixture.h"

namespace fuel::testing {
namespace {

using VentanasCombusTest = CombusTest;

// Picks the entry by its item data, the record's code, so the tests don't depend on the order or
// wording of the list. It is a void function because ASSERT_* can only leave one of those, which
// also lets lambdas that return an int call it. A failed ASSERT leaves this helper alone: the
// calling test is marked failed but runs on.
void Elegir(QWidget& w, const char* nombre, int codigo) {
  auto* combo = w.findChild<QComboBox*>(nombre);
  ASSERT_NE(combo, nullptr) << nombre;
  const int i = combo->findData(codigo);
  ASSERT_GE(i, 0) << nombre << " " << codigo;
  combo->setCurrentIndex(i);
}

TEST_F(VentanasCombusTest, PantallaDeStockYSuEditor) {
  common::TRespuestasSimuladas respuestas;
  // The two tanks sit on either side of this limit: 500 is equal to it and must show red, 500.001
  // is just above and must not.
  estado().Config.Dep_Combus = 500;
  const int n = Deposito("NORTE", 500, 1.0);
  Deposito("SUR", 500.001, 1.0);
  TFormStockCombus w(ctx(), "Depósitos de Combustible (Cantidad)");
  w.Refrescar();
  EXPECT_EQ(w.windowTitle(), "Depósitos de Combustible (Cantidad)");
  ASSERT_EQ(w.Grid()->rowCount(), 2);
  EXPECT_EQ(w.Grid()->item(0, 1)->foreground().color(), QColor(Qt::red));
  EXPECT_NE(w.Grid()->item(1, 1)->foreground().color(), QColor(Qt::red));
  EXPECT_EQ(w.LblTotal()->text(), "Total: 1.000,001");

  // "Editar" on the first tank: 1.000 l at 1,2 through the editor's edits.
  w.Grid()->setCurrentCell(0, 0);
  // Has to exist before Editar() opens the dialog, as the lambda plays the user inside that call
  // and its return value stands for the dialog's result.
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    // Casting to a reference throws std::bad_cast if some other form is opened, so the wrong
    // dialog can't pass unnoticed.
    auto& ed = dynamic_cast<TFormEdStockCombus&>(f);
    EXPECT_FALSE(ed.BtnAceptar()->isEnabled())
        << ed.EditCantidad()->text().toStdString() << " " << ed.EditPrecio()->text().toStdString();
    ed.EditCantidad()->setText("1000");
    ed.EditPrecio()->setText("1,2");
    EXPECT_TRUE(ed.BtnAceptar()->isEnabled());
    ed.Aceptar();
    return static_cast<int>(QDialog::Accepted);
  });
  w.Editar();
  EXPECT_EQ(modales.Mostrados(), QStringList{"TFormEdStockCombus"});
  EXPECT_DOUBLE_EQ(Num("DepoCombus", n, "IMPORTE"), 1200);
  // The total adds amounts, not litres: 1000 x 1.2 = 1200 for the edited tank plus 500.001 x 1.0
  // for the other gives 1700.001, while the litres would add up to 1500.001. The first total can't
  // tell the two apart because both prices were 1.0.
  EXPECT_EQ(w.LblTotal()->text(), "Total: 1.700,001");
}

TEST_F(VentanasCombusTest, EditorDeEntradaPorSusControles) {
  common::TRespuestasSimuladas respuestas;
  const int t = Deposito("T");
  // A 20 % tax: 1000 l at 1 make 1000, and 1200 with the tax. The tank's price is expected with
  // the tax spread over the litres, 1200 / 1000 = 1.2.
  const int iva = Insertar("Impuestos", {{"IMPUESTOS", 20.0}});
  TEdicionEntradaCombus edicion(ctx(), TModoEdicion::Anadir);
  TFormEdEntraCombus w(edicion);
  w.Refrescar();
  EXPECT_EQ(w.windowTitle(), "Añadir Entrada de Combustible");
  EXPECT_FALSE(w.BtnAceptar()->isEnabled());
  Elegir(w, "CbDeposito", t);
  Elegir(w, "CbTipoCombus", gasoleo_);
  Elegir(w, "CbImpuesto", iva);
  w.EditCantidad()->setText("1000");
  w.EditPrecio()->setText("1");
  EXPECT_TRUE(w.BtnAceptar()->isEnabled());
  EXPECT_EQ(w.LblTotal()->text(), "1.200,00");
  w.Aceptar();
  EXPECT_EQ(Contar("EntraCombus"), 1);
  EXPECT_DOUBLE_EQ(Num("DepoCombus", t, "CANTIDAD"), 1000);
  EXPECT_NEAR(Num("DepoCombus", t, "PRECIO"), 1.2, 1e-9);
}

TEST_F(VentanasCombusTest, PaginaDeEntradasMuestraSusTotales) {
  common::TRespuestasSimuladas respuestas;
  const int t = Deposito("T");
  // Reads the three buttons in a fixed order, add, edit, delete, which the expected vectors below
  // follow.
  const auto habilitados = [](QWidget& w) {
    std::vector<bool> r;
    for (const char* nombre : {"Añadir", "Editar", "Eliminar"})
      r.push_back(w.findChild<QPushButton*>(QString::fromUtf8(nombre))->isEnabled());
    return r;
  };
  {  // An empty list offers no row to edit or delete.
    TFormEntraCombus vacia(ctx());
    vacia.Refrescar();
    EXPECT_EQ(habilitados(vacia), (std::vector<bool>{true, false, false}));
  }
  Insertar("EntraCombus", {{"COD_DEPOSITO", t},
                           {"DEPOSITO", "T"},
                           {"CANTIDAD", 1000.0},
                           {"TOTAL", 1200.0},
                           {"F_CANTIDAD", true},
                           {"FECHA", Dia(2026, 3, 1)}});
  // A delivery by money instead of by quantity. Its 50.0 must stay out of the totals as well as
  // out of the grid, so the amount below remains 1200.
  Insertar("EntraCombus",
           {{"COD_DEPOSITO", t}, {"DEPOSITO", "T"}, {"IMPORTE_MONEDA", 50.0}, {"F_MONEDA", true}});
  TFormEntraCombus w(ctx());
  w.Refrescar();
  EXPECT_EQ(w.Grid()->rowCount(), 1);  // the other mode's row is out of sight
  EXPECT_EQ(w.LblTotCantidad()->text(), "Total Cantidad: 1.000,00");
  // The two trailing spaces belong to the label's text, and the comparison is exact.
  EXPECT_EQ(w.LblTotal()->text(), "Total Importe: 1.200,00  ");
  EXPECT_EQ(habilitados(w), (std::vector<bool>{true, true, true}));
}

TEST_F(VentanasCombusTest, PaginaDeSalidasFiltraYEliminaTodas) {
  common::TRespuestasSimuladas respuestas;
  const int a = Deposito("A");
  const int b = Deposito("B");
  // Amounts of 40 x 1.25 = 50 and 30 x 1.30 = 39, hence the 89,00 for both tanks and 50,00 once
  // only A is listed.
  Salida(a, "A", 40, 1.25);
  Salida(b, "B", 30, 1.30);
  TFormSaleCombus w(ctx());
  w.Refrescar();
  EXPECT_EQ(w.Grid()->rowCount(), 2);
  EXPECT_EQ(w.LblTotCantidad()->text(), "Total Cantidad: 70,00");
  EXPECT_EQ(w.LblTotal()->text(), "Total Importe: 89,00");
  {  // The filter dialog cancelled after a change: nothing deleted, criteria kept.
    // Each simulated dialog lives in its own block, so this one is destroyed before the next is
    // set up.
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltraSaleCombus&>(f);
      Elegir(d, "CbDeposito", a);
      return static_cast<int>(QDialog::Rejected);
    });
    w.EliminarTodos();
    EXPECT_EQ(modales.Mostrados(), QStringList{"TFormFiltraSaleCombus"});
  }
  EXPECT_EQ(Contar("SaleCombus"), 2);
  // Still 0, no tank chosen: the choice of A made in the rejected dialog must not reach the
  // window's criteria.
  EXPECT_EQ(w.Criterios().deposito, 0);
  {  // Filtered on A.
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltraSaleCombus&>(f);
      Elegir(d, "CbDeposito", a);
      // Accepting takes both steps, the form's own Aceptar() and the Accepted result; the
      // cancelled run above does neither.
      d.Aceptar();
      return static_cast<int>(QDialog::Accepted);
    });
    w.Filtrar();
  }
  EXPECT_EQ(w.Grid()->rowCount(), 1);
  EXPECT_EQ(w.LblTotCantidad()->text(), "Total Cantidad: 40,00");
  EXPECT_EQ(w.LblTotal()->text(), "Total Importe: 50,00");
  // Read back from the configuration file rather than from the window, which shows that accepting
  // the filter also stored it.
  EXPECT_EQ(LeerCriteriosSalida(estado().RutaConfigIni()).deposito, a);
  // Answer 0 confirms the deletion, and it must be queued before the call that asks.
  respuestas.EnCola({0});
  w.EliminarRegistro();
  EXPECT_EQ(Contar("SaleCombus"), 1);
  // B's issue is still in the table, but the filter on A now lists no rows, and the labels are
  // then blank instead of showing a zero total.
  EXPECT_TRUE(w.LblTotCantidad()->text().isEmpty());
  EXPECT_TRUE(w.LblTotal()->text().isEmpty());
}

}  // namespace
}  // namespace fuel::testing
