#include "app/fuel/forms/form_entra_combus.h"

#include <map>

#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/fuel/entrada_combus.h"
#include "app/fuel/forms/form_ed_entra_combus.h"
#include "app/fuel/forms/form_histo_tanques.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace fuel {

TFormEntraCombus::TFormEntraCombus(const calc::CalcContext& ctx, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx) {
  setObjectName("TFormEntraCombus");
  setWindowTitle("Entrada de Combustible");
  resize(900, 500);
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName("PnlNumReg");
  barra->addWidget(num_reg_);
  app::lists::AnadirBotonesAccion(*barra, *this,
                                  {{"Añadir", [this] { Editor(1); }},
                                   {"Editar", [this] { Editor(2); }},
                                   {"Eliminar", [this] { Editor(3); }},
                                   {"Pasar datos al Histórico",
                                    [this] {
                                      if (AbrirPasoHistoTanque(ctx_, TTablaTanque::Entradas,
                                                               app::lists::CodigoLineaActual(*grid_), this))
                                        Llenar();
                                    }},
                                   {"Histórico", [this] { AbrirHistoTanque(ctx_, TTablaTanque::Entradas, this); }},
                                   {"Cerrar", [this] { reject(); }}});
  barra->addStretch(1);
  raiz->addLayout(barra);
  grid_ = new QTableWidget(this);
  const bool por_cantidad = ctx_.Config().F_Cantidad;
  grid_->setObjectName(por_cantidad ? "GridEntraCombus" : "GridEntraCombus1");
  grid_->setToolTip("Contenido de la base de datos (DOBLE CLICK para editar)");
  app::lists::PrepararRejillaLineas(
      *grid_, por_cantidad ? QStringList{"Fecha", "Depósito", "Cantidad", "Precio", "Importe", "% Aplicado",
                                         "Impuestos", "Impu. Descarga", "Total", "Precio Final", "Proveedor"}
                           : QStringList{"Fecha", "Depósito", "Importe", "Proveedor"});
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editor(2); });
  raiz->addWidget(grid_, 1);
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  tot_cantidad_ = new QLabel(this);
  tot_cantidad_->setObjectName("LblTotCantidad");
  tot_cantidad_->setVisible(por_cantidad);
  pie->addWidget(tot_cantidad_);
  total_ = new QLabel(this);
  total_->setObjectName("LblTotal");
  pie->addWidget(total_);
  raiz->addLayout(pie);
}

void TFormEntraCombus::FormShow() {
  criterios_ = LeerCriteriosEntrada(ctx_.estado->RutaConfigIni());
  Llenar();
}

void TFormEntraCombus::Llenar() {
  const bool por_cantidad = ctx_.Config().F_Cantidad;
  app::lists::VaciarRejillaLineas(*grid_);
  // The tax rates by code ("% Aplicado").
  std::map<int, double> tasas;
  calc::TConsulta impuestos(ctx_, calc::TBase::Principal,
                            {"Select Codigo, Impuestos Into Memory BdTasas from Impuestos"});
  engine::TEngineQuery& i = impuestos.Abrir();
  for (i.First(); !i.Eof(); i.Next())
    tasas[calc::Entero(i.FieldByName("Codigo"))] = calc::Numero(i.FieldByName("Impuestos"));
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory BdEntradas from EntraCombus"});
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
  if (grid_->rowCount() > 0) grid_->setCurrentCell(grid_->rowCount() - 1, 0);
  const TTotalesCombus tot = TotalesEntradas(ctx_, criterios_, por_cantidad);
  tot_cantidad_->setText(tot.cantidad);
  total_->setText(tot.importe);
  num_reg_->setText(QString::number(grid_->rowCount()));
}

void TFormEntraCombus::Editor(int modo) {
  const app::shell::TDerechos& d = ctx_.estado->Derechos;
  const bool derecho = modo == 1 ? d.fCrear : modo == 2 ? d.fModificar : d.fEliminar;
  if (!derecho) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario),
                           common::TipoMensaje::Atencion);
    return;
  }
  const int codigo = app::lists::CodigoLineaActual(*grid_);
  if (modo != 1 && codigo <= 0) {
    common::MostrarMensaje(
        modo == 2 ? "Error al editar Entrada de Combustible." : "Error al eliminar Entrada de Combustible.",
        "La base de datos de Entrada de Combustible está vacía.", common::TipoMensaje::Error);
    return;
  }
  common::EjecutarProtegido([&] {
    TEdicionEntradaCombus edicion(ctx_, static_cast<TModoEdicion>(modo), codigo);
    TFormEdEntraCombus ventana(edicion, this);
    ventana.ShowModal();
    return true;
  });
  Llenar();
}

}  // namespace fuel
