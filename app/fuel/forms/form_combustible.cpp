/*
 * Shows the refuellings of one vehicle in up to three tabs, one grid per fuel line, with totals,
 * tank counter and notes below. The page object holds the rows, the selection, the order and the
 * filter; the form passes user actions to it and then calls Pintar, which redraws from what the
 * page holds. A flag raised while drawing keeps the grid and tab signals from being taken for user
 * actions. Editors and the other windows open modally, and the page is reloaded or told of the
 * result before the redraw. Lines count from 1, tabs and arrays from 0.
 */
#include "app/fuel/forms/form_filtro_lista_combus.h"
#include "app/fuel/forms/form_combustible.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/fuel/forms/form_ed_combustible.h"
#include "app/fuel/forms/form_entra_combus.h"
#include "app/fuel/forms/form_exportar_combus.h"
#include "app/fuel/forms/form_filtro_combus_vehi.h"
#include "app/fuel/forms/form_histo_combustible.h"
#include "app/fuel/forms/form_importar_combus.h"
#include "app/fuel/forms/form_pasar_histo_combus.h"
#include "app/fuel/forms/form_sale_combus.h"
#include "app/fuel/forms/form_stock_combus.h"
#include "app/fuel/repostaje.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/columnas_peticion.h"
#include "app/kit/forms/pestanas_paginas.h"
#include "app/kit/forms/pistas_barra.h"
#include "app/kit/forms/rejillas_historico.h"
#include "app/lists/forms/columnas_lineas.h"
#include "common/excepciones.h"
#include "platform/grid/header_titles.h"

namespace fuel {
namespace {

// The consumption labels of the "Kilómetros" and "Horas" tabs.
struct TEtiquetaCifra {
  const char* titulo;
  const char* nombre;
};
constexpr TEtiquetaCifra kCifrasKm[] = {{"Total recorrido:", "TotRecoKm"},
                                        {"Total consumido:", "TotConsuKm"},
                                        {"Total importe:", "TotImporteKm"},
                                        {"Consumo medio  X 100 Km", "TotX100Km"}};
constexpr TEtiquetaCifra kCifrasHoras[] = {{"Total Horas:", "TotHoras"},
                                           {"Total consumido:", "TotConsuHoras"},
                                           {"Total importe:", "TotImporteHoras"},
                                           {"Consumo medio X Hora", "TotX1Hora"}};

// The value labels start empty and are found later by object name, so those names must match the
// ones used when the figures are shown. The sheet has no parent until it is added to a tab widget,
// which then owns it.
QWidget* HojaCifras(const TEtiquetaCifra (&cifras)[4], const char* contador) {
  auto* hoja = new QWidget;
  auto* g = new QGridLayout(hoja);
  // Pairs run down, then across: item 1 goes to row 1, columns 0 and 1; item 2 to row 0, columns 2
  // and 3.
  for (int i = 0; i < 4; ++i) {
    g->addWidget(new QLabel(QString::fromUtf8(cifras[i].titulo)), i % 2, (i / 2) * 2);
    auto* valor = new QLabel;
    valor->setObjectName(cifras[i].nombre);
    valor->setMinimumWidth(90);
    g->addWidget(valor, i % 2, (i / 2) * 2 + 1);
  }
  auto* lbl = new QLabel(QString::fromUtf8("Contador Depósito"));
  // MostrarContador looks for these two names to hide the caption together with its value.
  lbl->setObjectName(QString(contador) == "DBTContaDepo" ? "LblContador" : "LblContadorHor");
  g->addWidget(lbl, 0, 4);
  auto* valor = new QLabel;
  valor->setObjectName(contador);
  valor->setMinimumWidth(90);
  g->addWidget(valor, 0, 5);
  // The empty last column takes the spare width, which keeps the figures together on the left.
  g->setColumnStretch(6, 1);
  return hoja;
}

}  // namespace

TFormCombustible::TFormCombustible(const calc::CalcContext& ctx, QString ini, std::function<int()> vehiculo,
                                   std::function<void()> avisos, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(ini), vehiculo_(std::move(vehiculo)), avisos_(std::move(avisos)) {
  setObjectName("FormCombustible");
  setWindowTitle("Combustible");
  // ini_ already holds its own copy from the initializer list, so the parameter can be moved away
  // here; the filter and history windows go on using ini_.
  pagina_ = std::make_unique<TPaginaCombustible>(ctx_, estado_, std::move(ini));
  // "Imprimir" is on while a vehicle is shown.
  estado_.DeclararAcciones({"AccionImprimir"});
  auto* raiz = new QVBoxLayout(this);
  kit::CrearBarra<TFormCombustible>(
      this, raiz, "PnlNumRegCombus",
      {{"AccionAnadirCombus", "Añadir", &TFormCombustible::Anadir},
       {"AccionEditar", "Editar", &TFormCombustible::Editar},
       {"AccionEliminar", "Eliminar", &TFormCombustible::Eliminar},
       {"AccionImprimir", "Imprimir", &TFormCombustible::Imprimir},
       {"AccionFiltroCombus", "Filtro", &TFormCombustible::Filtrar},
       {"AccionEliminarFiltroCombus", "Eliminar Filtro", &TFormCombustible::EliminarFiltro},
       {"AccionEntraCombusDepo", "Entrada de Combustible", &TFormCombustible::EntradaCombus},
       {"AccionSaleCombusDepo", "Salida de Combustible", &TFormCombustible::SalidaCombus},
       {"AccionStockCombusDepo", "Stock de Combustible", &TFormCombustible::StockCombus},
       {"AccionPasarDatosHistoCombus", "Pasar datos al Histórico", &TFormCombustible::PasarHistorico},
       {"AccionVerHistoCombus", "Ver Histórico", &TFormCombustible::VerHistorico},
       {"AccionPasaDatosExcel", "Pasar Datos a Excel", &TFormCombustible::ExportarExcel},
       {"AccionImporDatosExcel", "Importar Datos de Escel", &TFormCombustible::ImportarExcel},
       {"AccionOcultarColumnas", "Ocultar/Visualizar Columnas", &TFormCombustible::OcultarColumnas}});
  kit::PonerPistasBarra(*this, {{"AccionAnadirCombus", "Añadir nuevo Registro"},
                                {"AccionEditar", "Editar Registro"},
                                {"AccionEliminar", "Eliminar registro"},
                                {"AccionImprimir", "Imprimir"},
                                {"AccionFiltroCombus", "Filtros"},
                                {"AccionEliminarFiltroCombus", "Elimina Filtro"},
                                {"AccionEntraCombusDepo", "Stock, Entradas y Salidas de Combustible"},
                                {"AccionSaleCombusDepo", "Stock, Entradas y Salidas de Combustible"},
                                {"AccionStockCombusDepo", "Stock, Entradas y Salidas de Combustible"},
                                {"AccionVerHistoCombus", "Histórico de Combustible"},
                                {"AccionPasaDatosExcel", "Exportar Datos a Excel"},
                                {"AccionImporDatosExcel", "Importar Excel a Bd"}});
  auto* info = new QLabel;
  info->setObjectName("PnlInfo");
  raiz->addWidget(info);

  pestanas_ = new QTabWidget(this);
  pestanas_->setObjectName("PcCombustible");
  QStringList titulos;
  for (const char* t : TitulosColumnasCombus()) titulos << QString::fromUtf8(t);
  for (int n = 1; n <= 3; ++n) {
    QTableWidget* grid = kit::CrearRejillaFilas(NombreGridCombus(n), titulos);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
    // Follows the user's row. Changes made by Pintar are ignored, and so are those of a grid other
    // than the visible line's, whose rows do not belong to the current Filas(). The row is -1 when
    // no cell is current, hence the range test.
    connect(grid, &QTableWidget::currentCellChanged, this, [this, grid](int fila) {
      if (pintando_) return;
      const auto& filas = pagina_->Filas();
      if (fila >= 0 && fila < static_cast<int>(filas.size()) && grid == Grid(std::max(pagina_->Linea(), 1))) {
        pagina_->Seleccionar(filas[static_cast<std::size_t>(fila)].codigo);
        MostrarContador();
      }
    });
    grid->horizontalHeader()->setSectionsClickable(true);
    // The page does the sorting, not the table widget: grid row f must stay the same record as
    // Filas()[f], or a click would select another refuelling.
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
      pagina_->OrdenarPorColumna(columna);
      Pintar();
    });
    grids_[static_cast<std::size_t>(n - 1)] = grid;
    // The chooser on this tab's own page (each tab keeps its own layout).
    columnas_[static_cast<std::size_t>(n - 1)] = kit::ColumnasConPeticion(
        ctx_, *grid, "AccionOcultarColumnas", QStringLiteral("Ocultar / Visualizar Columnas"), [n] {
          return kit::TPeticionColumnas{.Bandera = {}, .Modulo = kPaginaCombustible, .PagCombus = n - 1};
        });
    pestanas_->addTab(grid, QString::number(n));
    // Tabs stay hidden until Pintar shows those the page asks for.
    pestanas_->setTabVisible(n - 1, false);
  }
  connect(pestanas_, &QTabWidget::currentChanged, this, [this](int pagina) {
    if (pintando_) return;
    pagina_->CambiarPestana(pagina);
    Columnas(pagina + 1)->AplicarAlMostrar();
    Pintar();
  });
  raiz->addWidget(pestanas_, 1);

  info_ = new QTabWidget(this);
  info_->setObjectName("PcInfoCombus");
  info_->addTab(HojaCifras(kCifrasKm, "DBTContaDepo"), QString::fromUtf8("Kilómetros"));
  info_->addTab(HojaCifras(kCifrasHoras, "DBTContaDepoHor"), "Horas       ");
  auto* notas = new QLabel;
  notas->setObjectName("DbmNotas");
  notas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  notas->setWordWrap(true);
  notas->setMargin(6);
  info_->addTab(notas, "Notas");
  info_->setMaximumHeight(130);
  raiz->addWidget(info_);
  kit::EnlazarEstado(*this, estado_);
  // The tank windows and the filter also as actions (the scripted run
  // opens them by name).
  const std::pair<const char*, void (TFormCombustible::*)()> acciones[] = {
      {"AccionEntraCombusDepo", &TFormCombustible::EntradaCombus},
      {"AccionSaleCombusDepo", &TFormCombustible::SalidaCombus},
      {"AccionStockCombusDepo", &TFormCombustible::StockCombus},
      {"AccionFiltroCombus", &TFormCombustible::Filtrar},
      {"AccionPasaDatosExcel", &TFormCombustible::ExportarExcel},
      {"AccionVerHistoCombus", &TFormCombustible::VerHistorico}};
  // Each name must be that of a toolbar button created above, because its caption is read from the
  // button without a null test.
  for (const auto& [nombre, metodo] : acciones) {
    Acciones().Add({nombre, findChild<QToolButton*>(nombre)->text()});
    // The method pointer is copied into the handler, which outlives the local array.
    Acciones().OnExecute(nombre, [this, metodo = metodo] { (this->*metodo)(); });
  }
}

// The callback is dropped first, so a state change while the members are being destroyed cannot
// reach a form that is half gone.
TFormCombustible::~TFormCombustible() { estado_.AlCambiar = nullptr; }

void TFormCombustible::FormShow() {
  common::EjecutarProtegido([&] {
    // The vehicle is asked for again at each show; without a callback the page gets code 0.
    pagina_->Mostrar(vehiculo_ ? vehiculo_() : 0);
    if (pagina_->Linea() > 0) Columnas(pagina_->Linea())->AplicarAlMostrar();
    return true;
  });
  Pintar();
}

// Draws only what the page already holds, so callers must update or refresh the page first. With
// no line to show, the grids keep their old contents and just the tabs and the counter are brought
// up to date.
void TFormCombustible::Pintar() {
  pintando_ = true;
  kit::PintarPestanasPaginas(*pestanas_, pagina_->Pestanas());
  const int linea = pagina_->Linea();
  if (linea > 0) {
    QTableWidget* grid = Grid(linea);
    const std::vector<TFilaCombus>& filas = pagina_->Filas();
    grid->setRowCount(static_cast<int>(filas.size()));
    int actual = -1;
    for (int f = 0; f < static_cast<int>(filas.size()); ++f) {
      const TFilaCombus& fila = filas[static_cast<std::size_t>(f)];
      for (int c = 0; c < kColumnasCombus; ++c) {
        auto* item = new QTableWidgetItem(fila.textos[static_cast<std::size_t>(c)]);
        // Columns 2 to 15 are aligned right; 0, 1 and those from 16 on keep the default alignment.
        if (c != 0 && c != 1 && c < 16) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The table takes ownership of the item and deletes the one it replaces, so repeated
        // redraws do not pile items up.
        grid->setItem(f, c, item);
      }
      if (fila.codigo == pagina_->Actual()) actual = f;
    }
    // Putting the selection back fires currentCellChanged, which the raised flag silences. The
    // column the user was in is kept, or 0 if there was none; when the page's record is not among
    // the rows, the grid's own current cell is left alone.
    if (actual >= 0) grid->setCurrentCell(actual, grid->currentColumn() >= 0 ? grid->currentColumn() : 0);
    // Every title bold but the one of the column the grid is sorted by.
    const QString orden = pagina_->Orden(linea);
    // The order and the column's field carry different names, so they are paired by their
    // beginnings: "Orden_Fecha" goes with the first field starting with "FECHA". The search stops
    // at the first match. An empty order or one outside these three pairs leaves -1, which is no
    // column.
    const auto campos = CamposColumnasCombus(linea);
    int normal = -1;
    for (int c = 0; c < kColumnasCombus && normal < 0 && !orden.isEmpty(); ++c) {
      const QString campo = QString::fromStdString(campos[static_cast<std::size_t>(c)]);
      if ((orden.startsWith("Orden_Fecha") && campo.startsWith("FECHA")) ||
          (orden.startsWith("Orden_Deposito") && campo.startsWith("S_DEPOSITO")) ||
          (orden.startsWith("Forma_Pago") && campo.startsWith("S_FORMA_PAGO"))) {
        normal = c;
      }
    }
    platform::grid::BoldTitlesBut(*grid, normal);
    grid->setToolTip(estado_.HintRejilla(NombreGridCombus(linea)));
  }
  MostrarContador();
  pintando_ = false;
  // Runs after the flag is lowered and the grid is complete, so whoever listens sees the finished
  // state. The callback may be unset.
  if (estado_.AlCambiar) estado_.AlCambiar();
}

// Both tabs show the same counter, so both labels take their text from the one state entry,
// "DBTContaDepo". A refuelling without a counter hides value and caption alike.
void TFormCombustible::MostrarContador() {
  // The tank counter shows only for a refuelling from an own tank.
  const bool contador = pagina_->ContadorDeposito().has_value();
  for (int i = 0; i < 2; ++i) {
    if (auto* l = findChild<QLabel*>(i == 0 ? "DBTContaDepo" : "DBTContaDepoHor")) {
      l->setVisible(contador);
      l->setText(estado_.Texto("DBTContaDepo"));
    }
    if (auto* l = findChild<QLabel*>(i == 0 ? "LblContador" : "LblContadorHor")) l->setVisible(contador);
  }
}

// modo is 1 to add, 2 to edit and 3 to delete, and is cast straight to TModoEdicion, so the
// numbers must agree with that enum. Adding passes record code 0 instead of the selected one. The
// callers check beforehand that the action is allowed.
void TFormCombustible::AbrirEditor(int modo) {
  common::EjecutarProtegido([&] {
    // Activa() can be negative when no tab is active; the editor then gets 0.
    TEdicionCombustible edicion(ctx_, static_cast<TModoEdicion>(modo), pagina_->Vehiculo(),
                                std::max(pagina_->Activa(), 0), modo == 1 ? 0 : pagina_->Actual());
    TFormEdCombustible ventana(edicion, this);
    ventana.ShowModal();
    if (ventana.Aceptado()) {
      // The code is read from the edition after it was accepted, so that the page can follow the
      // record just handled. A cancelled editor leaves both the page and the notices untouched.
      pagina_->TrasEditor(modo, edicion.Codigo());
      if (avisos_) avisos_();
    }
    return true;
  });
  Pintar();
}

void TFormCombustible::Anadir() {
  if (pagina_->PuedeAnadir()) AbrirEditor(1);
}

void TFormCombustible::Editar() {
  if (pagina_->PuedeEditar()) AbrirEditor(2);
}

void TFormCombustible::Eliminar() {
  if (pagina_->PuedeEliminar()) AbrirEditor(3);
}

void TFormCombustible::Filtrar() {
  // The dialog is given a local copy, so cancelling leaves the page's own filter as it was.
  TFiltroCombusVehi filtro = pagina_->Filtro();
  TFormFiltroCombusVehi dialogo(ctx_, ini_, filtro, this);
  if (dialogo.ShowModal() == QDialog::Accepted) pagina_->FiltroAceptado(filtro);
  Pintar();
}

void TFormCombustible::EliminarFiltro() {
  pagina_->EliminarFiltro();
  if (avisos_) avisos_();
  Pintar();
}

void TFormCombustible::EntradaCombus() {
  // All three tank windows ask for the create right, the stock window included; without it nothing
  // opens.
  if (!kit::ConDerecho(ctx_, ctx_.estado->fCrear())) return;
  TFormEntraCombus ventana(ctx_, this);
  ventana.ShowModal();
  if (avisos_) avisos_();
}

void TFormCombustible::SalidaCombus() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fCrear())) return;
  TFormSaleCombus ventana(ctx_, this);
  ventana.ShowModal();
}

void TFormCombustible::StockCombus() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fCrear())) return;
  TFormStockCombus ventana(ctx_, "Stock de Combustibles", this);
  ventana.ShowModal();
  if (avisos_) avisos_();
}

void TFormCombustible::ExportarExcel() {
  TFormFiltroExcelCombusVehi ventana(ctx_, false, pagina_->Vehiculo(), ctx_.estado->FiltroVehiculos, {}, nullptr, this);
  ventana.ShowModal();
  // Returns the keyboard to the visible grid, if there is a line to show.
  if (pagina_->Linea() > 0) Grid(pagina_->Linea())->setFocus();
}

void TFormCombustible::Imprimir() {
  TFormFiltroListaCombus dialogo(ctx_, pagina_->Vehiculo(), ctx_.estado->FiltroVehiculos, false, this);
  dialogo.ShowModal();
}

void TFormCombustible::PasarHistorico() {
  TFormPasarDatosHistoCombusVehi dialogo(ctx_, pagina_->Vehiculo(), ctx_.estado->FiltroVehiculos, this);
  dialogo.ShowModal();
  // Pintar does not reload anything, so the rows must be fetched again before it when records were
  // passed to the history.
  if (dialogo.Aceptado()) pagina_->Refrescar();
  Pintar();
}

void TFormCombustible::VerHistorico() {
  TFormHistoCombustible ventana(ctx_, ini_, this);
  ventana.ShowModal();
  // The history window reports whether it changed anything; only then are the rows reloaded, while
  // the redraw happens either way.
  if (ventana.Cambiado()) pagina_->Refrescar();
  Pintar();
}

void TFormCombustible::ImportarExcel() {
  common::EjecutarProtegido([&] {
    // Reload and notices follow only when the import returns true.
    if (ImportarCombusDesdePagina(ctx_, this)) {
      pagina_->Refrescar();
      if (avisos_) avisos_();
    }
    return true;
  });
  Pintar();
}

// Each tab has its own column chooser, so the action of the visible line is triggered; with no
// line there is no grid to arrange and nothing happens.
void TFormCombustible::OcultarColumnas() {
  const int linea = pagina_->Linea();
  if (linea > 0) Columnas(linea)->Accion()->trigger();
}

}  // namespace fuel
