/*
 * Shows the route sheets of one vehicle in an upper list and the selected sheet's lines, fuel,
 * notes and amounts in tabs below. The constructor only builds and connects the widgets; FormShow
 * reads the saved settings and does the first fill. Llenar asks the callback for the vehicle,
 * refills the list with the saved filter and order, and ends in MostrarLineas, which refills the
 * tabs for the current row. Fills block the grids' signals, so the dependent parts are refreshed
 * by explicit calls. Both methods also decide which buttons are enabled.
 */
#include "app/routes/forms/form_rutas.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/fuel/salida_combus.h"
#include "app/kit/forms/elegir_excel.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/kit/forms/menu_botones.h"
#include "app/lists/forms/columnas_lineas.h"
#include "app/kit/forms/ventana_progreso.h"
#include "app/routes/exportar_rutas.h"
#include "app/routes/listado_rutas.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/routes/forms/form_ed_ruta.h"
#include "app/routes/forms/form_filtro_lista_rutas.h"
#include "app/routes/forms/form_filtro_rutas.h"
#include "app/routes/forms/form_histo_rutas.h"
#include "app/routes/forms/pie_hoja_forms.h"
#include "app/routes/pagina_rutas.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/documento_escaneado.h"
#include "common/buscar_texto.h"
#include "common/excepciones.h"
#include "platform/flow_layout.h"
#include "common/util_sistema.h"
#include "common/mensajes.h"
#include "common/vista_previa_preparada.h"

namespace routes {
namespace {

// Replaces the rows and picks the current one without emitting currentCellChanged, so the caller
// must refresh whatever depends on the current row. With codes 5, 8 and 9, seleccion 8 gives row
// 1, while 0 or a code no longer listed gives the last row, 2. An empty result leaves no current
// cell.
void LlenarRejillaPagina(QTableWidget& grid, const std::vector<TFilaRuta>& filas, int seleccion) {
  const QSignalBlocker bloqueo(&grid);
  app::lists::VaciarRejillaLineas(grid);
  int fila = -1;
  for (const TFilaRuta& f : filas) {
    // The row count before the append is the index this row will get.
    if (f.codigo == seleccion) fila = grid.rowCount();
    app::lists::AnadirFilaLinea(grid, f.codigo, f.textos);
  }
  if (grid.rowCount() > 0) grid.setCurrentCell(fila >= 0 ? fila : grid.rowCount() - 1, 0);
}

}  // namespace


TFormRutas::TFormRutas(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), ajustes_(std::move(rutaIni)), vehiculo_(std::move(vehiculo)) {
  setObjectName("TFormRutas");
  setWindowTitle("Rutas");
  auto* raiz = new QVBoxLayout(this);
  // The toolbar wraps onto a second row when the page is narrow.
  auto* barra = new platform::TFlowLayout;
  struct TAccionRutas {
    const char *texto, *hint;
    std::function<void()> accion;
  };
  // The labels double as lookup keys for the findChild calls below, so a text changed here must be
  // changed there too, or the lookup returns null.
  const TAccionRutas acciones[] = {
      {"Añadir", "Añadir Registro", [this] { Anadir(); }},
      {"Editar", "Editar Registro", [this] { Editar(); }},
      {"Eliminar", "Eliminar Registro", [this] { Eliminar(); }},
      {"Imprimir", "Imprimir", [this] { Imprimir(); }},
      {"Pasar Datos a Excel", "Pasar Datos a Excel", [this] { ExportarExcel(); }},
      {"Filtrar", "Filtrar Rutas", [this] { Filtrar(); }},
      {"Eliminar Filtro", "Eliminar filtro rutas", [this] { EliminarFiltro(); }},
      {"Ver documento escaneado (anverso)", "Ver documento escaneado", [this] { VerDocumento(true); }},
      {"Ver documento escaneado (reverso)", "Ver documento escaneado", [this] { VerDocumento(false); }},
      {"Pasar Rutas al Histórico", "Pasar rutas al histórico", [this] { PasarHistorico(); }},
      {"Ver Histórico", "Ver histórico", [this] { VerHistorico(); }},
      {"Buscar", "Buscar registro", [this] { Buscar(false); }},
      {"Repetir Busqueda", "Repetir Busqueda", [this] { Buscar(true); }}};
  for (const auto& [texto, hint, accion] : acciones) {
    auto* boton = new QPushButton(QString::fromUtf8(texto), this);
    // The label is a temporary object name. Most buttons get their Btn name further down, and the
    // pop-up menu finds them by those final names; "Imprimir" keeps its label as its name.
    boton->setObjectName(QString::fromUtf8(texto));
    boton->setToolTip(QString::fromUtf8(hint));
    // The connection keeps its own copy of the function, so the local table can go away when the
    // constructor ends.
    connect(boton, &QPushButton::clicked, this, accion);
    barra->addWidget(boton);
  }
  doc_a_ = findChild<QPushButton*>("Ver documento escaneado (anverso)");
  doc_r_ = findChild<QPushButton*>("Ver documento escaneado (reverso)");
  doc_a_->setObjectName("BtnDocEscaneadoA");
  doc_r_->setObjectName("BtnDocEscaneadoR");
  filtrar_ = findChild<QPushButton*>("Filtrar");
  quitar_filtro_ = findChild<QPushButton*>("Eliminar Filtro");
  filtrar_->setObjectName("BtnFiltrar");
  quitar_filtro_->setObjectName("BtnEliminarFiltro");
  imprimir_ = findChild<QPushButton*>("Imprimir");
  excel_ = findChild<QPushButton*>("Pasar Datos a Excel");
  anadir_ = findChild<QPushButton*>("Añadir");
  editar_ = findChild<QPushButton*>("Editar");
  eliminar_ = findChild<QPushButton*>("Eliminar");
  findChild<QPushButton*>("Pasar Rutas al Histórico")->setObjectName("BtnPasarHistoRutas");
  findChild<QPushButton*>("Ver Histórico")->setObjectName("BtnVerHistoRutas");
  buscar_ = findChild<QPushButton*>("Buscar");
  repetir_ = findChild<QPushButton*>("Repetir Busqueda");
  buscar_->setObjectName("BtnBuscar");
  buscar_->setToolTip("Buscar registro");
  repetir_->setObjectName("BtnRepiteBuscar");
  repetir_->setEnabled(false);  // until a search has run
  anadir_->setObjectName("BtnAnadir");
  editar_->setObjectName("BtnEditar");
  eliminar_->setObjectName("BtnEliminar");
  titulo_ = new QLabel(this);
  titulo_->setObjectName("LblVehiculo");
  barra->addWidget(titulo_);
  barra->addStretch(1);
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName("PnlNumReg");
  barra->addWidget(num_reg_);
  raiz->addLayout(barra);
  auto* division = new QSplitter(Qt::Vertical, this);
  division_ = division;
  grid_ = new QTableWidget(division);
  grid_->setObjectName("GridRutas");
  app::lists::PrepararRejillaLineas(*grid_, TitulosHojas());
  // Reached when the user moves through the list; fills block this signal and Llenar calls
  // MostrarLineas itself.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { MostrarLineas(); });
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { ClicTitulo(c); });
  auto* pestanas = new QTabWidget(division);
  pestanas_ = pestanas;
  pestanas->setObjectName("PcLineasRuta");
  // A line list with the current line's notes below it.
  const auto pestana = [&](const char* titulo, const char* nombre, const QStringList& titulos, const char* tabla,
                           const char* memo) {
    auto* partido = new QSplitter(Qt::Vertical, pestanas);
    partido->setChildrenCollapsible(false);
    auto* g = new QTableWidget(partido);
    g->setObjectName(nombre);
    app::lists::PrepararRejillaLineas(*g, titulos);
    auto* notas = new QPlainTextEdit(partido);
    notas->setObjectName(memo);
    notas->setReadOnly(true);
    notas->setMinimumHeight(40);
    notas->setMaximumHeight(110);
    partido->setStretchFactor(0, 1);
    pestanas->addTab(partido, titulo);
    // The table name is copied because the handler below outlives this call.
    const std::string t = tabla;
    // The memo is the context object, so Qt drops the connection when the memo is destroyed.
    connect(g, &QTableWidget::currentCellChanged, notas, [this, g, notas, t] {
      notas->setPlainText(NotasLineaRuta(ctx_, t, app::lists::CodigoLineaActual(*g)));
    });
    return g;
  };
  // The order in which tabs are added fixes their saved index: 0 Itinerarios, 1 Combustible, 2
  // Gastos, 3 to 5 the tabs of AnadirPestanasPieHoja. Inserting or moving a tab changes what an
  // index already stored in the settings points to.
  grid_iti_ = pestana("Itinerarios", "GridItinerariosRuta", TitulosItinerarios(), "ItinerariosRuta",
                      "DbmNotasItinerario");
  combus_ = new TPestanasCombusRuta(ctx_, TRejillaCombus::Pagina, "PcCombusRuta", "GridCombusRuta", true, pestanas);
  pestanas->addTab(combus_, "Combustible");
  grid_gastos_ = pestana("Gastos", "GridGastosRuta", TitulosGastos(), "GastosRuta", "DbmNotasGasto");
  pie_ = AnadirPestanasPieHoja(*pestanas);
  raiz->addWidget(division, 1);
  // Stores the zero-based tab index, and only while the shown tab stands for a fuel.
  // MostrarPestanas blocks this signal, so switching vehicles does not overwrite the user's
  // choice.
  connect(combus_, &QTabWidget::currentChanged, this, [this](int i) {
    if (combus_->Slot() > 0) ajustes_.GuardarPestanaCombus(i);
  });
  // The list's pop-up menu runs the page's buttons; every list keeps its
  // column layout, the sheets' list also offers the column chooser.
  kit::MenuDeBotones(*grid_, *this,
                     {"BtnAnadir", "BtnEditar", "BtnEliminar", "-", "Imprimir", "BtnFiltrar", "BtnEliminarFiltro", "-",
                      "BtnBuscar", "BtnRepiteBuscar", "-", "BtnPasarHistoRutas", "BtnVerHistoRutas", "-"});
  // The sheets' list must stay first, because the renaming of the action below takes
  // columnas_.front().
  for (const auto& [g, nombre] : {std::pair{grid_, "GridRutas"}, std::pair{grid_iti_, "GridItinerariosRuta"},
                                  std::pair{grid_gastos_, "GridGastosRuta"}}) {
    columnas_.push_back(new app::lists::TColumnasLinea(ctx_, *g, QLatin1String(nombre),
                                                       QStringLiteral("fConfig") + QLatin1String(nombre), false));
  }
  columnas_.front()->Accion()->setText(QStringLiteral("Ocultar/Visualizar Columnas"));
  // A double click on the list or on a line of the sheet edits the sheet.
  for (QTableWidget* g : {grid_, grid_iti_, grid_gastos_}) {
    connect(g, &QTableWidget::cellDoubleClicked, this, [this] {
      // The double click obeys the button's state, so it does nothing while no sheet is selected.
      if (editar_->isEnabled()) Editar();
    });
  }
  // Connected after the tabs exist: adding the first tab already changes the current index, and
  // that change must not replace the saved one.
  connect(pestanas_, &QTabWidget::currentChanged, this, [this](int i) {
    if (i >= 0) ajustes_.GuardarPestanaInfo(i);
  });
  connect(division_, &QSplitter::splitterMoved, this, [this] { ajustes_.GuardarAlturaPanel(pestanas_->height()); });
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  total_ = new QLabel(this);
  total_->setObjectName("LblTotalRuta");
  pie->addWidget(total_);
  raiz->addLayout(pie);
}

// Leer comes first because the tab, the panel height, the title fonts and the fill all use the
// settings it loads.
void TFormRutas::FormShow() {
  ajustes_.Leer();
  {
    // Restoring the tab must not be written back as if the user had chosen it.
    const QSignalBlocker bloqueo(pestanas_);
    // A stored index beyond the last tab falls back to the last one: 9 with six tabs gives 5.
    pestanas_->setCurrentIndex(std::min(ajustes_.PestanaInfo(), pestanas_->count() - 1));
  }
  if (ajustes_.AlturaPanel() > 0) {
    const QSignalBlocker bloqueo(division_);
    const int total = division_->height();
    // Leaves the upper list at least 60 pixels when there is room. With a total of 500 and a
    // stored 480, the lower panel gets 440; with a total of 40 it gets 0.
    const int abajo = std::min(ajustes_.AlturaPanel(), std::max(0, total - 60));
    if (total > 0) division_->setSizes({total - abajo, abajo});
  }
  for (app::lists::TColumnasLinea* c : columnas_) c->AplicarAlMostrar();
  PintarTitulos();
  // Passing the current code keeps the same sheet selected when the page is shown again.
  Llenar(app::lists::CodigoLineaActual(*grid_));
}

void TFormRutas::PintarTitulos() {
  const QStringList campos = CamposHojas();
  // Columns are matched to fields by position, so CamposHojas must follow the order of
  // TitulosHojas. A title is bold unless its field is an order column; a column without a field is
  // bold as well.
  for (int c = 0; c < grid_->columnCount(); ++c) {
    QTableWidgetItem* titulo = grid_->horizontalHeaderItem(c);
    if (titulo == nullptr) continue;
    QFont letra = titulo->font();
    const bool orden = c < campos.size() && ajustes_.EsColumnaOrden(campos[c]);
    letra.setBold(!orden);
    titulo->setFont(letra);
  }
}

void TFormRutas::ClicTitulo(int columna) {
  const QStringList campos = CamposHojas();
  if (columna < 0 || columna >= campos.size()) return;
  // The settings decide whether the click changes the order, and the list is read again only if it
  // did.
  const bool cambio = ajustes_.ClicTitulo(campos[columna]);
  PintarTitulos();
  if (cambio) Llenar(app::lists::CodigoLineaActual(*grid_));
}

// Defined here because the header only forward declares TFormBuscarTexto, and unique_ptr needs the
// complete type to delete it.
TFormRutas::~TFormRutas() = default;

void TFormRutas::Buscar(bool repetir) {
  if (!common::HayRegistros(grid_->rowCount())) return;
  calc::TConsulta hojas(ctx_, calc::TBase::Principal);
  // The query is opened with the same vehicle, filter and order as the list, so the search runs
  // over the sheets the grid shows. It uses the vehicle from the last Llenar and does not ask the
  // callback again.
  AbrirHojasRuta(hojas, vehiculo_actual_, ajustes_.Filtro(), ajustes_.OrdenarPor());
  const bool hallada = kit::BuscarEnRejilla(*grid_, hojas.q(), repetir, buscador_, this, QStringLiteral("Rutas"));
  repetir_->setEnabled(true);
  if (hallada) MostrarLineas();
}

void TFormRutas::VerDocumento(bool anverso) {
  // The first path of the pair is the front and the second the back. An empty result from
  // DocumentoEscaneado opens nothing.
  const auto documentos = DocumentosHoja(ctx_, app::lists::CodigoLineaActual(*grid_));
  const QString ruta = kit::DocumentoEscaneado(anverso ? documentos.first : documentos.second);
  if (!ruta.isEmpty()) common::AbrirDocumento(ruta);
}

void TFormRutas::Filtrar() {
  TFormFiltroRutas dialogo(ctx_, ajustes_.Filtro(), this);
  // Cancelling leaves the stored filter and the list as they were.
  if (dialogo.ShowModal() != QDialog::Accepted) return;
  ajustes_.GuardarFiltro(dialogo.Filtro());
  Llenar(app::lists::CodigoLineaActual(*grid_));
}

void TFormRutas::EliminarFiltro() {
  ajustes_.QuitarFiltro();
  Llenar(app::lists::CodigoLineaActual(*grid_));
}

// Rereads everything for the vehicle now current in the callback. The default seleccion of 0
// selects the last sheet.
void TFormRutas::Llenar(int seleccion) {
  vehiculo_actual_ = vehiculo_ ? vehiculo_() : 0;
  const auto v = vehiculo_actual_ > 0 ? fuel::LeerDatosVehiculo(ctx_, vehiculo_actual_) : std::nullopt;
  // A vehicle whose data cannot be read counts as none, so the buttons and queries below see 0 and
  // not a stale number.
  if (!v) vehiculo_actual_ = 0;
  titulo_->setText(v ? "Vehículo: " + v->matricula : QString());
  LlenarRejillaPagina(*grid_, FilasHojas(ctx_, vehiculo_actual_, ajustes_.Filtro(), ajustes_.OrdenarPor()), seleccion);
  num_reg_->setText(QString::number(grid_->rowCount()));
  total_->setText(TotalRutasVehiculo(ctx_, vehiculo_actual_, ajustes_.Filtro()));
  grid_->setToolTip(HintFiltroRutas(ctx_, ajustes_.Filtro()));
  anadir_->setEnabled(vehiculo_actual_ > 0);
  filtrar_->setEnabled(vehiculo_actual_ > 0);
  quitar_filtro_->setEnabled(ajustes_.Filtro().Activo());
  buscar_->setEnabled(grid_->rowCount() > 0);
  // Only switched off here; Buscar switches it on after a search, and refilling a list that still
  // has rows leaves it as it is.
  if (grid_->rowCount() == 0) repetir_->setEnabled(false);
  // Needed even when the same row stays current, since the fill above emitted no signal.
  MostrarLineas();
}

void TFormRutas::MostrarLineas() {
  const int ruta = app::lists::CodigoLineaActual(*grid_);
  LlenarRejillaPagina(*grid_iti_, FilasItinerarios(ctx_, ruta), 0);
  LlenarRejillaPagina(*grid_gastos_, FilasGastos(ctx_, ruta), 0);
  // The notes below follow the line now current.
  for (QTableWidget* g : {grid_iti_, grid_gastos_}) emit g->currentCellChanged(g->currentRow(), 0, -1, -1);
  // The setting counts tabs from 0 and the fuel slots count from 1: a stored 1 prefers fuel 2.
  // This call must precede Llenar, which fills only the tabs made visible here.
  combus_->MostrarPestanas(PestanasCombusRuta(ctx_, vehiculo_actual_), ajustes_.PestanaCombus() + 1);
  combus_->Llenar(ruta);
  MostrarPieHoja(pie_, PieHojaRuta(ctx_, ruta));
  editar_->setEnabled(ruta > 0);
  eliminar_->setEnabled(ruta > 0);
  const auto [anverso, reverso] = DocumentosHoja(ctx_, ruta);
  doc_a_->setEnabled(!anverso.isEmpty());
  doc_r_->setEnabled(!reverso.isEmpty());
  imprimir_->setEnabled(grid_->rowCount() > 0);
  excel_->setEnabled(grid_->rowCount() > 0);
}

void TFormRutas::PasarHistorico() {
  int movidas = 0;
  {
    TFormFiltroHistoRutas dialogo(ctx_, vehiculo_actual_, this,
                                  kit::LeerFiltroHistoVehiculos(ajustes_.RutaIni()).Empresa);
    dialogo.ShowModal();
    movidas = dialogo.Movidas();
  }
  // The selected sheet may be among those moved, so no code is passed and the last row becomes
  // current.
  if (movidas > 0) Llenar();
}

void TFormRutas::VerHistorico() {
  {
    TFormHistoRutas historico(ctx_, ajustes_.RutaIni(), this);
    historico.ShowModal();
  }
  // The history window reports no count of changes, so the list is read again in every case.
  Llenar();
}

void TFormRutas::Imprimir() {
  TFormFiltroListaRutas dialogo(ctx_, vehiculo_actual_, false, this);
  dialogo.ShowModal();
}

void TFormRutas::ExportarExcel() {
  platform::spreadsheet::TDesktopDocumentOpener escritorio;
  kit::TVentanaProgreso progreso;
  // The criteria receive just the vehicle; the page's filter and order are not passed on.
  TCriteriosExcelRutas c;
  c.vehiculo = vehiculo_actual_;
  ExportarRutasExcel(
      ctx_, c,
      [this] {
        return kit::ElegirArchivoExcel(this, QCoreApplication::applicationDirPath());
      },
      &escritorio, nullptr, &progreso);
}

// Modes are 1 add, 2 edit and 3 delete. If either check refuses, the method returns without
// reloading the list.
void TFormRutas::AbrirEditor(int modo) {
  const int ruta = modo == 1 ? 0 : app::lists::CodigoLineaActual(*grid_);
  if (!PuedeAbrirRegistroRuta(ctx_, TListaRuta::Hojas, modo, ruta)) return;
  if (modo == 1 && !PuedeAnadirHoja(ctx_, vehiculo_actual_)) return;
  // An accepted add or edit selects the editor's code, and a cancelled edit keeps the same sheet.
  // After a delete the old code matches nothing: removing 8 from 5, 8 and 9 selects 9, the last
  // row.
  int seleccion = ruta;
  try {
    TFormEdRuta editor(ctx_, static_cast<TModoEdicion>(modo), vehiculo_actual_, ruta, this);
    if (editor.ShowModal() == QDialog::Accepted && modo != 3) seleccion = editor.Codigo();
  } catch (const std::exception&) {
    // An error while opening or running the editor is recorded here and does not leave the method,
    // so the list is still reloaded.
    common::tExcepcion::Registrar(std::current_exception(),
                                  QString::fromUtf8(warehouse::TextoErrorAbrir(static_cast<TModoEdicion>(modo))));
  }
  Llenar(seleccion);
}

void TFormRutas::Anadir() { AbrirEditor(1); }
void TFormRutas::Editar() { AbrirEditor(2); }
void TFormRutas::Eliminar() { AbrirEditor(3); }

}  // namespace routes
