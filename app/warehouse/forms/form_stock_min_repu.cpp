#include "app/warehouse/forms/form_stock_min_repu.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/warehouse/forms/columnas_almacen.h"
#include "app/warehouse/forms/imprimir_informes.h"
#include "app/warehouse/forms/vista_previa_almacen.h"
#include "app/warehouse/forms/informe_stock_min_rep.h"
#include "app/warehouse/forms/rejilla_consulta.h"
#include "app/warehouse/stock_minimo.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"

namespace warehouse {
namespace {

constexpr TColumnaRejilla kColumnas[] = {
    {"S_GRUPO", "Familia", false}, {"REFERENCIA", "Referencia", false}, {"ARTICULO", "Artículo", false},
    {"MARCA", "Marca", false},     {"MODELO", "Modelo", false},         {"TIPO", "Tipo", false},
    {"MEDIDA", "Medida", false},   {"S_PROVEEDOR", "Proveedor", false}, {"CANTIDAD", "Existencias", true},
    {"STOCK_MINIMO", "Stock Mínimo", true},
};

}  // namespace

TFormStockMinRepu::TFormStockMinRepu(const calc::CalcContext& ctx, QWidget* owner,
                                     std::function<void()> refrescar_avisos,
                                     std::function<void(platform::report::Report&)> mostrar)
    : common::tFormBase(owner),
      ctx_(ctx),
      refrescar_avisos_(std::move(refrescar_avisos)),
      mostrar_(std::move(mostrar)) {
  setObjectName("TFormStockMinRepu");
  setWindowTitle("Stock Mínimo de Repuestos");
  auto* layout = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName("PnlNumReg");
  auto* eliminar = new QPushButton("Eliminar", this);
  eliminar->setObjectName("BtnEliminar");
  auto* imprimir = new QPushButton("Imprimir", this);
  imprimir->setObjectName("BtnImprimir");
  barra->addWidget(num_reg_);
  barra->addWidget(eliminar);
  barra->addWidget(imprimir);
  grid_ = new QTableWidget(this);
  grid_->setObjectName("GridStockMinRep");
  PrepararRejilla(*grid_, kColumnas);
  columnas_ = new TColumnasAlmacen(ctx_, *grid_);
  barra->addWidget(BotonOcultarColumnas(this, *columnas_));
  barra->addStretch(1);
  layout->addLayout(barra);
  layout->addWidget(grid_, 1);
  connect(eliminar, &QPushButton::clicked, this, &TFormStockMinRepu::Eliminar);
  connect(imprimir, &QPushButton::clicked, this, &TFormStockMinRepu::Imprimir);
}

void TFormStockMinRepu::FormShow() {
  Llenar();
  columnas_->Aplicar();
}

void TFormStockMinRepu::Llenar() {
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory DbStockMin from StockMinRep"});
  engine::TEngineQuery& r = q.Abrir();
  const int fila = LlenarRejilla(*grid_, r, kColumnas, [](QTableWidgetItem& celda, const engine::TDataSet& f) {
    celda.setData(Qt::UserRole, calc::Entero(f.FieldByName("CODIGO")));
  });
  if (fila > 0 && grid_->currentRow() < 0) grid_->selectRow(0);
  num_reg_->setText(QString::number(fila));
}

void TFormStockMinRepu::Eliminar() {
  const app::shell::TEstadoPrograma& estado = *ctx_.estado;
  if (!estado.Derechos.fEliminar) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(estado.sUsuario), common::TipoMensaje::Atencion);
    return;
  }
  if (grid_->rowCount() == 0) {
    common::MostrarMensaje("Error al eliminar Stock Mínimo.", "La base de datos de Stock Mínimo está vacía.",
                           common::TipoMensaje::Error);
    return;
  }
  const int fila = grid_->currentRow() < 0 ? 0 : grid_->currentRow();
  if (!common::MostrarPregunta("Atención", "¿Desea eliminar el registro seleccionado?", true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return;
  }
  const bool vacia = EliminarStockMinimo(ctx_, grid_->item(fila, 0)->data(Qt::UserRole).toInt());
  Llenar();
  if (vacia && refrescar_avisos_) refrescar_avisos_();
}

void TFormStockMinRepu::Imprimir() {
  if (grid_->rowCount() == 0) {
    common::MostrarMensaje("Atención", "No hay datos para imprimir", common::TipoMensaje::Atencion);
    return;
  }
  calc::TTabla lista(ctx_, calc::TBase::Principal, "StockMinRep");
  lista->SetIndexName("Orden_Familia");
  lista->First();
  platform::binding::TDataSetRows filas(lista.t());
  TInformeStockMinRep informe(filas, [this] { return CabeceraInforme(ctx_); });
  (mostrar_ ? mostrar_ : VistaPreviaAlmacen(kTituloImprimirStockMinimo))(informe.Informe());
}

}  // namespace warehouse
