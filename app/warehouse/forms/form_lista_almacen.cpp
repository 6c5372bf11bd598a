#include "app/calc/tipos_importe.h"
#include "app/warehouse/forms/form_lista_almacen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/warehouse/forms/buscar_rejilla.h"
#include "app/warehouse/forms/columnas_almacen.h"
#include "app/warehouse/forms/controles_almacen.h"
#include "app/warehouse/forms/rejilla_consulta.h"
#include "app/warehouse/informe_stock.h"
#include "app/warehouse/salidas.h"
#include "common/buscar_texto.h"
#include "common/mensajes.h"
#include "platform/flow_layout.h"
#include "platform/grid/header_titles.h"
#include "platform/ini_file.h"

namespace warehouse {

TFormListaAlmacen::TFormListaAlmacen(const calc::CalcContext& ctx, TDefinicionLista definicion, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), def_(std::move(definicion)) {
  setObjectName(def_.clase);
  setWindowTitle(def_.titulo);
  auto* raiz = new QVBoxLayout(this);
  // The toolbar wraps onto further rows rather than clipping its buttons.
  barra_ = new platform::TFlowLayout;
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName("PnlNumReg");
  num_reg_->setStyleSheet("color: navy; font-weight: bold;");
  barra_->addWidget(num_reg_);
  barra_->addStretch(1);
  grid_ = new QTableWidget(this);
  grid_->setObjectName(def_.rejilla);
  grid_->setToolTip("Contenido de la base de datos (DOBLE CLICK para editar)");
  std::vector<TColumnaRejilla> columnas;
  for (const TColumnaLista& c : def_.columnas) columnas.push_back({c.campo, c.titulo, c.importe});
  PrepararRejilla(*grid_, columnas);
  columnas_ = new TColumnasAlmacen(ctx_, *grid_);
  barra_->insertWidget(barra_->count() - 1, BotonOcultarColumnas(this, *columnas_));
  auto* abajo = new QHBoxLayout;
  detalle_ = new QLabel(this);
  detalle_->setObjectName("PnlDetalle");
  detalle_->setWordWrap(true);  // the line's nine amounts on a narrow window
  notas_ = new QPlainTextEdit(this);
  notas_->setObjectName("DbmNotas");
  notas_->setReadOnly(true);
  notas_->setMaximumHeight(70);
  abajo->addWidget(detalle_, 2);
  abajo->addWidget(notas_, 1);
  info_ = new QLabel(this);
  info_->setObjectName("PnlInfo");
  info_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  info_->setStyleSheet("color: maroon; font-weight: bold;");
  raiz->addLayout(barra_);
  raiz->addWidget(grid_, 1);
  raiz->addLayout(abajo);
  raiz->addWidget(info_);
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormListaAlmacen::OrdenarPor);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { MostrarDetalle(); });
}

QPushButton* TFormListaAlmacen::NuevoBoton(const char* nombre, const QString& texto) {
  auto* b = new QPushButton(texto, this);
  b->setObjectName(nombre);
  barra_->insertWidget(barra_->count() - 1, b);
  return b;
}

QPushButton* TFormListaAlmacen::Boton(const char* nombre) const { return findChild<QPushButton*>(nombre); }

bool TFormListaAlmacen::ConDerecho(bool derecho) const { return warehouse::ConDerecho(ctx_, derecho); }

int TFormListaAlmacen::CodigoActual() const {
  const int fila = grid_->currentRow();
  if (fila < 0 || grid_->item(fila, 0) == nullptr) return 0;
  return grid_->item(fila, 0)->data(Qt::UserRole).toInt();
}

void TFormListaAlmacen::FormShow() {
  ctx_.estado->PantallaActual = def_.pantalla;
  indice_ = platform::TIniFile(ctx_.estado->RutaConfigIni()).ReadString(def_.seccion, def_.clave_indice, {}).left(60);
  LeerFiltro();
  Llenar();
  columnas_->Aplicar();
  // The newest rows last, the last one current.
  if (grid_->rowCount() > 0) grid_->setCurrentCell(grid_->rowCount() - 1, 0);
  grid_->setFocus();
}

TFormListaAlmacen::~TFormListaAlmacen() = default;

void TFormListaAlmacen::ConsultaLista(calc::TConsulta& q) {
  AplicarFiltro(q);
  const char* orden = nullptr;
  for (const TColumnaLista& c : def_.columnas) {
    if (c.indice != nullptr && indice_ == c.indice) orden = c.campo;
  }
  if (orden != nullptr) q.Linea(std::string("Order By ") + orden);
}

void TFormListaAlmacen::Buscar(bool repetir) {
  if (!common::HayRegistros(grid_->rowCount())) return;
  calc::TConsulta q(ctx_, calc::TBase::Principal, {std::string("Select * Into Memory DbBuscar from ") + def_.tabla});
  ConsultaLista(q);
  BuscarEnRejilla(*grid_, q.Abrir(), repetir, buscar_, this, QString::fromUtf8(def_.busqueda));
  MostrarDetalle();
}

void TFormListaAlmacen::Llenar() {
  const int actual = CodigoActual();
  calc::TConsulta q(ctx_, calc::TBase::Principal, {std::string("Select * Into Memory DbLista from ") + def_.tabla});
  ConsultaLista(q);
  std::vector<TColumnaRejilla> columnas;
  for (const TColumnaLista& c : def_.columnas) columnas.push_back({c.campo, c.titulo, c.importe});
  engine::TEngineQuery& r = q.Abrir();
  const int filas = LlenarRejilla(*grid_, r, columnas, [](QTableWidgetItem& celda, const engine::TDataSet& f) {
    celda.setData(Qt::UserRole, calc::Entero(f.FieldByName("CODIGO")));
  });
  int fila_actual = filas - 1;  // the last row when the current one is gone
  for (int i = 0; i < filas; ++i) {
    if (grid_->item(i, 0)->data(Qt::UserRole).toInt() == actual) fila_actual = i;
  }
  if (fila_actual >= 0) grid_->setCurrentCell(fila_actual, 0);
  // Every title bold but the sorting column's.
  int normal = -1;
  for (int c = 0; c < static_cast<int>(def_.columnas.size()) && normal < 0; ++c) {
    if (def_.columnas[c].indice != nullptr && indice_ == def_.columnas[c].indice) normal = c;
  }
  platform::grid::BoldTitlesBut(*grid_, normal);
  num_reg_->setText(QString::number(filas));
  const std::optional<TCurrency> total = Total();
  info_->setText(total ? TextoTotalSalidas(*total) : QString());
  if (QPushButton* quitar = Boton("BtnEliminarFiltro")) quitar->setEnabled(HayFiltro());
  MostrarDetalle();
}

void TFormListaAlmacen::OrdenarPor(int columna) {
  if (columna < 0 || columna >= static_cast<int>(def_.columnas.size())) return;
  if (const char* indice = def_.columnas[columna].indice) indice_ = indice;
  platform::TIniFile(ctx_.estado->RutaConfigIni()).WriteString(def_.seccion, def_.clave_indice, indice_);
  Llenar();
}

void TFormListaAlmacen::MostrarDetalle() {
  const int codigo = CodigoActual();
  if (codigo == 0) {
    detalle_->clear();
    notas_->clear();
    return;
  }
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {std::string("Select * Into Memory DbFila from ") + def_.tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return;
  const calc::TTasas tasas(ctx_);
  const auto m = [&](const char* campo) { return TextoImporte(LeerMonedaCero(q.Campo(campo))); };
  const auto tasa = [&](const char* campo, bool impuesto) {
    if (def_.tasas_en_porcentaje) return m(campo);
    const int codigo = calc::Entero(q.Campo(campo));
    return TextoImporte(impuesto ? tasas.Impuesto(codigo) : tasas.Descuento(codigo));
  };
  detalle_->setText(
      QString("Cantidad: %1  Precio: %2  Importe: %3  % Descto.: %4  Descto.: %5  Base Imponible: %6  "
              "% Impuestos: %7  Impuestos: %8  Total: %9")
          .arg(m("CANTIDAD"), m("PRECIO"), m("IMPORTE"), tasa("TIPO_DESCUENTO", false), m("DESCUENTO"),
               m("BASE_IMPONIBLE"), tasa("TIPO_IMPUESTO", true), m("IMPUESTOS"), m("TOTAL")));
  notas_->setPlainText(calc::Texto(q.Campo(def_.campo_notas)));
}

}  // namespace warehouse
