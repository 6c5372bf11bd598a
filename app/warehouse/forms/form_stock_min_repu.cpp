/*
 * Lists the rows of StockMinRep in a grid with the current row's notes under it, and lets the user
 * sort, delete and print them. FormShow restores the window from Config.ini, reads the saved order
 * and then calls Llenar, which the sort and delete paths call again after their change. Llenar
 * stores each row's CODIGO and notes in its first cell, and the other methods identify a row by
 * that data instead of going back to the query. Printing opens the table separately, in an order
 * of its own.
 */
#include "app/warehouse/forms/form_stock_min_repu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/catalogues/orden_lista.h"
#include "app/warehouse/forms/columnas_almacen.h"
#include "app/warehouse/forms/imprimir_informes.h"
#include "app/warehouse/forms/vista_previa_almacen.h"
#include "app/warehouse/forms/informe_stock_min_rep.h"
#include "app/warehouse/forms/rejilla_consulta.h"
#include "app/warehouse/stock_minimo.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"
#include "platform/flow_layout.h"
#include "platform/ini_file.h"

namespace warehouse {
namespace {

// The position here is the grid's column number: OrdenarPor turns a clicked title into a field
// through this array.
constexpr TColumnaRejilla kColumnas[] = {
    {"S_GRUPO", "Familia", false}, {"REFERENCIA", "Referencia", false}, {"ARTICULO", "Artículo", false},
    {"MARCA", "Marca", false},     {"MODELO", "Modelo", false},         {"TIPO", "Tipo", false},
    {"MEDIDA", "Medida", false},   {"S_PROVEEDOR", "Proveedor", false}, {"CANTIDAD", "Existencias", true},
    {"STOCK_MINIMO", "Stock Mínimo", true},
};

// Pairs a field with the index that sorts by it. CANTIDAD and STOCK_MINIMO have no entry, so their
// titles offer no order.
constexpr TOrdenColumna kOrdenes[] = {
    {"S_GRUPO", "Orden_Familia"}, {"REFERENCIA", "Orden_Ref"}, {"ARTICULO", "Orden_Articulo"},
    {"MARCA", "Orden_Marca"},     {"MODELO", "Orden_Modelo"}, {"TIPO", "Orden_Tipo"},
    {"MEDIDA", "Orden_Medida"},   {"S_PROVEEDOR", "Orden_Proveedor"},
};

const QString kSeccion = QStringLiteral("StockMinimo");
const catalogos::TClavesTamano kTamano{kSeccion, QStringLiteral("FormAncho"), QStringLiteral("FormAlto")};
// Qt::UserRole of the same cell already holds the row's CODIGO, so the notes need the next role.
constexpr int kNotas = Qt::UserRole + 1;  // a row's notes, in its first cell

}  // namespace

TFormStockMinRepu::TFormStockMinRepu(const calc::CalcContext& ctx, QWidget* owner,
                                     std::function<void()> refrescar_avisos,
                                     std::function<void(platform::report::Report&)> mostrar)
    : common::tFormBase(owner),
      ctx_(ctx),
      refrescar_avisos_(std::move(refrescar_avisos)),
      mostrar_(std::move(mostrar)),
      orden_(kSeccion, QStringLiteral("IndiceStockMin"), kOrdenes) {
  setObjectName("TFormStockMinRepu");
  setWindowTitle("Stock Mínimo de Repuestos");
  resize(900, 500);
  auto* layout = new QVBoxLayout(this);
  auto* barra = new platform::TFlowLayout;
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName("PnlNumReg");
  barra->addWidget(num_reg_);
  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->setObjectName("Splitter1");
  grid_ = new QTableWidget(splitter_);
  grid_->setObjectName("GridStockMinRep");
  PrepararRejilla(*grid_, kColumnas);
  grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
  columnas_ = new TColumnasAlmacen(ctx_, *grid_);
  // Makes a context menu action and a toolbar button for it. The button triggers the action
  // instead of calling the method, so both ways in share one path.
  const auto accion = [&](const char* nombre, const char* texto, const char* boton, auto ejecutar) {
    auto* a = new QAction(QString::fromUtf8(texto), this);
    a->setObjectName(nombre);
    connect(a, &QAction::triggered, this, ejecutar);
    grid_->addAction(a);
    auto* b = new QPushButton(QString::fromUtf8(texto), this);
    b->setObjectName(boton);
    barra->addWidget(b);
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
  };
  accion("AccionEliminar", "Eliminar", "BtnEliminar", [this] { Eliminar(); });
  accion("AccionImprimir", "Imprimir", "BtnImprimir", [this] { Imprimir(); });
  barra->addWidget(BotonOcultarColumnas(this, *columnas_));
  barra->addStretch(1);
  auto* panel = new QWidget(splitter_);
  panel->setObjectName("Panel1");
  auto* capa_notas = new QVBoxLayout(panel);
  capa_notas->setContentsMargins(0, 0, 0, 0);
  notas_ = new QPlainTextEdit(panel);
  notas_->setObjectName("DbmNotas");
  notas_->setReadOnly(true);
  capa_notas->addWidget(notas_);
  // The order matters: NotasPanel takes the widget at index 1, and the stretch factor for index 0
  // gives extra height to the grid.
  splitter_->addWidget(grid_);
  splitter_->addWidget(panel);
  splitter_->setStretchFactor(0, 1);
  layout->addLayout(barra);
  layout->addWidget(splitter_, 1);
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormStockMinRepu::OrdenarPor);
  connect(grid_, &QTableWidget::currentCellChanged, this, &TFormStockMinRepu::MostrarNotas);
  connect(splitter_, &QSplitter::splitterMoved, this, [this] {
    platform::TIniFile(ctx_.estado->RutaConfigIni()).WriteInteger(kSeccion, "PnlNotas", NotasPanel()->height());
  });
  // Closing keeps the window's size for the next opening.
  connect(this, &QDialog::finished, this, [this] {
    // Height goes first and width second, the order of the saved pair.
    catalogos::GuardarTamanoVentana(ctx_.estado->RutaConfigIni(), kTamano, {height(), width()});
  });
}

// Reads the notes kept in the row's first cell; with no current row, or no cell there, the memo is
// emptied.
void TFormStockMinRepu::MostrarNotas() {
  const int fila = grid_->currentRow();
  QTableWidgetItem* celda = fila < 0 ? nullptr : grid_->item(fila, 0);
  notas_->setPlainText(celda == nullptr ? QString() : celda->data(kNotas).toString());
}

QWidget* TFormStockMinRepu::NotasPanel() const { return splitter_->widget(1); }

void TFormStockMinRepu::FormShow() {
  const QString ini = ctx_.estado->RutaConfigIni();
  // A size never saved leaves the designed one.
  const catalogos::TTamanoVentana t = catalogos::LeerTamanoVentana(ini, kTamano);
  if (t.alto > 0 && t.ancho > 0) resize(t.ancho, t.alto);
  const int notas = platform::TIniFile(ini).ReadInteger(kSeccion, "PnlNotas", 0);
  // The list gets what the notes leave: a splitter 460 high with 150 saved gives 310 and 150. If
  // the saved height exceeds the splitter, the list still asks for 1 and not for a negative size.
  if (notas > 0) splitter_->setSizes({std::max(splitter_->height() - notas, 1), notas});
  // The order has to be read before Llenar, which applies it to the query.
  orden_.Leer(ini);
  Llenar();
  columnas_->Aplicar();
}

void TFormStockMinRepu::OrdenarPor(int columna) {
  if (columna < 0 || columna >= grid_->columnCount()) return;
  orden_.Elegir(kColumnas[columna].campo, ctx_.estado->RutaConfigIni());
  Llenar();
}

void TFormStockMinRepu::Llenar() {
  // The current article's CODIGO is noted before the grid is refilled, because its row number may
  // change with the order or a deletion; 0 stands for no current row.
  const int actual = grid_->currentRow() < 0 || grid_->item(grid_->currentRow(), 0) == nullptr
                         ? 0
                         : grid_->item(grid_->currentRow(), 0)->data(Qt::UserRole).toInt();
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory DbStockMin from StockMinRep"});
  // The order must be set before Abrir runs the query.
  orden_.Ordenar(q);
  engine::TEngineQuery& r = q.Abrir();
  const int fila = LlenarRejilla(*grid_, r, kColumnas, [](QTableWidgetItem& celda, const engine::TDataSet& f) {
    celda.setData(Qt::UserRole, calc::Entero(f.FieldByName("CODIGO")));
    celda.setData(kNotas, calc::Texto(f.FieldByName("OBSERVACIONES")));
  });
  // The first row is the fallback and the remembered article wins if it is still there. With codes
  // 7, 9 and 12 and 9 current, row 1 is chosen; once 9 is deleted, row 0 is. An empty list gives
  // -1 and no cell is set.
  int elegida = fila > 0 ? 0 : -1;
  for (int i = 0; i < fila; ++i) {
    if (grid_->item(i, 0)->data(Qt::UserRole).toInt() == actual) elegida = i;
  }
  if (elegida >= 0) grid_->setCurrentCell(elegida, 0);
  MarcarOrden(*grid_, kColumnas, orden_.Campo());
  num_reg_->setText(QString::number(fila));
  // Called directly because currentCellChanged is not emitted when the current cell stays the
  // same, and an empty list must clear the memo.
  MostrarNotas();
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
  // Without a current row the first one is taken; the row count checked above guarantees that it
  // exists.
  const int fila = grid_->currentRow() < 0 ? 0 : grid_->currentRow();
  if (!common::MostrarPregunta("Atención", "¿Desea eliminar el registro seleccionado?", true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return;
  }
  const bool vacia = EliminarStockMinimo(ctx_, grid_->item(fila, 0)->data(Qt::UserRole).toInt());
  Llenar();
  // A true result means that the last row has gone. The notices are recomputed after the grid is
  // refilled, and the callback is optional.
  if (vacia && refrescar_avisos_) refrescar_avisos_();
}

void TFormStockMinRepu::Imprimir() {
  if (grid_->rowCount() == 0) {
    common::MostrarMensaje("Atención", "No hay datos para imprimir", common::TipoMensaje::Atencion);
    return;
  }
  calc::TTabla lista(ctx_, calc::TBase::Principal, "StockMinRep");
  // The printed list follows the family index, whatever column the grid is sorted by.
  lista->SetIndexName("Orden_Familia");
  lista->First();
  // The row adapter works on lista and the report on the adapter, so they are declared in that
  // order and live until the preview call returns.
  platform::binding::TDataSetRows filas(lista.t());
  TInformeStockMinRep informe(filas, [this] { return CabeceraInforme(ctx_); });
  (mostrar_ ? mostrar_ : VistaPreviaAlmacen(kTituloImprimirStockMinimo))(informe.Informe());
}

}  // namespace warehouse
