/*
 * Browses the archived equipment of vehicles: a grid of vehicles, the lines of the selected one,
 * and its notes and total. Criteria and sort orders are read from the settings file at each show,
 * and a change to them is written there before the grids are read again. Data flows one way:
 * filling the vehicles fills the lines, and the current line gives the notes. Grid rows and the
 * vectors behind them share their positions, so both must be refilled together. Two smaller
 * dialogs show single records and edit the criteria.
 */
#include "app/vehicles/forms/form_histo_dotacion.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "app/calc/historico.h"
#include "app/lists/forms/columnas_lineas.h"
#include "app/vehicles/forms/form_dotacion_rejilla.h"
#include "app/vehicles/forms/form_histo_dotacion_lista.h"
#include "app/kit/forms/rejillas_historico.h"
#include "common/buscar_texto.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "common/vista_previa.h"
#include "platform/flow_layout.h"
#include "platform/ini_file.h"

namespace vehicles {
namespace {

// Stands in the shared PantallaActual from the first show until the destructor puts the earlier
// value back.
constexpr std::uint8_t kPantallaHistoDotacion = 68;

QToolButton* Desplegable(QWidget* padre, const QString& texto,
                         std::initializer_list<std::pair<QString, std::function<void()>>> entradas) {
  auto* boton = new QToolButton(padre);
  boton->setText(texto);
  boton->setObjectName(texto);
  boton->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(boton);
  // The connection has no context object, so it lasts as long as the action. The action belongs to
  // the menu, the menu to the button and the button to the window, so callbacks that hold the
  // window go with it.
  for (const auto& [titulo, accion] : entradas) QObject::connect(menu->addAction(titulo), &QAction::triggered, accion);
  boton->setMenu(menu);
  return boton;
}

QAction* AccionMenu(QWidget& grid, const QString& titulo, const std::function<void()>& accion) {
  auto* a = new QAction(titulo, &grid);
  a->setObjectName(titulo);
  QObject::connect(a, &QAction::triggered, &grid, accion);
  // Actions keep the order in which they are added, so the order of the AccionMenu calls is the
  // order of the entries.
  grid.addAction(a);
  return a;
}

}  // namespace

// Builds and connects the widgets but reads no records; FormShow does that, once the criteria and
// orders are known.
TFormHistoDotacion::TFormHistoDotacion(const calc::CalcContext& ctx, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx) {
  setObjectName("TFormHistoDotacion");
  setWindowTitle("Histórico de Dotación");
  setMinimumSize(800, 600);
  auto* layout = new QVBoxLayout(this);
  auto* barra = new platform::TFlowLayout;
  auto* filtrar = new QPushButton("Filtrar", this);
  filtrar->setObjectName("Filtrar");
  quitar_filtro_ = new QPushButton("Eliminar Filtro", this);
  quitar_filtro_->setObjectName("Eliminar Filtro");
  auto* cerrar = new QPushButton("Cerrar", this);
  barra->addWidget(filtrar);
  barra->addWidget(quitar_filtro_);
  barra->addWidget(Desplegable(this, "Imprimir",
                               {{"Vehículo Seleccionado", [this] { Imprimir(false); }},
                                {"Todos los Vehículos", [this] { Imprimir(true); }}}));
  barra->addWidget(Desplegable(this, "Eliminar Registros",
                               {{"Registro Seleccionado", [this] { EliminarRegistro(); }},
                                {"Todos los Registros", [this] { EliminarTodos(); }}}));
  barra->addWidget(Desplegable(this, "Vehículo", {{"Eliminar Matrícula", [this] { EliminarMatricula(); }}}));
  barra->addStretch(1);
  num_matri_ = new QLabel(this);
  num_matri_->setObjectName("PnlNumRegMatri");
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName("PnlRegistros");
  barra->addWidget(num_matri_);
  barra->addWidget(num_reg_);
  barra->addWidget(cerrar);
  auto* partido = new QSplitter(Qt::Horizontal, this);
  partido_ = partido;
  vehiculos_ = new QTableWidget(partido);
  vehiculos_->setObjectName("GridHistoMatri");
  // LeerMedidaPanel gets the same two limits in FormShow, so a saved width and a dragged one obey
  // one range.
  vehiculos_->setMinimumWidth(kPanelVehiculosMinimo);
  vehiculos_->setMaximumWidth(kPanelVehiculosMaximo);
  PrepararRejillaLineas(*vehiculos_, {"Matrícula", "Código", "Tipo Vehículo", "Empresa"});
  auto* derecha = new QSplitter(Qt::Vertical, partido);
  derecha_ = derecha;
  lineas_ = new QTableWidget(derecha);
  lineas_->setObjectName("GridHistoDotacion");
  PrepararRejillaLineas(*lineas_,
                        {"Herramienta", "Fecha Alta", "Fecha Baja", " Cantidad", "Precio", "Importe", "Duración", "Motivo"});
  auto* pie = new QWidget(derecha);
  pie_ = pie;
  pie->setMinimumHeight(kPanelNotasMinimo);
  pie->setMaximumHeight(kPanelNotasMaximo);
  auto* pie_layout = new QHBoxLayout(pie);
  notas_ = new QPlainTextEdit(pie);
  notas_->setReadOnly(true);
  notas_->setMinimumHeight(74);
  notas_->setMaximumHeight(120);
  total_ = new QLabel(pie);
  total_->setObjectName("LblTotal");
  pie_layout->addWidget(notas_, 1);
  pie_layout->addWidget(total_, 1);
  layout->addLayout(barra);
  layout->addWidget(partido, 1);
  // The pop-up menus: the vehicles' and the lines' (the column chooser is
  // added by each grid's layout).
  AccionMenu(*vehiculos_, "Buscar Matricula", [this] { BuscarMatricula(common::TFormBuscarTexto::kNuevaBusqueda); });
  // Kept as a member because it is switched: off at each show, and on once a search has left a
  // text to repeat.
  repetir_ = AccionMenu(*vehiculos_, "Repetir Busqueda",
                        [this] { BuscarMatricula(common::TFormBuscarTexto::kRepetirBusqueda); });
  columnas_vehiculos_ =
      new TColumnasLinea(ctx_, *vehiculos_, QStringLiteral("GridHistoMatri"), QStringLiteral("fConfigGridHistoMatri"), false);
  AccionMenu(*vehiculos_, "Eliminar Matrícula", [this] { EliminarMatricula(); });
  AccionMenu(*lineas_, "Eliminar", [this] { EliminarRegistro(); });
  AccionMenu(*lineas_, "Imprimir", [this] { Imprimir(false); });
  AccionMenu(*lineas_, "Filtrar", [this] { Filtrar(); });
  AccionMenu(*lineas_, "Eliminar Filtro", [this] { EliminarFiltro(); });
  columnas_lineas_ = new TColumnasLinea(ctx_, *lineas_, QStringLiteral("GridHistoDotacion"),
                                        QStringLiteral("fConfigGridHistoDotacion"), false);
  // splitterMoved is raised when the handle is dragged and not by setSizes, so restoring the sizes
  // in FormShow saves nothing.
  connect(partido, &QSplitter::splitterMoved, this, [this] {
    GuardarMedidaPanel(ctx_.estado->RutaConfigIni(), "HistoDotacion", "Ancho", vehiculos_->width());
  });
  connect(derecha, &QSplitter::splitterMoved, this, [this] {
    GuardarMedidaPanel(ctx_.estado->RutaConfigIni(), "HistoDotacion", "Alto", pie_->height());
  });
  connect(filtrar, &QPushButton::clicked, this, &TFormHistoDotacion::Filtrar);
  connect(quitar_filtro_, &QPushButton::clicked, this, &TFormHistoDotacion::EliminarFiltro);
  connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
  // This signal also comes when only the column changes, so moving sideways along a row reads the
  // lines again.
  connect(vehiculos_, &QTableWidget::currentCellChanged, this, [this] { LlenarLineas(); });
  connect(lineas_, &QTableWidget::cellDoubleClicked, this, &TFormHistoDotacion::VisualizarDatos);
  // The range check matters during a refill: LlenarLineas replaces filas_ before it empties the
  // grid, so the row reported can belong to the old contents. With row 7 reported and 3 new lines
  // the notes are cleared instead of reading past the end; row -1, no current cell, clears them
  // too.
  connect(lineas_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    notas_->setPlainText(fila >= 0 && fila < static_cast<int>(filas_.size()) ? filas_[static_cast<std::size_t>(fila)].notas
                                                                             : QString());
  });
  connect(vehiculos_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    // One index per grid column, in the order of the titles. sectionClicked reports the logical
    // column, which does not change when the user drags columns about.
    static const char* const indices[] = {"Orden_Matri", "Orden_CodUnidad", "Orden_TipoVehi", "Orden_Empre_Matri"};
    if (columna < 0 || columna > 3) return;
    indice_matri_ = indices[columna];
    platform::TIniFile(ctx_.estado->RutaConfigIni())
        .WriteString("HistoMatri", "IndiceMatri", QString::fromStdString(indice_matri_));
    LlenarVehiculos();
  });
  connect(lineas_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    static const char* const indices[] = {"Orden_Herra", "Orden_FechaA", "Orden_FechaB"};
    // Only the first three columns have an index; a click on another title leaves the order as it
    // is.
    if (columna < 0 || columna > 2) return;
    indice_ = indices[columna];
    // Deferred mode gathers both values, and UpdateFile writes them together.
    platform::TIniFile ini(ctx_.estado->RutaConfigIni(), platform::TIniFile::WriteMode::Deferred);
    ini.WriteString("HistoDotacion", "Indice", QString::fromStdString(indice_));
    // The report's index depends on whether a company is filtered, so it is derived from the
    // chosen order and stored beside it.
    ini.WriteString("HistoDotacion", "IndiceEmpresa",
                    QString::fromStdString(IndiceInformeHistoDotacion(indice_, c_.empresa > 0)));
    ini.UpdateFile();
    LlenarLineas();
  });
}

void TFormHistoDotacion::resizeEvent(QResizeEvent* evento) {
  common::tFormBase::resizeEvent(evento);
  // Sizes are saved only after the first show has restored the stored one; earlier resize events
  // would overwrite it.
  if (mostrada_) GuardarTamanoLista(ctx_.estado->RutaConfigIni(), ClavesTamanoHistoDotacion(), {width(), height()});
}

TFormHistoDotacion::~TFormHistoDotacion() {
  // Without a FormShow no earlier screen was noted, and there is nothing to put back.
  if (abierta_) ctx_.estado->PantallaActual = pantalla_anterior_;
}

void TFormHistoDotacion::FormShow() {
  const platform::TIniFile ini(ctx_.estado->RutaConfigIni());
  c_ = LeerCriteriosHistoDotacion(ini.FileName());
  indice_ = ini.ReadString("HistoDotacion", "Indice", {}).toStdString();
  indice_matri_ = ini.ReadString("HistoMatri", "IndiceMatri", {}).toStdString();
  // Noted once only: at a second show PantallaActual may already hold this window's own number,
  // and the screen to return to would be lost.
  if (!abierta_) {
    pantalla_anterior_ = ctx_.estado->PantallaActual;
    abierta_ = true;
  }
  if (!mostrada_) {
    const QString ini_ruta = ini.FileName();
    const TTamanoLista t = LeerTamanoLista(ini_ruta, ClavesTamanoHistoDotacion());
    resize(t.ancho, t.alto);
    const int ancho = LeerMedidaPanel(ini_ruta, "HistoDotacion", "Ancho", kPanelVehiculosMinimo, kPanelVehiculosMaximo);
    // The other pane gets what is left: a window 1000 wide with a 250 panel gives 250 and 750. The
    // minimum of 1 matters when the panel is as wide as the window or wider, since a splitter
    // collapses a pane given size 0.
    partido_->setSizes({ancho, std::max(1, t.ancho - ancho)});
    const int alto = LeerMedidaPanel(ini_ruta, "HistoDotacion", "Alto", kPanelNotasMinimo, kPanelNotasMaximo);
    derecha_->setSizes({std::max(1, t.alto - alto), alto});
    mostrada_ = true;
  }
  ctx_.estado->PantallaActual = kPantallaHistoDotacion;
  repetir_->setEnabled(false);
  // Needs c_ and indice_matri_ as loaded above, and fills both grids before their column layouts
  // are applied.
  LlenarVehiculos();
  columnas_vehiculos_->AplicarAlMostrar();
  columnas_lineas_->AplicarAlMostrar();
}

// Index into archivados_ of the vehicle to work on. No current row counts as the first one, so a
// freshly filled grid already has a selection; with 5 vehicles and current row -1 the result is 0.
// An empty list gives -1, which callers must test before indexing.
int TFormHistoDotacion::Seleccionado() const {
  const int fila = vehiculos_->currentRow() < 0 ? 0 : vehiculos_->currentRow();
  return fila < static_cast<int>(archivados_.size()) ? fila : -1;
}

void TFormHistoDotacion::LlenarVehiculos() {
  archivados_ = VehiculosHistoDotacion(ctx_, c_, indice_matri_);
  // Without the block, emptying and filling the grid would raise currentCellChanged and read the
  // lines for rows that are half built. The lines are read once instead, by the call at the end.
  // Only the vehicle grid is blocked, so the line grid still signals during that call.
  const QSignalBlocker bloqueo(vehiculos_);
  VaciarRejillaLineas(*vehiculos_);
  for (const TVehiculoHistorico& v : archivados_) {
    AnadirFilaLinea(*vehiculos_, v.cod_matri, {v.matricula, v.cod_unidad, v.s_tipovehi, v.s_empresa});
  }
  num_matri_->setText(QString::number(archivados_.size()));
  LlenarLineas();
}

void TFormHistoDotacion::LlenarLineas() {
  const int sel = Seleccionado();
  // Code 0 stands for no vehicle; the queries below still run with it, so that the grid, count and
  // total are refreshed for an empty list as well.
  const int cod_matri = sel < 0 ? 0 : archivados_[static_cast<std::size_t>(sel)].cod_matri;
  filas_ = FilasHistoDotacion(ctx_, cod_matri, c_, indice_);
  VaciarRejillaLineas(*lineas_);
  for (const TFilaHistoDotacion& f : filas_) {
    // The line's code goes into the grid with its row, and EliminarRegistro gets it back through
    // CodigoLineaActual.
    AnadirFilaLinea(*lineas_, f.codigo,
                    {f.herramienta, common::TextoFecha(f.fecha_alta), common::TextoFecha(f.fecha_baja),
                     common::FormatearImporte(f.cantidad), common::FormatearImporte(f.precio),
                     common::FormatearImporte(f.importe), f.duracion, f.motivo});
  }
  num_reg_->setText(QString::number(filas_.size()));
  total_->setText(TextoImporteTotal(ctx_, cod_matri, c_));
  quitar_filtro_->setEnabled(c_.HayFiltro());
}

void TFormHistoDotacion::Filtrar() {
  TFormFiltraHistoDotacion form(ctx_, c_, this);
  if (form.ShowModal() != QDialog::Accepted) return;
  // The dialog edits its own copy and saves it on Accept, so a cancelled one leaves both c_ and
  // the settings untouched.
  c_ = form.Criterios();
  LlenarVehiculos();
}

void TFormHistoDotacion::BuscarMatricula(int modo) {
  // The search window is a shared global that may not exist, and an empty list has no row to start
  // from.
  if (archivados_.empty() || common::FormBuscarTexto == nullptr) return;
  // The search gets the same criteria and index that filled the grid; the row it returns is valid
  // here only because both orders agree.
  const int fila = BuscarVehiculoHistorico(ctx_, c_, indice_matri_, std::max(0, Seleccionado()),
                                           [modo](engine::TDataSet& vehiculos) {
                                             return common::FormBuscarTexto->Buscar(vehiculos, modo, "Matriculas");
                                           });
  // Depends on the text and not on a match, so a search that found nothing can still be repeated.
  repetir_->setEnabled(!common::FormBuscarTexto->UltimoTexto().isEmpty());
  // Keeps the current column, or takes the first if there is none. A move to another row raises
  // currentCellChanged, which loads that vehicle's lines.
  if (fila >= 0) vehiculos_->setCurrentCell(fila, vehiculos_->currentColumn() < 0 ? 0 : vehiculos_->currentColumn());
}

void TFormHistoDotacion::EliminarFiltro() {
  c_ = {};
  // The empty criteria are saved too, otherwise the next show would load the old filter again.
  GuardarCriteriosHistoDotacion(ctx_.estado->RutaConfigIni(), c_);
  LlenarVehiculos();
}

void TFormHistoDotacion::Imprimir(bool todos) {
  const int sel = Seleccionado();
  // With no vehicle selected an empty record is passed, so the call is made in either case.
  const TVehiculoHistorico v = sel < 0 ? TVehiculoHistorico{} : archivados_[static_cast<std::size_t>(sel)];
  ImprimirHistoDotacion(ctx_, v, todos, c_, IndiceInformeHistoDotacion(indice_, c_.empresa > 0),
                        [](platform::report::Report& r) { common::MostrarVistaPrevia(r, true, true); });
}

void TFormHistoDotacion::EliminarRegistro() {
  const int linea = CodigoLineaActual(*lineas_);
  // Code 0 means that no line is current; the user is told and nothing is deleted.
  if (linea == 0) {
    common::MostrarMensaje("Error al eliminar registro.", "La base de datos Histórico de Dotación está vacía.",
                           common::TipoMensaje::Error);
    return;
  }
  if (EliminarRegistroHistoDotacion(ctx_, linea) > 0) LlenarLineas();
}

void TFormHistoDotacion::EliminarTodos() {
  const int sel = Seleccionado();
  // The criteria go along with the vehicle's code. When something was deleted only the lines are
  // read again, and the vehicle list keeps its rows and selection.
  if (EliminarTodosHistoDotacion(ctx_, sel < 0 ? 0 : archivados_[static_cast<std::size_t>(sel)].cod_matri, c_) > 0) {
    LlenarLineas();
  }
}

void TFormHistoDotacion::EliminarMatricula() {
  const int sel = Seleccionado();
  if (sel < 0) return;
  if (kit::EliminarVehiculoHisto(ctx_, archivados_[static_cast<std::size_t>(sel)].cod_matri)) {
    // The vehicle itself is gone, so the whole list is read again, which refills the lines too.
    LlenarVehiculos();
  }
}

void TFormHistoDotacion::VisualizarDatos() {
  if (filas_.empty()) return;
  // Only the codes are passed on, in grid order; the viewer reads each record when it shows it.
  // The row number therefore serves as its starting position, with 0 when no row is current.
  std::vector<int> lineas;
  for (const TFilaHistoDotacion& f : filas_) lineas.push_back(f.codigo);
  TFormVerDatosHistoDotacion form(ctx_, std::move(lineas), std::max(0, lineas_->currentRow()), this);
  form.ShowModal();
}

// actual must be a valid position in lineas, since it is used unclamped for the first display; an
// empty list shows no values.
TFormVerDatosHistoDotacion::TFormVerDatosHistoDotacion(const calc::CalcContext& ctx, std::vector<int> lineas,
                                                       int actual, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), lineas_(std::move(lineas)), actual_(actual) {
  setObjectName("TFormVerDatosHistoDotacion");
  setWindowTitle("Histórico de Dotación");
  auto* layout = new QVBoxLayout(this);
  auto* navegador = new QHBoxLayout;
  AnadirBotonesAccion(*navegador, *this,
                      {{"<<", [this] { Ir(-static_cast<int>(lineas_.size())); }},
                       {"<", [this] { Ir(-1); }},
                       {">", [this] { Ir(1); }},
                       {">>", [this] { Ir(static_cast<int>(lineas_.size())); }}});
  navegador->addStretch(1);
  layout->addLayout(navegador);
  auto* datos = new QFormLayout;
  // Only the titles are used here, to build one row each; Mostrar fills in the texts by position,
  // so the titles must come in the same order for each line.
  for (const auto& [titulo, texto] : DatosLineaHistoDotacion(ctx_, lineas_.empty() ? 0 : lineas_[0])) {
    auto* campo = new QLineEdit(this);
    campo->setObjectName(titulo);
    campo->setEnabled(false);
    datos->addRow(titulo, campo);
    campos_.push_back(campo);
  }
  layout->addLayout(datos);
  auto* cerrar = new QPushButton("&Cerrar", this);
  connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(cerrar, 0, Qt::AlignRight);
  Mostrar();
}

QLineEdit* TFormVerDatosHistoDotacion::Campo(const QString& titulo) const { return findChild<QLineEdit*>(titulo); }

void TFormVerDatosHistoDotacion::Ir(int desplazamiento) {
  // The clamp needs this test: with no lines its upper bound would be -1, below the lower bound,
  // which std::clamp does not allow.
  if (lineas_.empty()) return;
  actual_ = std::clamp(actual_ + desplazamiento, 0, static_cast<int>(lineas_.size()) - 1);
  Mostrar();
}

void TFormVerDatosHistoDotacion::Mostrar() {
  if (lineas_.empty()) return;
  const auto datos = DatosLineaHistoDotacion(ctx_, lineas_[static_cast<std::size_t>(actual_)]);
  for (std::size_t i = 0; i < campos_.size() && i < datos.size(); ++i) campos_[i]->setText(datos[i].second);
}

// Works on a copy of the criteria. The combos and dates get their values before their change
// signals are connected, because Refrescar looks up all four remove buttons by name and these do
// not exist until the loops below have run.
TFormFiltraHistoDotacion::TFormFiltraHistoDotacion(const calc::CalcContext& ctx, const TCriteriosHistoDotacion& c,
                                                   QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), c_(c) {
  setObjectName("TFormFiltraHistoDotacion");
  setWindowTitle("Opciones de Filtro");
  auto* layout = new QVBoxLayout(this);
  auto* datos = new QFormLayout;
  empresa_ = new QComboBox(this);
  empresa_->setObjectName("CbEmpresa");
  LlenarComboCatalogo(*empresa_, ctx, "Empresas", "EMPRESA");
  ElegirEnCombo(*empresa_, c_.empresa);
  herramienta_ = new QComboBox(this);
  herramienta_->setObjectName("CbHerramienta");
  LlenarComboCatalogo(*herramienta_, ctx, "Herramientas", "HERRAMIENTA");
  ElegirEnCombo(*herramienta_, c_.herramienta);
  desde_ = new QLineEdit(this);
  desde_->setObjectName("EdDesde");
  common::PrepararEditFecha(desde_, true);
  common::PonerFechaEnEdit(desde_, c_.desde);
  hasta_ = new QLineEdit(this);
  hasta_->setObjectName("EdHasta");
  common::PrepararEditFecha(hasta_, true);
  common::PonerFechaEnEdit(hasta_, c_.hasta);
  for (const auto& [criterio, combo] : {std::pair{"Empresa", empresa_}, std::pair{"Herramienta", herramienta_}}) {
    QPushButton* quitar = BotonEliminar(this, criterio);
    datos->addRow(criterio, ConBoton(this, combo, quitar));
    // Entry 0 is the one for no choice; picking it makes Refrescar disable the button again.
    connect(quitar, &QPushButton::clicked, combo, [combo] { combo->setCurrentIndex(0); });
  }
  for (const auto& [criterio, fecha] : {std::pair{"Desde", desde_}, std::pair{"Hasta", hasta_}}) {
    datos->addRow(criterio, FechaConBotones(this, fecha, criterio));
    // The button is found by its name, so FechaConBotones must run first and create it under this
    // criterion.
    connect(BtnEliminar(criterio), &QPushButton::clicked, fecha, [fecha] { common::PonerFechaEnEdit(fecha, {}); });
  }
  for (QComboBox* combo : {empresa_, herramienta_}) {
    combo->installEventFilter(this);
    connect(combo, &QComboBox::currentIndexChanged, this, &TFormFiltraHistoDotacion::Refrescar);
  }
  for (QLineEdit* fecha : {desde_, hasta_}) connect(fecha, &QLineEdit::textChanged, this, &TFormFiltraHistoDotacion::Refrescar);
  layout->addLayout(datos);
  BotonesAceptarCancelar(*this, *layout, [this] { Aceptar(); });
  Refrescar();
}

QPushButton* TFormFiltraHistoDotacion::BtnEliminar(const QString& criterio) const {
  return findChild<QPushButton*>(QStringLiteral("BtnEliminar") + criterio);
}

void TFormFiltraHistoDotacion::Refrescar() {
  BtnEliminar("Empresa")->setEnabled(empresa_->currentData().toInt() > 0);
  // A code of 0 or less counts as no choice, so there is nothing to remove.
  BtnEliminar("Herramienta")->setEnabled(herramienta_->currentData().toInt() > 0);
  BtnEliminar("Desde")->setEnabled(common::FechaDeEdit(desde_).isValid());
  BtnEliminar("Hasta")->setEnabled(common::FechaDeEdit(hasta_).isValid());
}

bool TFormFiltraHistoDotacion::eventFilter(QObject* objeto, QEvent* evento) {
  auto* combo = qobject_cast<QComboBox*>(objeto);
  // Delete on a combo does what its remove button does. Returning true ends the key press here;
  // other events go on to the base.
  if (combo != nullptr && evento->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
    combo->setCurrentIndex(0);
    return true;
  }
  return common::tFormBase::eventFilter(objeto, evento);
}

void TFormFiltraHistoDotacion::Aceptar() {
  c_.empresa = empresa_->currentData().toInt();
  c_.herramienta = herramienta_->currentData().toInt();
  // A date that is not valid is stored as it is and stands for no limit, as in Refrescar.
  c_.desde = common::FechaDeEdit(desde_);
  c_.hasta = common::FechaDeEdit(hasta_);
  // Saved before accept() ends the modal loop, so settings and Criterios() agree when the caller
  // reads them.
  GuardarCriteriosHistoDotacion(ctx_.estado->RutaConfigIni(), c_);
  accept();
}

}  // namespace vehicles
