/*
 * Shows the archived vehicles beside the refuellings of the selected one, and deletes, returns,
 * filters, searches, prints and exports them. LlenarVehiculos loads the vehicle list and picks the
 * current row, pagina_ then loads that vehicle's lines, and Pintar copies them to the grids and
 * sets which actions are enabled. Handlers that change data or the filter end in Pintar, directly
 * or through LlenarVehiculos. pintando_ is shared by the painting code and the grid and tab
 * signals, which do nothing while it is set. cambiado_ tells the opener that rows were deleted or
 * returned.
 */
#include "app/fuel/forms/form_histo_combustible.h"

#include <QAction>
#include <QKeySequence>
#include <algorithm>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/historico.h"
#include "app/fuel/forms/form_exportar_combus.h"
#include "app/fuel/forms/form_filtro_combus_vehi.h"
#include "app/fuel/forms/form_retorna_histo_combus.h"
#include "app/fuel/forms/informe_lista_combus_rep.h"
#include "app/fuel/historico_combus.h"
#include "app/kit/buscar_vehiculo_histo.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/kit/forms/columnas_peticion.h"
#include "app/kit/forms/pestanas_paginas.h"
#include "app/kit/forms/rejillas_historico.h"
#include "app/lists/forms/columnas_lineas.h"
#include "common/buscar_texto.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/vista_previa.h"

namespace fuel {
namespace {

// The fuel history's block of the column chooser's pages.
constexpr std::uint8_t kModuloHistoCombus = 77;

}  // namespace

TFormHistoCombustible::TFormHistoCombustible(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(std::move(ini)) {
  setObjectName("TFormHistoCombustible");
  setWindowTitle("Histórico de Combustible");
  resize(1100, 662);
  // Created before the grids because their handlers and Pintar use it. The page receives estado_,
  // which is declared ahead of pagina_ and so is destroyed after it.
  pagina_ = std::make_unique<TPaginaCombustible>(ctx_, estado_, ini_, true);
  estado_.DeclararAcciones({"AccionEliminarRegistroSele", "AccionEliminarMatriSele", "AccionEliminarTodos",
                            "AccionRetornar", "AccionPasaDatosExcelHisto", "AccionFiltroHistoCombus",
                            "AccionEliminarFiltroHistoCombus", "AccionEliminarHistoMatri", "AccionImprimir",
                            "AccionBuscar", "AccionBuscarSiguiente"});
  auto* raiz = new QVBoxLayout(this);
  kit::CrearBarra<TFormHistoCombustible>(
      this, raiz, "PnlNumReg",
      {{"AccionEliminarRegistroSele", "Registro Seleccionado", &TFormHistoCombustible::EliminarRegistro},
       {"AccionEliminarMatriSele", "Registros de Matrícula Seleccionada", &TFormHistoCombustible::EliminarMatricula},
       {"AccionEliminarTodos", "Todos los registros", &TFormHistoCombustible::EliminarTodos},
       {"AccionEliminarHistoMatri", "Eliminar Matrícula", &TFormHistoCombustible::EliminarHistoMatri},
       {"AccionFiltroHistoCombus", "Filtro Histo Combus", &TFormHistoCombustible::Filtrar},
       {"AccionEliminarFiltroHistoCombus", "Eliminar Filtro", &TFormHistoCombustible::EliminarFiltro},
       {"AccionRetornar", "Retornar Datos a Bd original", &TFormHistoCombustible::Retornar},
       {"AccionPasaDatosExcelHisto", "Pasar Datos a Excel", &TFormHistoCombustible::ExportarExcel},
       {"AccionImprimir", "Imprimir", &TFormHistoCombustible::Imprimir},
       {"AccionBuscar", "Buscar Matrícula", &TFormHistoCombustible::BuscarCombus},
       {"AccionBuscarSiguiente", "Buscar Siguiente", &TFormHistoCombustible::BuscarSiguienteCombus}});
  if (auto* b = findChild<QToolButton*>("AccionBuscar")) b->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
  auto* partido = new QSplitter(this);
  matriculas_ =
      kit::CrearRejillaFilas("GridHistoMatri", {"Matrícula", "Código", "Tipo Vehículo", "Empresa"});
  partido->addWidget(matriculas_);
  auto* derecha = new QWidget;
  auto* capa = new QVBoxLayout(derecha);
  capa->setContentsMargins(0, 0, 0, 0);
  auto* info = new QLabel;
  info->setObjectName("PnlInfo");
  capa->addWidget(info);
  pestanas_ = new QTabWidget;
  pestanas_->setObjectName("PcHistoCombus");
  QStringList titulos;
  for (const char* t : TitulosColumnasCombus()) titulos << QString::fromUtf8(t);
  for (int n = 1; n <= 3; ++n) {
    QTableWidget* grid = kit::CrearRejillaFilas("GridHistoCombus" + QString::number(n), titulos);
    // Filling a grid also moves its current cell, hence the pintando_ test. The row must exist in
    // the page and the signal must come from the active grid. Linea() may be 0 when no tab
    // applies, and std::max turns that into 1 so that Grid never indexes position -1.
    connect(grid, &QTableWidget::currentCellChanged, this, [this, grid](int fila) {
      if (pintando_) return;
      const auto& filas = pagina_->Filas();
      if (fila >= 0 && fila < static_cast<int>(filas.size()) && grid == Grid(std::max(pagina_->Linea(), 1)))
        pagina_->Seleccionar(filas[static_cast<std::size_t>(fila)].codigo);
    });
    grids_[static_cast<std::size_t>(n - 1)] = grid;
    // The grid's saved layout and its pop-up column chooser.
    columnas_[static_cast<std::size_t>(n - 1)] = kit::ColumnasConPeticion(
        ctx_, *grid, "AccionOcultarColumnas", QStringLiteral("Ocultar/Visualizar Columnas "), [n] {
          return kit::TPeticionColumnas{.Bandera = {}, .Modulo = kModuloHistoCombus, .PagHistoCombus = n - 1};
        });
    pestanas_->addTab(grid, QString::number(n));
    // The tabs start hidden, and Pintar later shows those that pagina_->Pestanas() calls for.
    pestanas_->setTabVisible(n - 1, false);
  }
  // Connected after the tabs are added, because the first addTab already changes the current tab.
  // The page switches line first, so that Linea(), the saved layout and the painted rows belong to
  // the new tab.
  connect(pestanas_, &QTabWidget::currentChanged, this, [this](int p) {
    if (pintando_) return;
    pagina_->CambiarPestana(p);
    if (pagina_->Linea() > 0) Columnas(pagina_->Linea())->AplicarAlMostrar();
    Pintar();
  });
  capa->addWidget(pestanas_, 1);
  auto* cifras = new QHBoxLayout;
  const std::pair<const char*, const char*> etiquetas[] = {
      {"Total recorrido:", "TotRecoKm"},  {"Total consumido:", "TotConsuKm"},
      {"Total importe:", "TotImporteKm"}, {"Consumo medio  X 100 Km", "TotX100Km"},
      {"Total Horas:", "TotHoras"},       {"Consumo medio X Hora", "TotX1Hora"}};
  for (const auto& [titulo, nombre] : etiquetas) {
    cifras->addWidget(new QLabel(QString::fromUtf8(titulo)));
    auto* valor = new QLabel;
    valor->setObjectName(nombre);
    cifras->addWidget(valor);
  }
  cifras->addStretch(1);
  capa->addLayout(cifras);
  partido->addWidget(derecha);
  partido->setStretchFactor(1, 1);
  raiz->addWidget(partido, 1);
  connect(matriculas_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    // These fields must keep the order of the grid's titles and of the texts in LlenarVehiculos.
    // The signal gives the logical column, so a click on "Código" gives 1 and sorts by COD_UNIDAD
    // even if the user has moved the columns.
    static const char* const campos[] = {"MATRICULA", "COD_UNIDAD", "S_TIPOVEHI", "S_EMPRESA"};
    if (c < 0 || c >= 4) return;
    // The choice goes through ini_, from which LlenarVehiculos and BuscarEnMatri read the order
    // back.
    orden_matri_.Elegir(QLatin1String(campos[c]), ini_);
    LlenarVehiculos();
  });
  // The vehicles' pop-up: the search and the column chooser (layout
  // "GridHistoMatri", as the other history screens).
  columnas_matri_ = kit::ColumnasConPeticion(
      ctx_, *matriculas_, "AccionOcultarColumnasHistoMatri", QStringLiteral("Ocultar / Visualizar Columnas"),
      [] {
        return kit::TPeticionColumnas{QStringLiteral("fConfigGridHistoMatri"), kModuloHistoCombus};
      });
  // The chooser's action is taken out here and added again after the loop, which puts it below the
  // two search entries in the pop-up.
  matriculas_->removeAction(columnas_matri_->Accion());
  const std::pair<const char*, void (TFormHistoCombustible::*)()> menu_matri[] = {
      {"Buscar", &TFormHistoCombustible::BuscarMatri}, {"Repetir Busqueda", &TFormHistoCombustible::RepetirBuscarMatri}};
  for (const auto& [texto, accion] : menu_matri) {
    // The grid has to be the parent, since Pintar finds these two actions by name among the grid's
    // children to enable them.
    auto* a = new QAction(QString::fromUtf8(texto), matriculas_);
    a->setObjectName(accion == &TFormHistoCombustible::BuscarMatri ? "AccionBuscarHistoMatri"
                                                                  : "AccionRepiteBuscarHistoMatri");
    connect(a, &QAction::triggered, this, accion);
    matriculas_->addAction(a);
  }
  matriculas_->addAction(columnas_matri_->Accion());
  connect(matriculas_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    // vehiculos_ runs parallel to the grid rows, so the row number is the index of the vehicle.
    // Row -1, sent when the grid loses its current cell, is ignored.
    if (pintando_ || fila < 0 || fila >= static_cast<int>(vehiculos_.size())) return;
    pagina_->Mostrar(vehiculos_[static_cast<std::size_t>(fila)]);
    Pintar();
  });
  // The print menu: the fuel listing, then a sub-menu per report family.
  menu_imprimir_ = new QMenu(this);
  menu_imprimir_->setObjectName("PmImprimir");
  QMenu* submenu = nullptr;
  TFamiliaHistoCombus familia = TFamiliaHistoCombus::Combustible;
  // The entries must come grouped by family, with Combustible first. Those go straight into the
  // menu while submenu is null, and a sub-menu opens whenever the family changes. A Combustible
  // entry placed later would land in the last sub-menu opened, and a family split in two would get
  // two sub-menus.
  for (const TAccionInformeHistoCombus& a : AccionesInformeHistoCombus()) {
    if (a.familia != TFamiliaHistoCombus::Combustible && (submenu == nullptr || a.familia != familia)) {
      submenu = menu_imprimir_->addMenu(QString::fromUtf8(TituloFamiliaHistoCombus(a.familia)));
      familia = a.familia;
    }
    auto* accion = new QAction(QString::fromUtf8(a.texto), this);
    accion->setObjectName(QLatin1String(a.nombre));
    // The entry is captured by reference, so the table of reports has to outlive the actions.
    connect(accion, &QAction::triggered, this, [this, &a] { ImprimirHisto(a); });
    (submenu != nullptr ? submenu : menu_imprimir_)->addAction(accion);
  }
  kit::EnlazarEstado(*this, estado_);
}

// Detaches the callback before the members and child widgets are destroyed, so a late change of
// state cannot call into a half-destroyed window.
TFormHistoCombustible::~TFormHistoCombustible() { estado_.AlCambiar = nullptr; }

// The list is loaded when the window shows and not in the constructor, so a vehicle filter or
// order saved in between is picked up.
void TFormHistoCombustible::FormShow() {
  common::EjecutarProtegido([&] {
    LlenarVehiculos();
    return true;
  });
}

void TFormHistoCombustible::hideEvent(QHideEvent* evento) {
  pagina_->Cerrar();
  common::tFormBase::hideEvent(evento);
}

// Reloads the vehicles and keeps the selection where it can. With 12, 15 and 20 listed and 15
// shown, row 1 stays current. Once 15 is gone, no row matches and actual stays 0, which selects
// 12. An empty list shows vehicle 0, meaning none.
void TFormHistoCombustible::LlenarVehiculos() {
  const int antes = pagina_->Vehiculo();
  vehiculos_.clear();
  // The archived vehicles the vehicle-history filter lets through, in the
  // order a title click chose (HistoMatri / IndiceMatri).
  orden_matri_.Leer(ini_);
  const std::vector<kit::TVehiculoHisto> lista =
      kit::VehiculosHistorico(ctx_, kit::LeerFiltroHistoVehiculos(ini_), orden_matri_.Indice());
  // Keeps the row handler from loading a vehicle for each cell change during the fill. The page is
  // then told once, below, after the flag is cleared.
  pintando_ = true;
  matriculas_->setRowCount(0);
  int actual = 0;
  for (const kit::TVehiculoHisto& v : lista) {
    const int fila = matriculas_->rowCount();
    matriculas_->insertRow(fila);
    if (v.CodMatri == antes) actual = fila;
    vehiculos_.push_back(v.CodMatri);
    const QString textos[] = {v.Matricula, v.CodUnidad, v.STipoVehi, v.SEmpresa};
    for (int c = 0; c < 4; ++c) matriculas_->setItem(fila, c, new QTableWidgetItem(textos[c]));
  }
  if (!vehiculos_.empty()) matriculas_->setCurrentCell(actual, 0);
  pintando_ = false;
  pagina_->Mostrar(vehiculos_.empty() ? 0 : vehiculos_[static_cast<std::size_t>(actual)]);
  Pintar();
}

// Brings the window in line with pagina_ without loading anything itself. It can be called again
// at any time, as the tabs, rows and enabled actions are worked out afresh.
void TFormHistoCombustible::Pintar() {
  pintando_ = true;
  kit::PintarPestanasPaginas(*pestanas_, pagina_->Pestanas());
  const int linea = pagina_->Linea();
  // The saved layouts, each grid the first time it shows.
  columnas_matri_->AplicarAlMostrar();
  if (linea > 0) Columnas(linea)->AplicarAlMostrar();
  for (int n = 1; n <= 3; ++n) {
    QTableWidget* grid = Grid(n);
    // The grids of the other lines are emptied, so rows are held by the active grid alone. When
    // linea is 0 no n matches and the three end up empty.
    if (n != linea) {
      grid->setRowCount(0);
      continue;
    }
    const std::vector<TFilaCombus>& filas = pagina_->Filas();
    grid->setRowCount(static_cast<int>(filas.size()));
    for (int f = 0; f < static_cast<int>(filas.size()); ++f) {
      for (int c = 0; c < kColumnasCombus; ++c)
        grid->setItem(f, c, new QTableWidgetItem(filas[static_cast<std::size_t>(f)].textos[static_cast<std::size_t>(c)]));
      if (filas[static_cast<std::size_t>(f)].codigo == pagina_->Actual()) grid->setCurrentCell(f, 0);
    }
  }
  const bool hay = !pagina_->Filas().empty();
  estado_.PonerTexto("PnlNumReg", QString::number(pagina_->Filas().size()));
  estado_.HabilitarAccion("AccionEliminarRegistroSele", hay);
  estado_.HabilitarAccion("AccionEliminarMatriSele", hay);
  estado_.HabilitarAccion("AccionEliminarTodos", !vehiculos_.empty());
  estado_.HabilitarAccion("AccionRetornar", hay);
  estado_.HabilitarAccion("AccionPasaDatosExcelHisto", !vehiculos_.empty());
  estado_.HabilitarAccion("AccionImprimir", !vehiculos_.empty());
  estado_.HabilitarAccion("AccionFiltroHistoCombus", !vehiculos_.empty());
  estado_.HabilitarAccion("AccionEliminarHistoMatri", pagina_->Vehiculo() > 0);
  estado_.HabilitarAccion("AccionEliminarFiltroHistoCombus", pagina_->HayFiltro());
  estado_.HabilitarAccion("AccionBuscar", hay);
  estado_.HabilitarAccion("AccionBuscarSiguiente", hay && buscado_combus_);
  // The pop-up's actions are not declared in estado_, so they are enabled directly.
  if (auto* a = matriculas_->findChild<QAction*>("AccionBuscarHistoMatri")) a->setEnabled(!vehiculos_.empty());
  if (auto* a = matriculas_->findChild<QAction*>("AccionRepiteBuscarHistoMatri"))
    a->setEnabled(!vehiculos_.empty() && buscado_matri_);
  pintando_ = false;
  if (estado_.AlCambiar) estado_.AlCambiar();
}

bool TFormHistoCombustible::Confirmar(const QString& texto) const {
  return common::MostrarPregunta("Atención", texto, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

void TFormHistoCombustible::EliminarRegistro() {
  if (!pagina_->PuedeEliminar()) return;
  if (!Confirmar(QString::fromUtf8("¿Desea ELIMINAR el registro seleccionado del Histórico?"))) return;
  common::EjecutarProtegido([&] {
    // The delete stands to the left of || on purpose. With the operands swapped, a cambiado_
    // already true from an earlier change would short-circuit and the row would not be deleted.
    cambiado_ = BorrarHistoCombus(ctx_, " Where Codigo = " + std::to_string(pagina_->Actual())) > 0 || cambiado_;
    return true;
  });
  pagina_->Refrescar();
  Pintar();
}

void TFormHistoCombustible::EliminarMatricula() {
  // The vehicle test matters beyond an empty selection: EliminarTodos passes 0 to the same
  // condition to reach every vehicle, so letting 0 through would widen this delete to all of them.
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar()) || pagina_->Vehiculo() <= 0) return;
  if (!Confirmar(QString::fromUtf8("¿Desea ELIMINAR los registros de la matrícula seleccionada del Histórico?")))
    return;
  common::EjecutarProtegido([&] {
    cambiado_ = BorrarHistoCombus(ctx_, CondicionRegistrosCombus(pagina_->Vehiculo(), pagina_->Filtro())) > 0 ||
                cambiado_;
    return true;
  });
  pagina_->Refrescar();
  Pintar();
}

void TFormHistoCombustible::EliminarTodos() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fEliminar())) return;
  if (!Confirmar(QString::fromUtf8("¿Desea ELIMINAR todos los registros del Histórico de Combustible?"))) return;
  common::EjecutarProtegido([&] {
    // Vehicle 0 lifts the limit to one vehicle, but the page's filter still applies. With a date
    // range set, rows outside it are kept.
    cambiado_ = BorrarHistoCombus(ctx_, CondicionRegistrosCombus(0, pagina_->Filtro())) > 0 || cambiado_;
    return true;
  });
  pagina_->Refrescar();
  Pintar();
}

void TFormHistoCombustible::EliminarHistoMatri() {
  if (pagina_->Vehiculo() <= 0) return;
  common::EjecutarProtegido([&] {
    // The questions and warnings come from BorrarMatriculaHisto through the two callbacks, so
    // nothing is asked beforehand. Any result other than Borrado leaves cambiado_ as it was.
    const calc::TResultadoBorrado r = calc::BorrarMatriculaHisto(
        ctx_, pagina_->Vehiculo(), [this](const QString& texto) { return Confirmar(texto); },
        [](const QString& titulo, const QString& texto) {
          common::MostrarMensaje(titulo, texto, common::TipoMensaje::Atencion);
        });
    if (r == calc::TResultadoBorrado::Borrado) cambiado_ = true;
    return true;
  });
  // The vehicle itself may be gone, so the whole list is reloaded, where the row deletes need just
  // Refrescar and Pintar.
  LlenarVehiculos();
}

void TFormHistoCombustible::Retornar() {
  bool aceptado = false;
  {
    // criterios_retorno_ is a member, so the criteria survive from one opening to the next. The
    // inner block destroys the dialog before the page is refreshed.
    TFormFiltroRetornaHistoCombus dialogo(ctx_, pagina_->Vehiculo(), criterios_retorno_, pagina_->Filtro(), this);
    dialogo.ShowModal();
    aceptado = dialogo.Aceptado();
  }
  if (!aceptado) return;
  cambiado_ = true;
  pagina_->Refrescar();
  Pintar();
}

void TFormHistoCombustible::Filtrar() {
  // The dialog works over this copy, and the page takes it only when accepted. The history section
  // keeps these criteria apart from those saved for the live page.
  TFiltroCombusVehi filtro = pagina_->Filtro();
  TFormFiltroCombusVehi dialogo(ctx_, ini_, filtro, this, kSeccionHistoCombusVehi);
  if (dialogo.ShowModal() == QDialog::Accepted) pagina_->FiltroAceptado(filtro);
  Pintar();
}

void TFormHistoCombustible::EliminarFiltro() {
  pagina_->EliminarFiltro();
  Pintar();
}

void TFormHistoCombustible::BuscarEnCombus(bool repetir) {
  if (!common::HayRegistros(static_cast<long long>(pagina_->Filas().size()))) return;
  common::EjecutarProtegido([&] {
    // The search runs over the page's own rows, and Pintar then marks the current one. buscar_ is
    // shared with the vehicle search, so both use the same search window object.
    pagina_->Buscar([this, repetir](engine::TDataSet& filas) {
      return kit::BuscarTextoEnDatos(filas, repetir, buscar_, this, QStringLiteral("Matriculas"));
    });
    return true;
  });
  // Set whether or not the text was found: having searched once is what enables "Buscar
  // Siguiente".
  buscado_combus_ = true;
  Pintar();
}

void TFormHistoCombustible::BuscarCombus() { BuscarEnCombus(false); }
void TFormHistoCombustible::BuscarSiguienteCombus() { BuscarEnCombus(true); }

void TFormHistoCombustible::BuscarEnMatri(bool repetir) {
  if (!common::HayRegistros(static_cast<long long>(vehiculos_.size()))) return;
  int hallado = 0;
  common::EjecutarProtegido([&] {
    // The order and the vehicle filter are read again so that the search goes through the vehicles
    // in the sequence of the list, starting from the one shown.
    orden_matri_.Leer(ini_);
    hallado = kit::BuscarVehiculoHistorico(
        ctx_, kit::LeerFiltroHistoVehiculos(ini_), pagina_->Vehiculo(),
        [this, repetir](engine::TDataSet& filas) {
          return kit::BuscarTextoEnDatos(filas, repetir, buscar_, this, QStringLiteral("Matriculas"));
        },
        orden_matri_.Indice());
    return true;
  });
  buscado_matri_ = true;
  // The offset in vehiculos_ is the grid row: with 12, 15 and 20 listed, finding 20 selects row 2.
  // pintando_ is clear here, so the row handler loads the vehicle. hallado stays 0 when nothing is
  // found, and the selection does not move.
  const auto it = std::find(vehiculos_.begin(), vehiculos_.end(), hallado);
  // The row change shows the vehicle found.
  if (hallado > 0 && it != vehiculos_.end()) matriculas_->setCurrentCell(static_cast<int>(it - vehiculos_.begin()), 0);
  // Needed even when the row does not change, as it enables "Repetir Busqueda" after the first
  // search.
  Pintar();
}

void TFormHistoCombustible::BuscarMatri() { BuscarEnMatri(false); }
void TFormHistoCombustible::RepetirBuscarMatri() { BuscarEnMatri(true); }

void TFormHistoCombustible::OcultarColumnas() {
  const int linea = pagina_->Linea();
  if (linea > 0) Columnas(linea)->Accion()->trigger();
}

// popup returns at once, and the report runs later from the triggered action.
void TFormHistoCombustible::Imprimir() { menu_imprimir_->popup(QCursor::pos()); }

void TFormHistoCombustible::ImprimirHisto(const TAccionInformeHistoCombus& accion) {
  // Reports on a single vehicle need one selected. The others take their vehicles from the
  // vehicle-history filter, read at the moment of printing.
  if (accion.solo_uno && pagina_->Vehiculo() <= 0) return;
  const auto mostrar = MostrarInforme ? MostrarInforme : [](platform::report::Report& r) { common::MostrarVistaPrevia(r); };
  common::EjecutarProtegido([&] {
    return ImprimirListaCombus(ctx_, CriteriosInformeHistoCombus(pagina_->Filtro(), accion),
                               InformeHistoCombus(accion.familia), pagina_->Vehiculo(),
                               kit::LeerFiltroHistoVehiculos(ini_), mostrar, true);
  });
}

void TFormHistoCombustible::ExportarExcel() {
  // Exporting alters no archived row, so the window is neither repainted nor marked as changed
  // afterwards.
  TFormFiltroExcelCombusVehi ventana(ctx_, true, pagina_->Vehiculo(), {}, {}, nullptr, this);
  ventana.ShowModal();
}

}  // namespace fuel
