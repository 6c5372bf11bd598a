/*
 * Lists the fuel deliveries in a grid with their totals, and holds the dialog that edits the
 * list's criteria. The criteria are the shared state: FormShow loads them from the ini file,
 * Filtrar and EliminarFiltro replace and save them, and Llenar and Imprimir apply them. Llenar
 * rebuilds grid, totals, count and button states together, so each action that may change the data
 * or the criteria ends by calling it. Editor opens the delivery window after checking the user's
 * rights and the current row.
 */
#include "app/fuel/forms/form_entra_combus.h"

#include <map>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/fuel/entrada_combus.h"
#include "app/fuel/forms/form_ed_entra_combus.h"
#include "app/fuel/forms/form_histo_tanques.h"
#include "app/fuel/forms/informe_entradas_combus.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/rejillas_historico.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/vista_previa.h"

namespace fuel {

TFormFiltraEntraCombus::TFormFiltraEntraCombus(const calc::CalcContext& ctx, TCriteriosEntradaCombus& criterios,
                                               QWidget* owner)
    : common::tFormBase(owner), criterios_(criterios) {
  setObjectName("TFormFiltraEntraCombus");
  setWindowTitle("Opciones de Filtro");
  auto* raiz = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // Adds a control with its clear button. The index n ties the button to the connections below and
  // to Habilitar, so the numbers must agree in all three; the object name is one higher, so n = 0
  // gives BtnLimpiar1.
  const auto fila = [&](const QString& titulo, QWidget* control, int n) {
    auto* linea = new QHBoxLayout;
    linea->addWidget(control, 1);
    limpiar_[n] = new QPushButton("Limpiar", this);
    limpiar_[n]->setObjectName(QString("BtnLimpiar%1").arg(n + 1));
    linea->addWidget(limpiar_[n]);
    form->addRow(titulo, linea);
  };
  deposito_ = new QComboBox(this);
  deposito_->setObjectName("CbDeposito");
  app::lists::LlenarComboCatalogo(*deposito_, ctx, "DepoCombus", "DEPOSITO");
  app::lists::ElegirEnCombo(*deposito_, criterios.deposito);
  fila("Depósito", deposito_, 0);
  proveedor_ = new QComboBox(this);
  proveedor_->setObjectName("CbProveedor");
  proveedor_->setMaxVisibleItems(20);
  app::lists::LlenarComboCatalogo(*proveedor_, ctx, "Proveedores", "PROVEEDOR");
  app::lists::ElegirEnCombo(*proveedor_, criterios.proveedor);
  fila("Proveedor", proveedor_, 1);
  desde_ = new QLineEdit(this);
  desde_->setObjectName("MeDel");
  common::PrepararEditFecha(desde_, true);
  common::PonerFechaEnEdit(desde_, criterios.desde);
  fila("Desde", desde_, 2);
  hasta_ = new QLineEdit(this);
  hasta_->setObjectName("MeAl");
  common::PrepararEditFecha(hasta_, true);
  common::PonerFechaEnEdit(hasta_, criterios.hasta);
  fila("Hasta", hasta_, 3);
  raiz->addLayout(form);
  // The clear buttons only reset their control; the change signal that follows runs Habilitar,
  // which turns the button off.
  connect(limpiar_[0], &QPushButton::clicked, this, [this] { app::lists::ElegirEnCombo(*deposito_, 0); });
  connect(limpiar_[1], &QPushButton::clicked, this, [this] { app::lists::ElegirEnCombo(*proveedor_, 0); });
  connect(limpiar_[2], &QPushButton::clicked, this, [this] { common::PonerFechaEnEdit(desde_, {}); });
  connect(limpiar_[3], &QPushButton::clicked, this, [this] { common::PonerFechaEnEdit(hasta_, {}); });
  connect(deposito_, &QComboBox::currentIndexChanged, this, [this] { Habilitar(); });
  connect(proveedor_, &QComboBox::currentIndexChanged, this, [this] { Habilitar(); });
  connect(desde_, &QLineEdit::textChanged, this, [this] { Habilitar(); });
  connect(hasta_, &QLineEdit::textChanged, this, [this] { Habilitar(); });
  // The controls were filled before their signals were connected, so the starting state of the
  // clear buttons has to be set here.
  Habilitar();
  kit::PieAceptar(*this, *raiz, [this] { Aceptar(); });
}

// Each clear button is on while its criterion is set.
void TFormFiltraEntraCombus::Habilitar() {
  limpiar_[0]->setEnabled(deposito_->currentData().toInt() > 0);
  limpiar_[1]->setEnabled(proveedor_->currentData().toInt() > 0);
  // A date counts as set only when the box gives a valid date.
  limpiar_[2]->setEnabled(common::FechaDeEdit(desde_).isValid());
  limpiar_[3]->setEnabled(common::FechaDeEdit(hasta_).isValid());
}

void TFormFiltraEntraCombus::Aceptar() {
  criterios_.deposito = deposito_->currentData().toInt();
  criterios_.proveedor = proveedor_->currentData().toInt();
  criterios_.desde = common::FechaDeEdit(desde_);
  criterios_.hasta = common::FechaDeEdit(hasta_);
  accept();
}

// Builds the window without loading any delivery; FormShow does that. The toolbar is created
// before the grid, which works because its actions read grid_ only when they are clicked.
TFormEntraCombus::TFormEntraCombus(const calc::CalcContext& ctx, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx) {
  setObjectName("TFormEntraCombus");
  setWindowTitle("Entrada de Combustible");
  resize(900, 500);
  auto* raiz = new QVBoxLayout(this);
  num_reg_ = CrearBarraTanque(
      *this, *raiz,
      {{"Añadir", [this] { Editor(1); }},
       {"Editar", [this] { Editor(2); }},
       {"Eliminar", [this] { Editor(3); }},
       {"Filtrar", [this] { Filtrar(); }},
       {"Eliminar Filtro", [this] { EliminarFiltro(); }},
       {"Imprimir combustible", [this] { Imprimir(TAgrupaEntradas::Deposito); }},
       {"Imprimir proveedor", [this] { Imprimir(TAgrupaEntradas::Proveedor); }},
       {"Pasar datos al Histórico",
        [this] {
          // The list is read again only when the transfer reports that it was done.
          if (AbrirPasoHistoTanque(ctx_, TTablaTanque::Entradas, app::lists::CodigoLineaActual(*grid_), this))
            Llenar();
        }},
       {"Histórico", [this] { AbrirHistoTanque(ctx_, TTablaTanque::Entradas, this); }},
       {"Cerrar", [this] { reject(); }}});
  // Buttons are looked up by object name, which has to equal the caption given in the list above.
  // A caption changed there must be changed in these lookups and in Llenar too, as the pointers
  // are used without a null check.
  eliminar_filtro_ = findChild<QPushButton*>("Eliminar Filtro");
  findChild<QPushButton*>("Filtrar")->setToolTip("Aplicar Filtro");
  // The stock mode fixes the columns: 11 by quantity, 4 by money. Llenar adds its cells by
  // position, so its two lists must keep the same order and number as these titles.
  const bool por_cantidad = ctx_.Config().F_Cantidad;
  grid_ = kit::CrearRejillaHisto(
      this, por_cantidad ? "GridEntraCombus" : "GridEntraCombus1",
      por_cantidad ? QStringList{"Fecha", "Depósito", "Cantidad", "Precio", "Importe", "% Aplicado",
                                 "Impuestos", "Impu. Descarga", "Total", "Precio Final", "Proveedor"}
                   : QStringList{"Fecha", "Depósito", "Importe", "Proveedor"});
  grid_->setToolTip("Contenido de la base de datos (DOBLE CLICK para editar)");
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editor(2); });
  raiz->addWidget(grid_, 1);
  const TPieTanque pie = CrearPieTanque(*this, *raiz);
  tot_cantidad_ = pie.cantidad;
  total_ = pie.total;
  tot_cantidad_->setVisible(por_cantidad);
}

// The criteria must be read before Llenar, which builds its query from them.
void TFormEntraCombus::FormShow() {
  criterios_ = LeerCriteriosEntrada(ctx_.estado->RutaConfigIni());
  Llenar();
}

// Empties the grid and fills it again from the database, then refreshes all that depends on it.
void TFormEntraCombus::Llenar() {
  const bool por_cantidad = ctx_.Config().F_Cantidad;
  app::lists::VaciarRejillaLineas(*grid_);
  // The tax rates by code ("% Aplicado").
  std::map<int, double> tasas;
  // The rates are read once into a map, so the rows below need no query of their own for the
  // percentage.
  calc::TConsulta impuestos(ctx_, calc::TBase::Principal,
                            {"Select Codigo, Impuestos Into Memory BdTasas from Impuestos"});
  engine::TEngineQuery& i = impuestos.Abrir();
  for (i.First(); !i.Eof(); i.Next())
    tasas[calc::Entero(i.FieldByName("Codigo"))] = calc::Numero(i.FieldByName("Impuestos"));
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory BdEntradas from EntraCombus"});
  // "Where" is written whatever the criteria are, so FiltroEntradas must give a condition even
  // when no filter is set.
  q.Linea("Where " + calc::Ansi(FiltroEntradas(criterios_, por_cantidad)));
  q.Linea("Order By Fecha");
  engine::TEngineQuery& r = q.Abrir();
  const auto n = [&](const char* c, int dec) {
    return common::FormatearNumero(calc::Numero(r.FieldByName(c)), dec);
  };
  const auto t = [&](const char* c) { return calc::Texto(r.FieldByName(c)); };
  for (r.First(); !r.Eof(); r.Next()) {
    const QString fecha = calc::Fecha(r.FieldByName("FECHA")).toString("dd/MM/yyyy");
    const int codigo = calc::Entero(r.FieldByName("CODIGO"));
    if (por_cantidad) {
      // A tax code missing from the map yields a rate of 0, because operator[] inserts a zero for
      // it.
      app::lists::AnadirFilaLinea(
          *grid_, codigo,
          {fecha, t("DEPOSITO"), n("CANTIDAD", 2), n("PRECIO_INICIAL", 6), n("IMPORTE", 2),
           common::FormatearNumero(tasas[calc::Entero(r.FieldByName("TIPO_IMPUESTO"))], 2), n("IMPUESTOS", 2),
           n("IMP_DESCARGA", 2), n("TOTAL", 2), n("PRECIO_FINAL", 6), t("S_PROVEEDOR")});
    } else {
      app::lists::AnadirFilaLinea(*grid_, codigo,
                                  {fecha, t("DEPOSITO"), n("IMPORTE_MONEDA", 2), t("S_PROVEEDOR")});
    }
  }
  // Rows come in date order, so the selection lands on the latest delivery. This also holds after
  // an edit: the row that was being edited is not selected again.
  if (grid_->rowCount() > 0) grid_->setCurrentCell(grid_->rowCount() - 1, 0);
  // The totals come from a separate calculation given the same criteria and mode, not from adding
  // up the formatted cells.
  const TTotalesCombus tot = TotalesEntradas(ctx_, criterios_, por_cantidad);
  tot_cantidad_->setText(tot.cantidad);
  total_->setText(tot.importe);
  num_reg_->setText(QString::number(grid_->rowCount()));
  eliminar_filtro_->setEnabled(HayFiltro(criterios_));
  // With no rows there is nothing to edit or delete. A double click does not pass through these
  // buttons, so Editor checks the row itself.
  for (const char* nombre : {"Editar", "Eliminar"}) findChild<QPushButton*>(nombre)->setEnabled(grid_->rowCount() > 0);
}

void TFormEntraCombus::Filtrar() {
  // The dialog writes into this copy, and the member changes only after acceptance. The ini file
  // is updated then as well, so the next FormShow finds the same filter.
  TCriteriosEntradaCombus copia = criterios_;
  TFormFiltraEntraCombus dialogo(ctx_, copia, this);
  if (dialogo.ShowModal() != QDialog::Accepted) return;
  criterios_ = copia;
  GuardarCriteriosEntrada(ctx_.estado->RutaConfigIni(), criterios_);
  Llenar();
}

void TFormEntraCombus::EliminarFiltro() {
  // Default criteria mean no filter; they are saved too, or the old filter would return the next
  // time the window is shown.
  criterios_ = {};
  GuardarCriteriosEntrada(ctx_.estado->RutaConfigIni(), criterios_);
  Llenar();
}

void TFormEntraCombus::Imprimir(TAgrupaEntradas agrupa) {
  // Uses the MostrarInforme hook if one is set, and the normal preview otherwise. The report gets
  // the criteria now applied to the grid.
  const auto mostrar = MostrarInforme ? MostrarInforme
                                      : TMostrarInformeEntradas([](platform::report::Report& r) {
                                          common::MostrarVistaPrevia(r);
                                        });
  common::EjecutarProtegido([&] { return ImprimirEntradasCombus(ctx_, criterios_, agrupa, mostrar); });
}

// Common path of the three buttons and the double click. The mode number is also cast to
// TModoEdicion, so 1, 2 and 3 must keep matching its add, edit and delete values.
void TFormEntraCombus::Editor(int modo) {
  const app::shell::TDerechos& d = ctx_.estado->Derechos;
  // Each mode needs its own right: 1 asks for fCrear, 2 for fModificar and 3 for fEliminar. The
  // check comes first, so a user without it gets the rights message even when the grid is empty.
  const bool derecho = modo == 1 ? d.fCrear : modo == 2 ? d.fModificar : d.fEliminar;
  if (!derecho) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario),
                           common::TipoMensaje::Atencion);
    return;
  }
  const int codigo = app::lists::CodigoLineaActual(*grid_);
  // Adding needs no current row, so only editing and deleting are stopped when there is no valid
  // code.
  if (modo != 1 && codigo <= 0) {
    common::MostrarMensaje(
        modo == 2 ? "Error al editar Entrada de Combustible." : "Error al eliminar Entrada de Combustible.",
        "La base de datos de Entrada de Combustible está vacía.", common::TipoMensaje::Error);
    return;
  }
  common::EjecutarProtegido([&] {
    // The edition is declared before the window that keeps a reference to it, so it is destroyed
    // after the window.
    TEdicionEntradaCombus edicion(ctx_, static_cast<TModoEdicion>(modo), codigo);
    TFormEdEntraCombus ventana(edicion, this);
    ventana.ShowModal();
    return true;
  });
  // Runs whether the editor was accepted or cancelled, so the grid again shows what is stored.
  Llenar();
}

}  // namespace fuel
