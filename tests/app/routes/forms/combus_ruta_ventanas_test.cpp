// The route fuel windows offscreen: the sheet editor's fuel tabs (one per
// fuel of the vehicle) and the route fuel editor (proposals, refueller,
// discount, edit, vouchers); the line dialogs' catalogue buttons; the
// routes page's pop-up menu, column chooser and fuel tabs.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "app/routes/forms/catalogos_lineas_ruta.h"
#include "app/routes/forms/form_ed_ruta.h"
#include "app/routes/forms/form_lineas_ruta.h"
#include "app/routes/forms/form_rutas.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/buscar_texto.h"
#include "common/controles_fecha.h"
#include "common/form_base.h"
#include "common/mensajes.h"
#include "tests/app/routes/rutas_fixture.h"

namespace routes::testing {
namespace {

// What the catalogue buttons open in these tests (the program opens the
// catalogue lists).
std::function<int(catalogos::TCatalogo)>& CatalogoPruebaCombusRuta() {
  static std::function<int(catalogos::TCatalogo)> abrir;
  return abrir;
}

class VentanasCombusRutaTest : public RutasTest {
 protected:
  void SetUp() override {
    RutasTest::SetUp();
    estado().Derechos.fCrear = estado().Derechos.fModificar = estado().Derechos.fEliminar = true;
    if (app::shell::Registro().BuscarVentana<warehouse::TCatalogoDesdeEditorFirma>(warehouse::kCatalogoDesdeEditor) ==
        nullptr) {
      app::shell::Registro().Ventana<warehouse::TCatalogoDesdeEditorFirma>(
          warehouse::kCatalogoDesdeEditor, [](const calc::CalcContext&, catalogos::TCatalogo catalogo, QWidget*) {
            return CatalogoPruebaCombusRuta() ? CatalogoPruebaCombusRuta()(catalogo) : 0;
          });
    }
  }
  void TearDown() override {
    CatalogoPruebaCombusRuta() = {};
    FijarAbrirPersonalRuta({});
    RutasTest::TearDown();
  }
  static void ElegirCombusVentana(QComboBox* combo, int codigo) {
    ASSERT_NE(combo, nullptr);
    const int i = combo->findData(codigo);
    ASSERT_GE(i, 0) << combo->objectName().toStdString();
    combo->setCurrentIndex(i);
  }
  // A saved sheet of the vehicle, edited in the sheet editor.
  int HojaCombusVentana(int vehiculo) {
    auto hoja = NuevaHoja(vehiculo, 245000, 245400);
    EXPECT_TRUE(hoja->Aceptar().hecho);
    return hoja->Codigo();
  }
};

// The editor's fuel tabs follow the vehicle's fuels; a new line of the tab
// in front takes the proposals (readings, own tank, price), the refueller
// and the discount; an edit is enabled by a change only; the other fuel's
// tab adds an outside-pump line; the refueller is proposed again.
TEST_F(VentanasCombusRutaTest, EditorDeCombustiblePorPestanas) {
  const int a = Deposito("A", 1000, 1.25, 0.0);
  const int v = Vehiculo("5678-CDF", 245000, {{1, true, a}, {2, false}});
  const int repsol = Surtidor("REPSOL");
  const int cinco = Insertar("Descuentos", {{"DESCUENTO", 5.0}});
  const int ruta = HojaCombusVentana(v);
  TFormEdRuta ed(ctx(), TModoEdicion::Editar, v, ruta);
  TPestanasCombusRuta* tabs = ed.PcCombusRuta();
  EXPECT_TRUE(tabs->isTabVisible(0));
  EXPECT_TRUE(tabs->isTabVisible(1));
  EXPECT_FALSE(tabs->isTabVisible(2));
  EXPECT_EQ(tabs->tabText(0), "GASOLEO");
  EXPECT_EQ(tabs->Slot(), 1);
  // Each fuel grid's pop-up menu: the tab's buttons, the column chooser last.
  const QList<QAction*> menu = tabs->Grid(1)->actions();
  ASSERT_FALSE(menu.isEmpty());
  EXPECT_EQ(menu.front()->text(), "Añadir Combustible");
  EXPECT_EQ(menu.back()->objectName(), "AccionOcultarColumnas");
  auto* editar = ed.findChild<QPushButton*>("Editar Combustible");
  ASSERT_NE(editar, nullptr);
  EXPECT_FALSE(editar->isEnabled());

  QStringList vistos;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* c = dynamic_cast<TFormEdCombusRuta*>(&f);
    if (!c) return static_cast<int>(QDialog::Rejected);
    vistos << c->windowTitle();
    auto* cantidad = c->findChild<QLineEdit*>("EditCantidad");
    if (c->windowTitle() == "Añadir Combustible" && vistos.size() == 1) {
      EXPECT_EQ(c->findChild<QTabWidget*>("PcEdCombusRuta")->tabText(0), "GASOLEO");
      EXPECT_EQ(c->findChild<QComboBox*>("CbDeposito")->currentData().toInt(), a);
      EXPECT_TRUE(c->findChild<QRadioButton*>()->isChecked());  // "SI"
      EXPECT_EQ(c->findChild<QLineEdit*>("EditKmAnterior")->text(), "245.400");  // the vehicle after the sheet
      EXPECT_EQ(c->findChild<QLineEdit*>("EditKmActual")->text(), "245.400");
      EXPECT_EQ(c->findChild<QLabel*>("DbTextStock")->text(), "1.000,00");
      EXPECT_FALSE(c->BtnAceptar()->isEnabled()) << "no quantity yet";
      cantidad->setText("40,00");
      EXPECT_TRUE(c->BtnAceptar()->isEnabled());
      ElegirCombusVentana(c->findChild<QComboBox*>("CbRepostadoPor"), conductor_);
      ElegirCombusVentana(c->findChild<QComboBox*>("CbDescuento"), cinco);
      EXPECT_EQ(c->findChild<QLineEdit*>("EditImporte")->text(), "50,00");
      EXPECT_EQ(c->findChild<QLineEdit*>("EditTotal")->text(), "47,50");
    } else if (c->windowTitle() == "Eliminar Combustible") {
      EXPECT_FALSE(c->findChild<QWidget*>("PnlDatos")->isEnabled());
      EXPECT_TRUE(c->BtnAceptar()->isEnabled());
      EXPECT_EQ(c->findChild<QComboBox*>("CbSurtidor")->currentData().toInt(), repsol);
    } else if (c->windowTitle() == "Editar Combustible") {
      EXPECT_FALSE(c->BtnAceptar()->isEnabled()) << "nothing changed";
      EXPECT_EQ(cantidad->text(), "40,00");
      cantidad->setText("50,00");
      EXPECT_TRUE(c->BtnAceptar()->isEnabled());
      cantidad->setText("40,00");
      EXPECT_FALSE(c->BtnAceptar()->isEnabled()) << "back as it was";
      cantidad->setText("50,00");
    } else {
      // The second fuel: an outside pump, the only one on file; the
      // refueller of the last line proposed.
      EXPECT_TRUE(c->findChildren<QRadioButton*>().at(1)->isChecked());  // "NO"
      EXPECT_EQ(c->findChild<QComboBox*>("CbSurtidor")->currentData().toInt(), repsol);
      EXPECT_EQ(c->findChild<QComboBox*>("CbRepostadoPor")->currentData().toInt(), conductor_);
      cantidad->setText("10,00");
      c->findChild<QLineEdit*>("EditPrecio")->setText("1,50");
    }
    c->Aceptar();
    return c->result();
  });
  ed.AnadirCombus();
  ASSERT_EQ(ed.GridCombus()->rowCount(), 1);
  EXPECT_TRUE(editar->isEnabled());
  const int linea = std::stoi(Textos("CombusRuta", "CODIGO").front());
  EXPECT_EQ(Num("CombusRuta", linea, "REPOSTADO_POR1"), conductor_);
  EXPECT_DOUBLE_EQ(Num("CombusRuta", linea, "TOTAL_1"), 47.5);
  ed.EditarCombus();
  EXPECT_DOUBLE_EQ(Num("CombusRuta", linea, "CANTIDAD1"), 50);
  EXPECT_EQ(ed.findChild<QLabel*>("TotConsuKm")->text(), "50,00");  // the fuel in front's totals
  tabs->setCurrentIndex(1);
  EXPECT_EQ(ed.GridCombus()->rowCount(), 0);
  ed.AnadirCombus();
  EXPECT_EQ(ed.GridCombus()->rowCount(), 1);
  EXPECT_EQ(ed.PcCombusRuta()->Grid(1)->rowCount(), 1);
  EXPECT_EQ(ed.findChild<QLabel*>("TotConsuKm")->text(), "10,00");
  EXPECT_EQ(Contar("CombusRuta", " Where Orden_Combus2 = 2"), 1);
  // Deleting it: the line shown, the question, then gone.
  {
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({1});  // No: nothing deleted
    ed.EliminarCombus();
    EXPECT_EQ(Contar("CombusRuta", " Where Orden_Combus2 = 2"), 1);
    respuestas.EnCola({0});  // Sí
    ed.EliminarCombus();
    EXPECT_EQ(ed.GridCombus()->rowCount(), 0);
  }
  EXPECT_EQ(vistos, (QStringList{"Añadir Combustible", "Editar Combustible", "Añadir Combustible",
                                 "Eliminar Combustible", "Eliminar Combustible"}));
  ed.Aceptar();
  EXPECT_DOUBLE_EQ(Num("DepoCombus", a, "CANTIDAD"), 950);
}

// In vouchers mode the payment method gives way to the voucher number
// (capitals) and the stock is shown in money.
TEST_F(VentanasCombusRutaTest, ValeEnModoVales) {
  estado().Config.Vales_Combus = true;
  const int a = Deposito("A", 1000, 1.25, 0.0);
  const int v = Vehiculo("5678-CDF", 245000, {{1, true, a}});
  TFormEdRuta ed(ctx(), TModoEdicion::Editar, v, HojaCombusVentana(v));
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto& c = dynamic_cast<TFormEdCombusRuta&>(f);
    EXPECT_EQ(c.findChild<QComboBox*>("CbFormaPago"), nullptr);
    EXPECT_NE(c.findChild<QLabel*>("DbTextStockVales"), nullptr);
    auto* vale = c.findChild<QLineEdit*>("EditFormaPago");
    EXPECT_NE(vale, nullptr);
    if (!vale) return static_cast<int>(QDialog::Rejected);
    vale->setText("v-17");
    emit vale->textEdited(vale->text());
    EXPECT_EQ(vale->text(), "V-17");
    c.findChild<QLineEdit*>("EditCantidad")->setText("20,00");
    c.Aceptar();
    return c.result();
  });
  ed.AnadirCombus();
  EXPECT_EQ(Textos("CombusRuta", "S_FORMA_PAGO1"), std::vector<std::string>{"V-17"});
}

// The line dialogs' "..." buttons open their catalogue; the combo is read
// again and shows the row chosen there. The driver button opens the
// personnel window.
TEST_F(VentanasCombusRutaTest, BotonesDeCatalogoDeLasLineas) {
  const int a = Deposito("A", 1000, 1.25, 0.0);
  const int v = Vehiculo("5678-CDF", 245000, {{1, true, a}});
  std::vector<catalogos::TCatalogo> abiertos;
  CatalogoPruebaCombusRuta() = [&](catalogos::TCatalogo c) {
    abiertos.push_back(c);
    switch (c) {
      case catalogos::TCatalogo::ClientesRuta:
        return Insertar("Clientes", {{"CLIENTE", "TRANSPORTES SOL"}});
      case catalogos::TCatalogo::Impuestos:
        return Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
      case catalogos::TCatalogo::TipoGastoRuta:
        return Insertar("TipoGastoRuta", {{"GASTO", "DIETAS"}});
      default:
        return 0;
    }
  };
  int personal = 0;
  FijarAbrirPersonalRuta([&](QWidget*) { personal = Conductor("LUIS GARCIA"); });
  TFormEdRuta ed(ctx(), TModoEdicion::Editar, v, HojaCombusVentana(v));
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    const auto pulsar = [&f](const char* boton) {
      auto* b = f.findChild<QToolButton*>(boton);
      EXPECT_NE(b, nullptr) << boton;
      if (b) b->click();
    };
    if (auto* iti = dynamic_cast<TFormEdItinerariosRuta*>(&f)) {
      pulsar("BtnClientes");
      EXPECT_EQ(iti->findChild<QComboBox*>("CbCliente")->currentText(), "TRANSPORTES SOL");
      pulsar("BtnImpuestos");
      EXPECT_EQ(iti->findChild<QComboBox*>("CbImpuesto")->currentText(), "21,00");
      pulsar("BtnItinerarios");  // nothing chosen: the combo keeps its choice
      EXPECT_EQ(iti->findChild<QComboBox*>("CbItinerario")->currentIndex(), 0);
      iti->findChild<QLineEdit*>("EditPrecio")->setText("100,00");
      iti->Aceptar();
      return iti->result();
    }
    if (auto* g = dynamic_cast<TFormEdGastosRuta*>(&f)) {
      pulsar("BtnTipoGasto");
      EXPECT_EQ(g->findChild<QComboBox*>("CbTipoGasto")->currentText(), "DIETAS");
      return static_cast<int>(QDialog::Rejected);
    }
    if (auto* c = dynamic_cast<TFormEdCombusRuta*>(&f)) {
      auto* repostado = c->findChild<QComboBox*>("CbRepostadoPor");
      const int antes = repostado->count();
      pulsar("BtnConductores");
      EXPECT_EQ(repostado->count(), antes + 1);
      EXPECT_GT(personal, 0);
      pulsar("BtnBdAuxFormaPago");
      pulsar("BtnDepositos");
      return static_cast<int>(QDialog::Rejected);
    }
    return static_cast<int>(QDialog::Rejected);
  });
  ed.AnadirItinerario();
  ed.AnadirGasto();
  ed.AnadirCombus();
  using C = catalogos::TCatalogo;
  EXPECT_EQ(abiertos, (std::vector<C>{C::ClientesRuta, C::Impuestos, C::ItinerariosRuta, C::TipoGastoRuta,
                                      C::FormasPagoCombus, C::SurtidoresCombus}));
  EXPECT_EQ(Textos("ItinerariosRuta", "S_CLIENTE"), std::vector<std::string>{"TRANSPORTES SOL"});
}

// An itinerary line edited: Aceptar waits for a change (and is disabled
// again when the value goes back), the distance and the tax are worked
// out, an end below the start warns, the notes are saved.
TEST_F(VentanasCombusRutaTest, DialogoDeItinerarioEditado) {
  const int v = Vehiculo("5678-CDF", 245000, {});
  const int cliente = Insertar("Clientes", {{"CLIENTE", "ACME"}});
  const int iva = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
  auto hoja = NuevaHoja(v, 245000, 245400);
  TLineaItinerario l = Itinerario(100, cliente);
  l.km_inicio = 245000;
  l.km_fin = 245100;
  l.tipo_impuesto = iva;
  l.notas = "CARGA A LAS 8";
  const int linea = hoja->AnadirItinerario(l);
  ASSERT_TRUE(hoja->Aceptar().hecho);
  TFormEdRuta ed(ctx(), TModoEdicion::Editar, v, hoja->Codigo());
  auto* notas_lista = ed.findChild<QPlainTextEdit*>("DbmNotasItinerario");
  ASSERT_NE(notas_lista, nullptr);
  EXPECT_EQ(notas_lista->toPlainText(), "CARGA A LAS 8");
  common::TRespuestasSimuladas respuestas;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto& iti = dynamic_cast<TFormEdItinerariosRuta&>(f);
    EXPECT_EQ(iti.windowTitle(), "Editar Datos de Itinerario");
    EXPECT_EQ(iti.findChild<QLabel*>("DbtRecorrido")->text(), "100");
    EXPECT_EQ(iti.findChild<QLineEdit*>("EditImpuestos")->text(), "21,00");
    EXPECT_EQ(iti.findChild<QLineEdit*>("EditTotal")->text(), "121,00");
    EXPECT_FALSE(iti.BtnAceptar()->isEnabled());
    auto* notas = iti.findChild<QPlainTextEdit*>("DbmNotas");
    EXPECT_EQ(notas->toPlainText(), "CARGA A LAS 8");
    notas->setPlainText("CARGA A LAS 9");
    EXPECT_TRUE(iti.BtnAceptar()->isEnabled());
    notas->setPlainText("CARGA A LAS 8");
    EXPECT_FALSE(iti.BtnAceptar()->isEnabled());
    auto* km_fin = iti.findChild<QLineEdit*>("EditKmFin");
    km_fin->setText("244.900");
    emit km_fin->editingFinished();
    km_fin->setText("245.200");
    notas->setPlainText("CARGA A LAS 9");
    iti.Aceptar();
    return iti.result();
  });
  ed.EditarItinerario();
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QString::fromUtf8(kKmFinMenores));
  EXPECT_EQ(Textos("ItinerariosRuta", "NOTAS"), std::vector<std::string>{"CARGA A LAS 9"});
  EXPECT_EQ(notas_lista->toPlainText(), "CARGA A LAS 9");
  EXPECT_EQ(Num("ItinerariosRuta", linea, "KM_FIN"), 245200);
}

// The sheets' pop-up menu runs the page's buttons and follows their state;
// its last entry is the column chooser. The fuel tabs show the vehicle's
// fuels and the fuel tab in front is kept.
TEST_F(VentanasCombusRutaTest, MenuDeLaPaginaYPestanasDeCombustible) {
  const int a = Deposito("A", 1000, 1.25, 0.0);
  const int v = Vehiculo("5678-CDF", 245000, {{1, true, a}, {2, false}});
  const QString ini = QString::fromStdString(carpeta_ + "/Config.ini");
  TFormRutas pagina(ctx(), ini, [v] { return v; });
  pagina.Refrescar();
  const QList<QAction*> menu = pagina.GridRutas()->actions();
  QStringList textos;
  for (QAction* m : menu) {
    if (!m->isSeparator()) textos << m->text();
  }
  EXPECT_EQ(textos, (QStringList{"Añadir", "Editar", "Eliminar", "Imprimir", "Filtrar", "Eliminar Filtro", "Buscar",
                                 "Repetir Busqueda", "Pasar Rutas al Histórico", "Ver Histórico",
                                 "Ocultar/Visualizar Columnas"}));
  auto* editar = pagina.GridRutas()->findChild<QAction*>("PmBtnEditar");
  ASSERT_NE(editar, nullptr);
  EXPECT_FALSE(editar->isEnabled()) << "no sheet to edit";
  ASSERT_NE(pagina.GridRutas()->findChild<QAction*>("AccionOcultarColumnas"), nullptr);

  auto hoja = NuevaHoja(v, 245000, 245400);
  hoja->Datos().expediente = "E-0001";
  hoja->Datos().operarios = "PEPE Y LUIS";
  TLineaItinerario con_notas = Itinerario(100);
  con_notas.notas = "DESCARGA EN MUELLE 3";
  hoja->AnadirItinerario(con_notas);
  ASSERT_TRUE(hoja->AnadirCombus(Combus(a, 40, 1.25)).isEmpty());
  ASSERT_TRUE(hoja->AnadirCombus(Combus(0, 10, 1.5, 0, 2)).isEmpty());
  ASSERT_TRUE(hoja->Aceptar().hecho);
  pagina.Refrescar();
  EXPECT_TRUE(editar->isEnabled());
  // A second sheet; the search finds the first by its file number and
  // the repeat is enabled once it ran.
  auto otra_hoja = NuevaHoja(v, 245400, 245500, QDate(2026, 3, 11));
  otra_hoja->Datos().expediente = "E-0002";
  ASSERT_TRUE(otra_hoja->Aceptar().hecho);
  pagina.Refrescar();
  ASSERT_EQ(pagina.GridRutas()->rowCount(), 2);
  pagina.GridRutas()->setCurrentCell(1, 0);
  auto* repetir = pagina.findChild<QPushButton*>("BtnRepiteBuscar");
  EXPECT_FALSE(repetir->isEnabled());
  {
    common::TModalesSimulados modales([](common::tFormBase& f) {
      dynamic_cast<common::TFormBuscarTexto&>(f).EditTexto()->setText("E-0001");
      return static_cast<int>(QDialog::Accepted);
    });
    pagina.Buscar(false);
  }
  EXPECT_EQ(pagina.GridRutas()->currentRow(), 0);
  EXPECT_TRUE(repetir->isEnabled());
  // The found sheet's line notes, operators and amounts in the lower tabs.
  EXPECT_EQ(pagina.findChild<QPlainTextEdit*>("DbmNotasItinerario")->toPlainText(), "DESCARGA EN MUELLE 3");
  EXPECT_EQ(pagina.findChild<QPlainTextEdit*>("DbmConductores")->toPlainText(), "PEPE Y LUIS");
  EXPECT_EQ(pagina.findChild<QLabel*>("DbtGastos")->text(),
            common::FormatearNumero(Num("HojasRuta", hoja->Codigo(), "GASTOS"), 2));
  EXPECT_EQ(pagina.findChild<QLabel*>("DbtTotal")->text(),
            common::FormatearNumero(Num("HojasRuta", hoja->Codigo(), "TOTAL"), 2));
  TPestanasCombusRuta* tabs = pagina.PcCombusRuta();
  EXPECT_FALSE(tabs->isTabVisible(2));
  EXPECT_EQ(tabs->Grid(1)->rowCount(), 1);
  EXPECT_EQ(tabs->Grid(2)->rowCount(), 1);
  EXPECT_EQ(tabs->Grid(2)->item(0, 13)->text(), "REPSOL");
  tabs->setCurrentIndex(1);
  TFormRutas otra(ctx(), ini, [v] { return v; });
  otra.Refrescar();
  EXPECT_EQ(otra.PcCombusRuta()->Slot(), 2) << "the fuel tab in front is kept";
}

}  // namespace
}  // namespace routes::testing
