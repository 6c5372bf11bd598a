#include "app/warehouse/forms/form_stock_repu.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/warehouse/forms/rejilla_consulta.h"

namespace warehouse {
namespace {

constexpr std::uint8_t kPantallaStock = 22;

constexpr TColumnaRejilla kColumnas[] = {
    {"REFERENCIA", "Referencia", false}, {"ARTICULO", "Artículo", false}, {"CANTIDAD", "Cantidad", true},
    {"S_MARCA_ARTI", "Marca", false},    {"S_MODELO_ARTI", "Modelo", false}, {"TIPO", "Tipo", false},
    {"MEDIDA", "Medida Artículo", false}, {"S_PROVEEDOR", "Proveedor", false}, {"PRECIO", "Precio", true},
    {"TOTAL", "Total", true},
};

}  // namespace

TFormStockRepu::TFormStockRepu(const calc::CalcContext& ctx, QWidget* owner, std::function<void()> mostrado)
    : common::tFormBase(owner), ctx_(ctx), mostrado_(std::move(mostrado)) {
  setObjectName("TFormStockRepu");
  setWindowTitle("Stock de Repuestos");
  auto* layout = new QVBoxLayout(this);
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName("PnlNumRegStock");
  grid_ = new QTableWidget(this);
  grid_->setObjectName("GridStockRep");
  PrepararRejilla(*grid_, kColumnas);
  grid_->setToolTip("Contenido de la base de datos (DOBLE CLICK para editar)");
  layout->addWidget(num_reg_);
  layout->addWidget(grid_, 1);
}

void TFormStockRepu::FormShow() {
  ctx_.estado->PantallaActual = kPantallaStock;
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory DbStock from StockRep"});
  engine::TEngineQuery& r = q.Abrir();
  const int fila = LlenarRejilla(*grid_, r, kColumnas);
  num_reg_->setText(QString::number(fila));
  if (mostrado_) mostrado_();
}

}  // namespace warehouse
