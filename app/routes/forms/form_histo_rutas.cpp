/*
 * Holds two windows: TFormFiltroHistoRutas, which passes route sheets to the history by criteria,
 * and TFormHistoRutas, which browses that history. The browser's state lives in pagina_, and the
 * widgets are only painted from it, in a cascade: PintarVehiculos calls PintarHojas, which calls
 * PintarLineas. A change of row tells pagina_ first and then repaints only the levels below. The
 * vehicle and sheet grids are filled with their signals blocked, or painting would count as a
 * selection. FormShow loads the page and starts the first cascade; finishing the dialog closes the
 * page.
 */
#include "app/routes/forms/form_histo_rutas.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/kit/documento_escaneado.h"
#include "app/kit/forms/elegir_excel.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/kit/forms/menu_botones.h"
#include "app/kit/forms/navegador_rejilla.h"
#include "app/lists/forms/columnas_lineas.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/routes/forms/form_filtro_lista_rutas.h"
#include "app/routes/forms/form_filtro_rutas.h"
#include "app/routes/forms/pie_hoja_forms.h"
#include "app/routes/exportar_rutas.h"
#include "app/routes/historico_rutas.h"
#include "common/buscar_texto.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "platform/flow_layout.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/grid/header_titles.h"

namespace routes {

namespace {

const char* const kConductorPasoRutas = "Conductor";
const char* const kServicioPasoRutas = "Servicio";
// An action of the window that opened the screen (the main window's
// archived-vehicle filters), or null when none of the owners has it.
// The fields of the archived vehicles' columns.
const char* const kCamposHistoMatriRutas[] = {"MATRICULA", "COD_UNIDAD", "S_TIPOVEHI", "S_EMPRESA"};

// Refills a grid and puts the current row back on the line whose code is `actual`. Signals stay
// blocked meanwhile; otherwise setCurrentCell on the sheets grid would run its handler and choose
// and paint the sheet a second time.
void LlenarRejillaHistoRutas(QTableWidget& g, const std::vector<TFilaRuta>& filas, int actual) {
  const QSignalBlocker bloqueo(&g);
  app::lists::VaciarRejillaLineas(g);
  int fila_actual = -1;
  for (const TFilaRuta& f : filas) {
    // The count before adding is the index the new row will get: with two rows present, the match
    // is row 2.
    if (f.codigo == actual) fila_actual = g.rowCount();
    app::lists::AnadirFilaLinea(g, f.codigo, f.textos);
  }
  if (fila_actual >= 0) g.setCurrentCell(fila_actual, 0);
}

QLabel* EtiquetaHistoRutas(QWidget* padre, const char* nombre) {
  auto* l = new QLabel(padre);
  l->setObjectName(QLatin1String(nombre));
  return l;
}

}  // namespace

TFormFiltroHistoRutas::TFormFiltroHistoRutas(const calc::CalcContext& ctx, int vehiculo, QWidget* owner,
                                             int empresaHisto)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormFiltroHistoRutas"),
                               std::make_unique<kit::TCriteriosDialogoHisto>(ctx), QStringLiteral("RgVehiSele"),
                               {QStringLiteral("Vehículo seleccionado"), QStringLiteral("Todos los Vehículos")}, 2,
                               owner),
      vehiculo_(vehiculo) {
  Controles().OcultarTaller();
  // The combo's own contents are replaced by the drivers ConductoresPasoRutas gives for
  // `empresaHisto`. The blank first item carries code 0, and each other item carries its driver's
  // code as data, not its position.
  QComboBox* conductores = Controles().AnadirCriterio(kConductorPasoRutas, QStringLiteral("Conductor"),
                                                      "CbConductor", "Conductores", "CONDUCTOR", "BtnEliminaFiltroC");
  conductores->clear();
  conductores->addItem(QString(), 0);
  for (const auto& [codigo, nombre] : ConductoresPasoRutas(ctx, empresaHisto)) conductores->addItem(nombre, codigo);
  Controles().AnadirCriterio(kServicioPasoRutas, QStringLiteral("Servicio"), "CbServicio", "ServicioRuta", "SERVICIO",
                             "BtnEliminaFiltroSR");
  connect(BtnAceptar, &QPushButton::clicked, this, &TFormFiltroHistoRutas::Aceptar);
}

// Passes the sheets that meet the criteria to the history. The vehicle goes in together with
// Seleccion, and AceptarPasoHistoRutas receives both to settle the scope. This method does not
// close the dialog, so it can run several times.
void TFormFiltroHistoRutas::Aceptar() {
  const kit::TCriteriosHisto& c = reglas_->Criterios();
  TCriteriosPasoRutas paso;
  paso.vehiculo = vehiculo_;
  paso.conductor = c.Otro(kConductorPasoRutas);
  paso.servicio = c.Otro(kServicioPasoRutas);
  paso.desde = c.Desde;
  paso.hasta = c.Hasta;
  common::EjecutarProtegido([&] {
    const int movidas = AceptarPasoHistoRutas(ctx_, c.Seleccion, paso);
    // Adds up over repeated accepts and leaves out results of 0 or below: 3, then -1, then 2 makes
    // 5.
    if (movidas > 0) movidas_ += movidas;
    return true;
  });
}

// Builds the widgets and connections only; the rows come later, in FormShow.
TFormHistoRutas::TFormHistoRutas(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), pagina_(ctx, std::move(rutaIni)) {
  setObjectName("TFormHistoRutas");
  setWindowTitle("Histórico de Rutas");
  setMinimumSize(784, 589);
  resize(1000, 640);
  auto* raiz = new QVBoxLayout(this);
  auto* partido = new QSplitter(Qt::Horizontal, this);
  partido->setChildrenCollapsible(false);
  raiz->addWidget(partido, 1);
  // Left: the archived vehicles.
  auto* panel_matri = new QWidget(partido);
  panel_matri->setObjectName("PnlMatri");
  panel_matri->setMinimumWidth(150);
  panel_matri->setMaximumWidth(580);
  auto* capa_matri = new QVBoxLayout(panel_matri);
  capa_matri->setContentsMargins(0, 0, 0, 0);
  vehiculos_ = new QTableWidget(panel_matri);
  vehiculos_->setObjectName("GridHistoMatri");
  app::lists::PrepararRejillaLineas(*vehiculos_, {"Matrícula", "Código", "Tipo Vehículo", "Empresa"});
  auto* barra_matri = new QHBoxLayout;
  num_matri_ = EtiquetaHistoRutas(panel_matri, "PnlNumRegMatri");
  barra_matri->addWidget(num_matri_);
  barra_matri->addWidget(kit::NavegadorRejilla(panel_matri, *vehiculos_, "NavegadorMatri"));
  barra_matri->addStretch(1);
  capa_matri->addLayout(barra_matri);
  capa_matri->addWidget(vehiculos_, 1);
  // Right: the archived sheets and their lines.
  auto* derecha = new QWidget(partido);
  auto* capa = new QVBoxLayout(derecha);
  capa->setContentsMargins(0, 0, 0, 0);
  auto* barra = new platform::TFlowLayout;
  num_reg_ = EtiquetaHistoRutas(derecha, "PnlNumReg");
  barra->addWidget(num_reg_);
  struct TBotonHistoRutas {
    const char *nombre, *texto;
    void (TFormHistoRutas::*accion)();
  };
  // The object names are more than labels: PintarHojas and PintarLineas find the buttons by them
  // to enable or disable them, and the sheets' menu is built from them. A renamed button would be
  // skipped by those lookups without any error.
  const TBotonHistoRutas botones[] = {{"BtnEliminar", "Eliminar registro", &TFormHistoRutas::Eliminar},
                                      {"BtnFiltrar", "Filtrar", &TFormHistoRutas::Filtrar},
                                      {"BtnEliminarFiltro", "Eliminar Filtro", &TFormHistoRutas::EliminarFiltro},
                                      {"BtnImprimir", "Imprimir", &TFormHistoRutas::Imprimir},
                                      {"BtnDocEscaneadoA", "Ver documento asociado (anverso)",
                                       &TFormHistoRutas::VerAnverso},
                                      {"BtnDocEscaneadoR", "Ver documento asociado (reverso)",
                                       &TFormHistoRutas::VerReverso},
                                      {"BtnExcel", "Pasar Datos a Excel", &TFormHistoRutas::ExportarExcel}};
  for (const auto& [nombre, texto, accion] : botones) {
    auto* b = new QPushButton(QString::fromUtf8(texto), derecha);
    b->setObjectName(QLatin1String(nombre));
    connect(b, &QPushButton::clicked, this, accion);
    barra->addWidget(b);
  }
  capa->addLayout(barra);
  auto* division = new QSplitter(Qt::Vertical, derecha);
  capa->addWidget(division, 1);
  hojas_ = new QTableWidget(division);
  hojas_->setObjectName("GridHistoRutas");
  // These titles must stay in step with CamposHojas(true), which the title click handler uses to
  // turn a column number into a field.
  app::lists::PrepararRejillaLineas(*hojas_, TitulosHojas(true));
  auto* abajo = new QWidget(division);
  abajo->setObjectName("PnlBdAux");
  auto* capa_abajo = new QVBoxLayout(abajo);
  capa_abajo->setContentsMargins(0, 0, 0, 0);
  auto* estado = new QHBoxLayout;
  info_ = EtiquetaHistoRutas(abajo, "PnlInfoHistoRutas");
  total_ = EtiquetaHistoRutas(abajo, "LblTotal");
  estado->addWidget(info_, 1);
  estado->addWidget(total_);
  capa_abajo->addLayout(estado);
  pestanas_ = new QTabWidget(abajo);
  pestanas_->setObjectName("PcInfoHistoRutas");
  itinerarios_ = new QTableWidget(pestanas_);
  itinerarios_->setObjectName("GridItinerarios");
  app::lists::PrepararRejillaLineas(*itinerarios_, TitulosItinerarios());
  gastos_ = new QTableWidget(pestanas_);
  gastos_->setObjectName("GridGastos");
  app::lists::PrepararRejillaLineas(*gastos_, TitulosGastos());
  combus_ = new TPestanasCombusRuta(ctx_, TRejillaCombus::Historico, "PcHistoCombusRuta", "GridCombus", false,
                                    pestanas_);
  // The tab in front is stored by index: 0 itineraries, 1 fuel, 2 expenses, then those
  // AnadirPestanasPieHoja adds. Reordering them would make a stored index open a different tab.
  pestanas_->addTab(itinerarios_, "Itinerarios");
  pestanas_->addTab(combus_, "Combustible");
  pestanas_->addTab(gastos_, "Gastos");
  pie_ = AnadirPestanasPieHoja(*pestanas_);
  capa_abajo->addWidget(pestanas_, 1);
  // Only the right side stretches, so extra window width goes to the sheets and the vehicle list
  // keeps its width.
  partido->setStretchFactor(1, 1);
  partido->setSizes({220, 780});
  // The vehicles' menu: the archived vehicle's deletion and its column
  // chooser (layout kept as "GridHistoMatri").
  columnas_matri_ = new app::lists::TColumnasLinea(ctx_, *vehiculos_, QStringLiteral("GridHistoMatri"),
                                                   QStringLiteral("fConfigGridHistoMatri"), false);
  columnas_matri_->Accion()->setObjectName("AccionOcultarColumnasHistoMatri");
  columnas_matri_->Accion()->setText("Ocultar / Visualizar Columnas");
  auto* eliminar_matri = new QAction("Eliminar", vehiculos_);
  eliminar_matri->setObjectName("AccionEliminarMatri");
  connect(eliminar_matri, &QAction::triggered, this, &TFormHistoRutas::EliminarMatri);
  // Each action is inserted before the column chooser's, which therefore stays last. The menu
  // order is the order of these insertAction calls.
  vehiculos_->insertAction(columnas_matri_->Accion(), eliminar_matri);
  auto* buscar = new QAction("Buscar", vehiculos_);
  buscar->setObjectName("AccionBuscarHistoMatri");
  connect(buscar, &QAction::triggered, this, [this] { Buscar(false); });
  auto* repetir = new QAction("Repute Busqueda", vehiculos_);
  repetir->setObjectName("AccionRepiteBuscarHistoMatri");
  repetir->setEnabled(false);  // until a search has run
  connect(repetir, &QAction::triggered, this, [this] { Buscar(true); });
  vehiculos_->insertAction(columnas_matri_->Accion(), buscar);
  vehiculos_->insertAction(columnas_matri_->Accion(), repetir);
  // The main window's filter of the archived vehicles and its removal: the
  // main window filters first, then the list shows what the filter lets through.
  for (const char* nombre : {"AccionFiltroHistoMatri", "AccionEliminarFiltroHistoMatri"}) {
    // Null when the owner has no such action, and the entry is then left out of the menu.
    if (QAction* a = kit::AccionDelDueno(owner, QLatin1String(nombre))) {
      vehiculos_->insertAction(columnas_matri_->Accion(), a);
      // Qt runs an action's slots in the order they were connected, which is what the filtering
      // step relies on. The action comes from the owner, and giving `this` as context ends the
      // connection when this window is destroyed.
      connect(a, &QAction::triggered, this, [this] {
        pagina_.RefrescarVehiculos();
        PintarVehiculos();
      });
    }
  }
  // The row number serves directly as index into Vehiculos(), because PintarVehiculos adds rows in
  // that order and sorting is done in pagina_, not in the grid. The row is -1 when no cell is
  // current. Only the sheets downwards are repainted, so the grid being clicked is not refilled.
  connect(vehiculos_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& v = pagina_.Vehiculos();
    if (fila < 0 || fila >= static_cast<int>(v.size())) return;
    pagina_.ElegirVehiculo(v[static_cast<std::size_t>(fila)].CodMatri);
    PintarHojas();
  });
  // Same pattern one level down: the sheet is chosen in pagina_ by code, and only its lines are
  // repainted.
  connect(hojas_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& h = pagina_.Hojas();
    if (fila < 0 || fila >= static_cast<int>(h.size())) return;
    pagina_.ElegirHoja(h[static_cast<std::size_t>(fila)].codigo);
    PintarLineas();
  });
  connect(vehiculos_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    const QString campo = c >= 0 && c < 4 ? QLatin1String(kCamposHistoMatriRutas[c]) : QString();
    pagina_.ClicTituloMatri(campo);
    // IndiceMatri is read after the click has been handled, so it reflects the new order. -1 means
    // that no column is the ordering one.
    platform::grid::BoldTitlesBut(*vehiculos_, pagina_.IndiceMatri().isEmpty() || campo.isEmpty() ? -1 : c);
    PintarVehiculos();
  });
  connect(hojas_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    const QStringList campos = CamposHojas(true);
    // A column without a field gives an empty name instead of reading past the list.
    const QString campo = c >= 0 && c < campos.size() ? campos[c] : QString();
    pagina_.ClicTitulo(campo);
    platform::grid::BoldTitlesBut(*hojas_, pagina_.Ajustes().EsColumnaOrden(campo) ? c : -1);
    PintarHojas();
  });
  // The sheets' menu runs the screen's buttons; the column chooser last.
  kit::MenuDeBotones(*hojas_, *this, {"BtnEliminar", "BtnImprimir", "BtnFiltrar", "BtnEliminarFiltro", "-"});
  columnas_hojas_ = new app::lists::TColumnasLinea(ctx_, *hojas_, QStringLiteral("GridHistoRutas"),
                                                   QStringLiteral("fConfigGridHistoRutas"), false);
  columnas_hojas_->Accion()->setText(QStringLiteral("AccionOcultar/Visualizar Columnas"));
  // The fuel tab and the detail tab in front are kept for the next time.
  connect(combus_, &QTabWidget::currentChanged, this, [this](int i) {
    // Nothing is stored unless a fuel tab is in front. The stored value counts from 0 while slots
    // count from 1, so PintarLineas adds 1 when restoring it: index 0 goes back to slot 1.
    if (combus_->Slot() > 0) pagina_.GuardarPestanaCombus(i);
  });
  connect(pestanas_, &QTabWidget::currentChanged, this, [this](int i) {
    // Qt reports -1 when the last tab is removed, and that must not replace the stored tab.
    if (i >= 0) pagina_.GuardarPestanaInfo(i);
  });
  // finished comes with any result, accepted or rejected, so the page is closed on each way out of
  // the dialog.
  connect(this, &QDialog::finished, this, [this] { pagina_.Cerrar(); });
}

TFormHistoRutas::~TFormHistoRutas() = default;

// The page is shown first because the stored tab is read from its settings. Column layouts are
// applied before the rows are painted.
void TFormHistoRutas::FormShow() {
  pagina_.Mostrar();
  {
    // Without the block, restoring the tab would run the handler that stores it. The index is
    // capped at the last tab: a stored 9 with 5 tabs opens index 4.
    const QSignalBlocker bloqueo(pestanas_);
    pestanas_->setCurrentIndex(std::min(pagina_.Ajustes().PestanaInfo(), pestanas_->count() - 1));
  }
  columnas_matri_->AplicarAlMostrar();
  columnas_hojas_->AplicarAlMostrar();
  PintarVehiculos();
}

// Repaints the vehicles and everything below them. Use it when the list, its order or the chosen
// vehicle may have changed; PintarHojas is enough when only the sheets did.
void TFormHistoRutas::PintarVehiculos() {
  {
    // Covers setRowCount and setCurrentCell, either of which could move the current row and so
    // make the handler choose a vehicle halfway through the fill.
    const QSignalBlocker bloqueo(vehiculos_);
    const auto& lista = pagina_.Vehiculos();
    vehiculos_->setRowCount(static_cast<int>(lista.size()));
    for (int i = 0; i < static_cast<int>(lista.size()); ++i) {
      const kit::TVehiculoHisto& v = lista[static_cast<std::size_t>(i)];
      const QString textos[] = {v.Matricula, v.CodUnidad, v.STipoVehi, v.SEmpresa};
      for (int c = 0; c < 4; ++c) vehiculos_->setItem(i, c, new QTableWidgetItem(textos[c]));
      if (v.CodMatri == pagina_.Vehiculo()) vehiculos_->setCurrentCell(i, 0);
    }
  }
  num_matri_->setText(QString::number(pagina_.Vehiculos().size()));
  if (QAction* a = vehiculos_->findChild<QAction*>("AccionEliminarMatri")) a->setEnabled(pagina_.Vehiculo() > 0);
  const bool hay = !pagina_.Vehiculos().empty();
  if (QAction* a = vehiculos_->findChild<QAction*>("AccionBuscarHistoMatri")) a->setEnabled(hay);
  // Only ever switched off here. Once the list has been empty, repeating stays disabled until
  // Buscar runs again, even if vehicles come back.
  if (QAction* a = vehiculos_->findChild<QAction*>("AccionRepiteBuscarHistoMatri"); a != nullptr && !hay) {
    a->setEnabled(false);
  }
  PintarHojas();
}

// Each button has its own condition. Filtering needs a chosen vehicle, deleting and exporting need
// sheets in the list, but printing needs only some archived vehicle, since its dialog can list
// them all.
void TFormHistoRutas::PintarHojas() {
  LlenarRejillaHistoRutas(*hojas_, pagina_.Hojas(), pagina_.Hoja());
  num_reg_->setText(QString::number(pagina_.Hojas().size()));
  info_->setText(pagina_.Info());
  total_->setText(pagina_.Total());
  if (auto* b = findChild<QPushButton*>("BtnEliminar")) b->setEnabled(!pagina_.Hojas().empty());
  if (auto* b = findChild<QPushButton*>("BtnFiltrar")) b->setEnabled(pagina_.Vehiculo() > 0);
  if (auto* b = findChild<QPushButton*>("BtnEliminarFiltro")) b->setEnabled(pagina_.Ajustes().Filtro().Activo());
  if (auto* b = findChild<QPushButton*>("BtnImprimir")) b->setEnabled(!pagina_.Vehiculos().empty());
  if (auto* b = findChild<QPushButton*>("BtnExcel")) b->setEnabled(!pagina_.Hojas().empty());
  PintarLineas();
}

void TFormHistoRutas::PintarLineas() {
  // Lines are painted without a code to return to, so 0 is passed and the previous line is not
  // selected again.
  LlenarRejillaHistoRutas(*itinerarios_, pagina_.Itinerarios(), 0);
  LlenarRejillaHistoRutas(*gastos_, pagina_.Gastos(), 0);
  // The fuel tabs depend on the vehicle, so they are set up before Llenar puts the sheet's lines
  // in them.
  combus_->MostrarPestanas(PestanasCombusRuta(ctx_, pagina_.Vehiculo(), true), pagina_.Ajustes().PestanaCombus() + 1);
  combus_->Llenar(pagina_.CodRuta());
  // In Documentos() the first path is the front of the sheet and the second the back, as
  // VerDocumento also assumes.
  if (auto* b = findChild<QPushButton*>("BtnDocEscaneadoA")) b->setEnabled(!pagina_.Documentos().first.isEmpty());
  if (auto* b = findChild<QPushButton*>("BtnDocEscaneadoR")) b->setEnabled(!pagina_.Documentos().second.isEmpty());
  MostrarPieHoja(pie_, PieHojaRuta(ctx_, pagina_.Hoja(), true));
}

// Reuses the routes page's filter dialog under another object name. It edits a copy, so leaving by
// Cancel returns before pagina_ has been touched.
void TFormHistoRutas::Filtrar() {
  TFormFiltroRutas dialogo(ctx_, pagina_.Ajustes().Filtro(), this);
  dialogo.setObjectName("FormFiltroHistoRutas");
  if (dialogo.ShowModal() != QDialog::Accepted) return;
  pagina_.AplicarFiltro(dialogo.Filtro());
  PintarHojas();
}

void TFormHistoRutas::EliminarFiltro() {
  pagina_.QuitarFiltro();
  PintarHojas();
}

void TFormHistoRutas::Imprimir() {
  // `true` asks for archived sheets. The dialog's result is ignored because it prints by itself
  // while it is open.
  TFormFiltroListaRutas dialogo(ctx_, pagina_.Vehiculo(), true, this);
  dialogo.ShowModal();
}

// Exports the chosen vehicle's archived sheets, limited by the dates of the current filter.
void TFormHistoRutas::ExportarExcel() {
  TCriteriosExcelRutas c;
  c.vehiculo = pagina_.Vehiculo();
  c.desde = pagina_.Ajustes().Filtro().Desde;
  c.hasta = pagina_.Ajustes().Filtro().Hasta;
  c.solo_historico = true;
  if (c.vehiculo <= 0) return;
  // When ElegirFichero is set it supplies the file name instead of the dialog, and the desktop
  // opener is then passed as null. Otherwise the dialog starts in the program's folder.
  const auto elegir = ElegirFichero ? ElegirFichero : [this] {
    return kit::ElegirArchivoExcel(this, QCoreApplication::applicationDirPath());
  };
  platform::spreadsheet::TDesktopDocumentOpener escritorio;
  common::EjecutarProtegido([&] {
    ExportarRutasExcel(ctx_, c, elegir, ElegirFichero ? nullptr : &escritorio);
    return true;
  });
}

void TFormHistoRutas::Eliminar() {
  common::EjecutarProtegido([&] {
    pagina_.EliminarHoja();
    return true;
  });
  // Repaints whatever the outcome, so the grid matches what pagina_ now holds.
  PintarHojas();
}

void TFormHistoRutas::EliminarMatri() {
  common::EjecutarProtegido([&] {
    pagina_.EliminarMatricula();
    return true;
  });
  // Starts from the top of the cascade, because removing a vehicle changes the first grid and with
  // it the sheets and lines below.
  PintarVehiculos();
}

}  // namespace routes

namespace routes {

void TFormHistoRutas::VerDocumento(bool anverso) {
  const auto& documentos = pagina_.Documentos();
  const QString ruta = kit::DocumentoEscaneado(anverso ? documentos.first : documentos.second);
  // An empty path means there is no document to open, and the click does nothing.
  if (!ruta.isEmpty()) common::AbrirDocumento(ruta);
}

// Searches the vehicle list through the page's own data set. buscar_ is a member so that a repeat
// can carry on from the previous search.
void TFormHistoRutas::Buscar(bool repetir) {
  if (!common::HayRegistros(static_cast<long long>(pagina_.Vehiculos().size()))) return;
  const bool hallado = pagina_.Buscar([this, repetir](engine::TDataSet& filas) {
    return kit::BuscarTextoEnDatos(filas, repetir, buscar_, this, QStringLiteral("Matriculas"));
  });
  // Enabled whether or not something was found; PintarVehiculos switches it off again when the
  // list is empty.
  if (QAction* a = vehiculos_->findChild<QAction*>("AccionRepiteBuscarHistoMatri")) a->setEnabled(true);
  // A hit is shown by repainting, which puts the current row on pagina_'s vehicle and brings its
  // sheets along. Without one the grids are left as they were.
  if (hallado) PintarVehiculos();
}

}  // namespace routes
