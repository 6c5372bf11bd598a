#include "app/warehouse/forms/form_stock_repu.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/warehouse/forms/columnas_almacen.h"
#include "app/warehouse/forms/controles_almacen.h"
#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/form_ed_stock_repu.h"
#include "app/warehouse/forms/rejilla_consulta.h"
#include "app/warehouse/pagina_almacen.h"
#include "common/mensajes.h"

namespace warehouse {
namespace {

constexpr TColumnaRejilla kColumnas[] = {
    {"REFERENCIA", "Referencia", false}, {"ARTICULO", "Artículo", false}, {"CANTIDAD", "Cantidad", true},
    {"S_MARCA_ARTI", "Marca", false},    {"S_MODELO_ARTI", "Modelo", false}, {"TIPO", "Tipo", false},
    {"MEDIDA", "Medida Artículo", false}, {"S_PROVEEDOR", "Proveedor", false}, {"PRECIO", "Precio", true},
    {"TOTAL", "Total", true},
};

}  // namespace

TFormStockRepu::TFormStockRepu(const calc::CalcContext& ctx, QWidget* owner, std::function<void()> mostrado,
                               TMostrarInforme mostrar)
    : common::tFormBase(owner), ctx_(ctx), mostrado_(std::move(mostrado)), mostrar_(std::move(mostrar)) {
  setObjectName("TFormStockRepu");
  setWindowTitle("Stock de Repuestos");
  auto* layout = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName("PnlNumRegStock");
  barra->addWidget(num_reg_);
  const auto boton = [&](const char* nombre, const char* texto, void (TFormStockRepu::*accion)()) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nombre);
    barra->addWidget(b);
    connect(b, &QPushButton::clicked, this, accion);
  };
  boton("BtnAnadir", "Añadir", &TFormStockRepu::Anadir);
  boton("BtnEditar", "Editar", &TFormStockRepu::Editar);
  boton("BtnEliminar", "Eliminar", &TFormStockRepu::Eliminar);
  boton("BtnFiltrar", "Filtrar", &TFormStockRepu::Filtrar);
  boton("BtnEliminarFiltro", "Eliminar Filtro", &TFormStockRepu::EliminarFiltro);
  boton("BtnBuscar", "Buscar", &TFormStockRepu::Buscar);
  boton("BtnImprimir", "Imprimir", &TFormStockRepu::Imprimir);
  grid_ = new QTableWidget(this);
  grid_->setObjectName("GridStockRep");
  PrepararRejilla(*grid_, kColumnas);
  columnas_ = new TColumnasAlmacen(ctx_, *grid_);
  barra->addWidget(BotonOcultarColumnas(this, *columnas_));
  barra->addStretch(1);
  grid_->setToolTip("Contenido de la base de datos (DOBLE CLICK para editar)");
  layout->addLayout(barra);
  layout->addWidget(grid_, 1);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, &TFormStockRepu::Editar);
}

void TFormStockRepu::FormShow() {
  ctx_.estado->PantallaActual = kPantallaStock;
  filtro_ = LeerFiltroStock(ctx_.estado->RutaConfigIni());
  Llenar(CodigoActual());
  columnas_->Aplicar();
  if (mostrado_) mostrado_();
}

int TFormStockRepu::CodigoActual() const {
  const int fila = grid_->currentRow();
  if (fila < 0 || grid_->item(fila, 0) == nullptr) return 0;
  return grid_->item(fila, 0)->data(Qt::UserRole).toInt();
}

void TFormStockRepu::Llenar(int actual) {
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory DbStock from StockRep"});
  const QString filtro = TextoFiltroStock(filtro_, ctx_.Config().Familia_Repu);
  if (!filtro.isEmpty()) q.Linea("Where " + calc::Ansi(filtro));
  engine::TEngineQuery& r = q.Abrir();
  const int filas = LlenarRejilla(*grid_, r, kColumnas, [](QTableWidgetItem& celda, const engine::TDataSet& f) {
    celda.setData(Qt::UserRole, calc::Entero(f.FieldByName("CODIGO")));
  });
  for (int i = 0; i < filas; ++i) {
    if (grid_->item(i, 0)->data(Qt::UserRole).toInt() == actual) grid_->setCurrentCell(i, 0);
  }
  if (grid_->currentRow() < 0 && filas > 0) grid_->setCurrentCell(0, 0);
  num_reg_->setText(QString::number(filas));
  if (auto* quitar = findChild<QPushButton*>("BtnEliminarFiltro")) quitar->setEnabled(filtro_.Hay());
}

void TFormStockRepu::Anadir() {
  if (!ConDerecho(ctx_, ctx_.estado->Derechos.fCrear)) return;
  const int nuevo = MostrarEditorArticulo(ctx_, TModoEdicion::Anadir, 0, this);
  Llenar(nuevo > 0 ? nuevo : CodigoActual());
}

void TFormStockRepu::Editar() {
  if (!ConDerecho(ctx_, ctx_.estado->Derechos.fModificar)) return;
  const int codigo = CodigoActual();
  EditarArticuloActual(ctx_, TModoEdicion::Editar, codigo, this);
  Llenar(codigo);
}

void TFormStockRepu::Eliminar() {
  if (!ConDerecho(ctx_, ctx_.estado->Derechos.fEliminar)) return;
  if (EditarArticuloActual(ctx_, TModoEdicion::Eliminar, CodigoActual(), this) > 0) Llenar(0);
}

void TFormStockRepu::Filtrar() {
  using T = TCriterioAlmacen::TTipo;
  TFiltroStock f = filtro_;
  std::vector<TCriterioAlmacen> criterios = {
      {T::Lista, "Familia", "CbFamilia", "BtnEliminaFiltroFamilia", "GruposRepu", "GRUPO", true, &f.familia},
      {T::Articulo, "Artículo", "EditArticulo", "BtnEliminaFiltroArti", nullptr, nullptr, false, &f.articulo},
      {T::Lista, "Proveedor", "CbProveedor", "BtnEliminaFiltroProv", "Proveedores", "PROVEEDOR", false,
       &f.proveedor},
      {T::Fecha, "Del", "MeDel", "BtnEliminaFiltroDel", nullptr, nullptr, false, nullptr, &f.del},
      {T::Fecha, "Al", "MeAl", "BtnEliminaFiltroAl", nullptr, nullptr, false, nullptr, &f.al},
      {T::SiNo, " Revisado ", "RgRevisado", nullptr, nullptr, nullptr, false, nullptr, nullptr, &f.revisado},
      {T::SiNo, " Con Existencias ", "RgExistencias", nullptr, nullptr, nullptr, false, nullptr, nullptr,
       &f.existencias},
  };
  auto dialogo = common::CrearFormulario<TFormCriteriosAlmacen>(
      ctx_, "Criterios de filtrado", std::move(criterios),
      [&] {
        filtro_ = f;
        GuardarFiltroStock(ctx_.estado->RutaConfigIni(), filtro_);
      },
      this);
  dialogo->setObjectName("TFormFiltroStock");
  dialogo->ShowModal();
  Llenar(CodigoActual());
}

void TFormStockRepu::EliminarFiltro() {
  filtro_ = {};
  GuardarFiltroStock(ctx_.estado->RutaConfigIni(), filtro_);
  Llenar(CodigoActual());
}

void TFormStockRepu::Buscar() {
  bool aceptado = false;
  const QString texto = QInputDialog::getText(this, "Buscar en Stock de Repuestos", "Referencia:", QLineEdit::Normal,
                                              {}, &aceptado);
  if (aceptado) BuscarReferencia(texto);
}

bool TFormStockRepu::BuscarReferencia(const QString& texto) {
  const int codigo = texto.isEmpty() ? 0 : ArticuloPorReferencia(ctx_, texto);
  if (codigo == 0) {
    common::MostrarMensaje("Atención", "La Referencia no existe", common::TipoMensaje::Atencion);
    return false;
  }
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Grupo Into Memory BdArti from StockRep", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  // The article's family alone, so that the article is in the list.
  filtro_ = FiltroArticulos(calc::Entero(q.Campo("Grupo")));
  if (!ctx_.Config().Familia_Repu) filtro_ = {};
  Llenar(codigo);
  return true;
}

void TFormStockRepu::Imprimir() {
  using T = TCriterioAlmacen::TTipo;
  TCriteriosStock c;
  int todos = -1;
  std::vector<TCriterioAlmacen> criterios = {
      {T::Lista, "Familia", "CbFamilia", "BtnEliminaFiltroFamilia", "GruposRepu", "GRUPO", true, &c.familia},
      {T::Articulo, "Artículo", "EditArticulo", "BtnEliminaFiltroArti", nullptr, nullptr, false, &c.articulo},
      {T::Lista, "Proveedor", "CbProveedor", "BtnEliminaFiltroProv", "Proveedores", "PROVEEDOR", false, &c.proveedor},
      {T::Fecha, "Del", "MeDel", "BtnEliminaFiltroDel", nullptr, nullptr, false, nullptr, &c.del},
      {T::Fecha, "Al", "MeAl", "BtnEliminaFiltroAl", nullptr, nullptr, false, nullptr, &c.al},
      {T::SiNo, " Revisado ", "RgRevisado", nullptr, nullptr, nullptr, false, nullptr, nullptr, &c.revisado},
      {T::SiNo, " Con Existencias ", "RgExistencias", nullptr, nullptr, nullptr, false, nullptr, nullptr,
       &c.existencias},
      {T::Texto, "Estantería", "EditEstanteria", "BtnEliminaFiltroEstanteria", nullptr, nullptr, false, nullptr,
       nullptr, &c.estanteria},
      {T::Texto, "Fila", "EditFila", "BtnEliminaFiltroFila", nullptr, nullptr, false, nullptr, nullptr, &c.fila},
      {T::Texto, "Columna", "EditColumna", "BtnEliminaFiltroColumna", nullptr, nullptr, false, nullptr, nullptr,
       &c.columna},
      {T::Texto, "Caja", "EditCaja", "BtnEliminaFiltroCaja", nullptr, nullptr, false, nullptr, nullptr, &c.caja},
      {T::Opcion, "Todos los Reg. ", "RgTodos", nullptr, nullptr, nullptr, false, &todos, nullptr, nullptr, 0,
       {"Familias", "Proveedores"}},
  };
  // Row, column and box only within a shelf.
  for (TCriterioAlmacen& criterio : criterios) {
    const std::string_view control = criterio.control;
    if (control == "EditFila" || control == "EditColumna" || control == "EditCaja")
      criterio.requiere = "EditEstanteria";
  }
  auto dialogo = common::CrearFormulario<TFormCriteriosAlmacen>(
      ctx_, "Criterios de filtrado", std::move(criterios),
      [&] {
        // The names the subtitle prints.
        c.s_familia = ctx_.Config().Familia_Repu ? TextoDeCodigo(ctx_, "GruposRepu", "GRUPO", c.familia) : QString();
        c.s_proveedor = TextoDeCodigo(ctx_, "Proveedores", "PROVEEDOR", c.proveedor);
        ImprimirInformeStock(ctx_, c, static_cast<TTodosStock>(todos), mostrar_);
      },
      this, true);
  dialogo->setObjectName("TFormFiltroListaStockRepu");
  dialogo->ShowModal();
}

}  // namespace warehouse
