/*
 * Shows the archived kilometre and working-hour readings of archived vehicles: the vehicles on the
 * left, one tab for each kind of reading on the right, trailer readings under the kilometres. The
 * data, filters and chosen vehicle sit in pagina_; the form passes user actions to it and repaints
 * from what it then returns. Painting runs downwards, PintarVehiculos to Pintar to
 * PintarRemolques, so an action starts at the highest level it affects. Grid rows are matched to
 * records by index alone, so a grid must show its list in the page's order. FormShow opens the
 * page and hideEvent closes it.
 */
#include "app/controls/forms/form_histo_lecturas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/historico.h"
#include "app/controls/forms/form_dialogos_lecturas.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/rejillas_historico.h"
#include "app/kit/orden_columnas.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/buscar_texto.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/grid/header_titles.h"

namespace controles {

namespace {

// The rows, the last one chosen.
void LlenarHistoLecturas(QTableWidget& g, const std::vector<QStringList>& filas) {
  // The index asked for is size minus one: three rows give 2, an empty list gives -1, meaning no
  // row.
  kit::LlenarRejillaHisto(g, filas, static_cast<int>(filas.size()) - 1);
}

QString KmHistoLecturas(int v) { return common::FormatearNumero(v, 0); }

}  // namespace

// rutaIni is moved into pagina_, so the body must not read it. memoria is kept only as a pointer
// and handed to the print dialog in Imprimir, so it has to outlive this form.
TFormHistoHorasTrabajo::TFormHistoHorasTrabajo(const calc::CalcContext& ctx, QString rutaIni, int vehiculoPrincipal,
                                               QWidget* owner, TMemoriaListaLecturas* memoria)
    : common::tFormBase(owner),
      ctx_(ctx),
      vehiculo_principal_(vehiculoPrincipal),
      pagina_(ctx, std::move(rutaIni)),
      memoria_(memoria) {
  setObjectName(QStringLiteral("FormHistoHorasTrabajo"));
  setWindowTitle(QStringLiteral("Histórico de Kilómetros / Horas de Trabajo"));
  auto* raiz = new QHBoxLayout(this);
  auto* partido = new QSplitter(Qt::Horizontal, this);
  partido->setObjectName(QStringLiteral("Splitter3"));
  partido_ = partido;
  auto* pnl_matri = new QWidget(partido);
  pnl_matri->setObjectName(QStringLiteral("PnlMatri"));
  // The archived vehicles take 182 to 580 pixels; the readings the rest.
  pnl_matri->setMinimumWidth(kAnchoMinimoMatri);
  pnl_matri->setMaximumWidth(kAnchoMaximoMatri);
  auto* capa_matri = new QVBoxLayout(pnl_matri);
  // The first text of each entry is the name the painting code later gives to findChild to enable
  // or disable the button. Those lookups skip a name they do not find, so a renamed action would
  // keep its old enabled state without any error.
  num_matri_ = kit::CrearBarra<TFormHistoHorasTrabajo>(
      this, capa_matri, "PnlNumRegMatri",
      {{"AccionBuscaHistoMatri", "Buscar Matrícula", &TFormHistoHorasTrabajo::BuscarMatricula},
       {"AccionRepiteBuscarHistoMatri", "Repetir Busqueda", &TFormHistoHorasTrabajo::RepetirBusqueda},
       {"AccionOcultarColumnasHistoMatri", "Ocultar / Visualizar Columnas", &TFormHistoHorasTrabajo::OcultarColumnas},
       {"AccionEliminarMatri", "Eliminar Registro", &TFormHistoHorasTrabajo::EliminarMatri},
       {"AccionImprimir", "Imprimir", &TFormHistoHorasTrabajo::Imprimir}});
  // The title order is shared with the row built in PintarVehiculos and with the campos table of
  // the title click; the three must change together.
  vehiculos_ = kit::CrearRejillaHisto(pnl_matri, "GridHistoMatri",
                                      {QStringLiteral("Matrícula"), QStringLiteral("Código"),
                                       QStringLiteral("Tipo Vehículo"), QStringLiteral("Empresa")});
  capa_matri->addWidget(vehiculos_, 1);
  // The vehicle grid's saved layout (column order, widths, hidden columns).
  columnas_ = new kit::TColumnasAlmacen(ctx_, *vehiculos_);
  paginas_ = new QTabWidget(partido);
  auto* paginas = paginas_;
  paginas->setObjectName(QStringLiteral("PcHistoKmHoras"));
  auto* hoja_km = new QWidget;
  hoja_km->setObjectName(QStringLiteral("TsKilometros"));
  auto* capa_km = new QVBoxLayout(hoja_km);
  num_km_ = kit::CrearBarra<TFormHistoHorasTrabajo>(
      this, capa_km, "PnlNumRegKm",
      {{"AccionFiltroHistoKmVehi", "Filtro", &TFormHistoHorasTrabajo::FiltrarKm},
       {"AccionEliminarFiltroKmVehi", "Eliminar Filtro", &TFormHistoHorasTrabajo::QuitarFiltroKm},
       {"AccionEliminarKm", "Eliminar", &TFormHistoHorasTrabajo::EliminarKm},
       {"AccionVolverABdOrigenHistoKm", "Restaurar en Bd Original", &TFormHistoHorasTrabajo::MenuRestaurarKm}});
  // Pintar fills these columns by position, in this same order.
  km_ = kit::CrearRejillaHisto(
      hoja_km, "GridHistoKm",
      {QStringLiteral("Fecha"), QStringLiteral("Km. Anterior"), QStringLiteral("Km. Actual"),
       QStringLiteral("Recorrido"), QStringLiteral("Motivo")});
  capa_km->addWidget(km_, 2);
  columnas_km_ = new kit::TColumnasAlmacen(ctx_, *km_);
  auto* barra_remolques = new QHBoxLayout;
  auto* eliminar_remolque = new QToolButton(hoja_km);
  eliminar_remolque->setObjectName(QStringLiteral("AccionEliminarKmRemolque"));
  eliminar_remolque->setText(QStringLiteral("Eliminar"));
  connect(eliminar_remolque, &QToolButton::clicked, this, &TFormHistoHorasTrabajo::EliminarRemolque);
  barra_remolques->addWidget(new QLabel(QStringLiteral("Remolques")));
  barra_remolques->addWidget(eliminar_remolque);
  barra_remolques->addStretch();
  capa_km->addLayout(barra_remolques);
  remolques_ = kit::CrearRejillaHisto(
      hoja_km, "GridHistoRemolques",
      {QStringLiteral("Fecha"), QStringLiteral("Remolque"), QStringLiteral("Km. Anterior"),
       QStringLiteral("Km. Actual"), QStringLiteral("Recorrido")});
  capa_km->addWidget(remolques_, 1);
  paginas->addTab(hoja_km, QStringLiteral("Kilómetros"));
  auto* hoja_horas = new QWidget;
  hoja_horas->setObjectName(QStringLiteral("TsHorasTrabajo"));
  auto* capa_horas = new QVBoxLayout(hoja_horas);
  num_horas_ = kit::CrearBarra<TFormHistoHorasTrabajo>(
      this, capa_horas, "PnlNumRegHoras",
      {{"AccionFiltroHistoHorasVehi", "Filtro", &TFormHistoHorasTrabajo::FiltrarHoras},
       {"AccionEliminarFiltroHorasVehi", "Eliminar Filtro", &TFormHistoHorasTrabajo::QuitarFiltroHoras},
       {"AccionEliminaHoras", "Eliminar", &TFormHistoHorasTrabajo::EliminarHoras},
       {"AccionVolverBdOrigenHistoHoras", "Restaurar en Bd Original", &TFormHistoHorasTrabajo::MenuRestaurarHoras}});
  horas_ = kit::CrearRejillaHisto(hoja_horas, "GridHistoHoras",
                                  {QStringLiteral("Fecha"), QStringLiteral("Horas Anterior"),
                                   QStringLiteral("Horas Actual"), QStringLiteral("Horas Trabajo")});
  capa_horas->addWidget(horas_, 1);
  columnas_horas_ = new kit::TColumnasAlmacen(ctx_, *horas_);
  total_horas_ = new QLabel(hoja_horas);
  total_horas_->setObjectName(QStringLiteral("LblTotHorasTrab"));
  capa_horas->addWidget(total_horas_);
  paginas->addTab(hoja_horas, QStringLiteral("Horas de Trabajo"));
  partido->setStretchFactor(1, 2);
  raiz->addWidget(partido);
  // The slot takes just the first signal argument, the new current row, and uses it as an index
  // into the page's vehicles. Row -1, which Qt reports when no cell is current, is ignored, so the
  // page keeps its vehicle.
  connect(vehiculos_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& v = pagina_.Vehiculos();
    if (fila < 0 || fila >= static_cast<int>(v.size())) return;
    pagina_.ElegirVehiculo(v[static_cast<std::size_t>(fila)].CodMatri);
    // Only the readings are repainted: PintarVehiculos would refill the very grid whose signal is
    // being handled.
    Pintar();
  });
  // A title click sorts the archived vehicles (the order kept for every history screen).
  connect(vehiculos_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    // sectionClicked gives the logical column, so this table still matches after the user has
    // moved columns. Column 2, "Tipo Vehículo", gives S_TIPOVEHI; an index outside 0 to 3 gives an
    // empty field.
    static const char* const campos[] = {"MATRICULA", "COD_UNIDAD", "S_TIPOVEHI", "S_EMPRESA"};
    const QString campo = columna >= 0 && columna < 4 ? QLatin1String(campos[columna]) : QString();
    pagina_.ClicTituloMatri(campo);
    // The title goes bold only if the field is found among the orders after the click has been
    // handled; otherwise -1 is passed and no title is singled out.
    const bool ordena = !campo.isEmpty() && kit::OrdenDeColumna(kit::OrdenesHistoMatri(), campo) != nullptr;
    platform::grid::BoldTitlesBut(*vehiculos_, ordena ? columna : -1);
    PintarVehiculos();
  });
  // The trailers belong to the current kilometre reading, so they follow its row.
  connect(km_, &QTableWidget::currentCellChanged, this, [this] { PintarRemolques(); });
  setMinimumSize(TPaginaHistoLecturas::kAnchoMinimo, TPaginaHistoLecturas::kAltoMinimo);
  resize(pagina_.Tamano());
}

// Sizes are saved only after the first showing has set them up. Without the mostrada_ test, the
// resize calls made while building the window could be stored as if the user had chosen them.
void TFormHistoHorasTrabajo::resizeEvent(QResizeEvent* evento) {
  common::tFormBase::resizeEvent(evento);
  if (mostrada_) pagina_.GuardarTamano(size());
}

TFormHistoHorasTrabajo::~TFormHistoHorasTrabajo() = default;

void TFormHistoHorasTrabajo::FormShow() {
  // Done at the first showing only, so a window hidden and shown again keeps the size and split
  // the user left. The second pane gets whatever width remains, at least 1. mostrada_ is set last,
  // so a resize event delivered during these steps is not saved.
  if (!mostrada_) {
    resize(pagina_.Tamano());
    partido_->setSizes({kAnchoMatri, std::max(width() - kAnchoMatri, 1)});
    mostrada_ = true;
  }
  // The page is loaded before anything is painted, and at every showing, because hideEvent closes
  // it.
  pagina_.Mostrar(vehiculo_principal_);
  for (kit::TColumnasAlmacen* c : {columnas_, columnas_km_, columnas_horas_}) c->Aplicar();
  // Repeating needs an earlier search, so the button starts each showing disabled until Buscar
  // enables it.
  if (auto* b = findChild<QToolButton*>("AccionRepiteBuscarHistoMatri")) b->setEnabled(false);
  PintarVehiculos();
}

void TFormHistoHorasTrabajo::hideEvent(QHideEvent* evento) {
  pagina_.Cerrar();
  common::tFormBase::hideEvent(evento);
}

void TFormHistoHorasTrabajo::PintarVehiculos() {
  std::vector<QStringList> filas;
  int actual = -1;
  for (const kit::TVehiculoHisto& v : pagina_.Vehiculos()) {
    // The row of the page's vehicle is noted while the rows are built, before the refill moves the
    // current row. With codes 7, 12 and 15 and vehicle 12, actual is 1, although the fill asks for
    // row 2.
    if (v.CodMatri == pagina_.Vehiculo()) actual = static_cast<int>(filas.size());
    filas.push_back({v.Matricula, v.CodUnidad, v.STipoVehi, v.SEmpresa});
  }
  LlenarHistoLecturas(*vehiculos_, filas);
  num_matri_->setText(QString::number(filas.size()));
  for (const char* nombre : {"AccionBuscaHistoMatri", "AccionEliminarMatri", "AccionImprimir"}) {
    if (auto* b = findChild<QToolButton*>(nombre)) b->setEnabled(!filas.empty());
  }
  // The repeat button is only switched off here, never on: a list with rows does not mean that a
  // search has been made.
  if (filas.empty()) {
    if (auto* b = findChild<QToolButton*>("AccionRepiteBuscarHistoMatri")) b->setEnabled(false);
  }
  if (actual >= 0) {
    // Signals are blocked because moving the current cell would otherwise run the vehicle handler,
    // which chooses the vehicle again and calls Pintar, already due below. If no row matched, the
    // one chosen by the fill stays.
    const QSignalBlocker bloqueo(vehiculos_);
    vehiculos_->setCurrentCell(actual, 0);
  }
  Pintar();
}

void TFormHistoHorasTrabajo::Pintar() {
  // The pages the archived vehicle counts by; one alone is the one shown.
  const THojasLecturas hojas = pagina_.Hojas();
  paginas_->setTabVisible(0, hojas.Km);
  paginas_->setTabVisible(1, hojas.Horas);
  // The current tab moves only when its page is hidden: a vehicle without kilometres goes to tab
  // 1, one without hours to tab 0. With both visible, the user's tab is kept.
  if (!hojas.Km) paginas_->setCurrentIndex(1);
  if (!hojas.Horas) paginas_->setCurrentIndex(0);
  std::vector<QStringList> km;
  for (const TFilaKm& f : pagina_.Km()) {
    km.push_back({common::TextoFecha(f.Fecha), KmHistoLecturas(f.Anterior), KmHistoLecturas(f.Actual),
                  KmHistoLecturas(f.Recorrido), f.Motivo});
  }
  LlenarHistoLecturas(*km_, km);
  std::vector<QStringList> horas;
  for (const TFilaHoras& f : pagina_.Horas()) {
    horas.push_back({common::TextoFecha(f.Fecha), common::FormatearNumero(f.Anterior, 2),
                     common::FormatearNumero(f.Actual, 2), common::FormatearNumero(f.Trabajo, 2)});
  }
  LlenarHistoLecturas(*horas_, horas);
  num_km_->setText(QString::number(km.size()));
  num_horas_->setText(QString::number(horas.size()));
  total_horas_->setText(QStringLiteral("Total Horas Trabajo: ") + common::FormatearNumero(pagina_.TotalHoras(), 2));
  // Delete and restore need at least one reading on their own page. Each page has its own range,
  // but the company is common to both, so a company above 0 with no range set enables both filter
  // removal buttons.
  for (const auto& [nombre, activa] : {std::pair{"AccionEliminarKm", !km.empty()},
                                       std::pair{"AccionVolverABdOrigenHistoKm", !km.empty()},
                                       std::pair{"AccionEliminaHoras", !horas.empty()},
                                       std::pair{"AccionVolverBdOrigenHistoHoras", !horas.empty()},
                                       std::pair{"AccionEliminarFiltroKmVehi",
                                                 pagina_.Rango(false).Activo() || pagina_.Empresa() > 0},
                                       std::pair{"AccionEliminarFiltroHorasVehi",
                                                 pagina_.Rango(true).Activo() || pagina_.Empresa() > 0}}) {
    if (auto* b = findChild<QToolButton*>(nombre)) b->setEnabled(activa);
  }
  // Called outright, so the trailers are right even if refilling the kilometres did not signal a
  // change of current cell.
  PintarRemolques();
}

void TFormHistoHorasTrabajo::PintarRemolques() {
  // Code 0 means no current reading; the page is then not asked and the trailer grid is emptied.
  const int lectura = Actual(km_, false);
  std::vector<QStringList> filas;
  for (const TFilaRemolque& f : lectura > 0 ? pagina_.Remolques(lectura) : std::vector<TFilaRemolque>{}) {
    filas.push_back({common::TextoFecha(f.Fecha), f.Remolque, KmHistoLecturas(f.Inicio), KmHistoLecturas(f.Fin),
                     KmHistoLecturas(f.Recorrido)});
  }
  LlenarHistoLecturas(*remolques_, filas);
  if (auto* b = findChild<QToolButton*>("AccionEliminarKmRemolque")) b->setEnabled(!filas.empty());
}

// Turns the grid's current row into the record's code, or 0 when there is no current row or it
// lies beyond the list. horas selects the list and must agree with the grid passed: row 2 of km_
// with horas false gives the code of the third kilometre reading.
int TFormHistoHorasTrabajo::Actual(QTableWidget* grid, bool horas) const {
  const int fila = grid->currentRow();
  if (horas) {
    const auto& h = pagina_.Horas();
    return fila >= 0 && fila < static_cast<int>(h.size()) ? h[static_cast<std::size_t>(fila)].Codigo : 0;
  }
  const auto& k = pagina_.Km();
  return fila >= 0 && fila < static_cast<int>(k.size()) ? k[static_cast<std::size_t>(fila)].Codigo : 0;
}

// r is both the starting range and the result; a cancelled dialog leaves it untouched and returns
// false. Restaurar hands this to the page as its way of asking for a range.
bool TFormHistoHorasTrabajo::DialogoRango(TRangoLecturas& r) {
  TFormFiltroKmVehi dialogo(ctx_, r, this);
  if (dialogo.ShowModal() != QDialog::Accepted) return false;
  r = dialogo.Rango();
  return true;
}

// The dialog starts from the page's current range and company, and nothing changes on cancel. Once
// accepted, painting starts at the vehicles, as the filter carries a company as well as a range.
bool TFormHistoHorasTrabajo::DialogoFiltro(bool horas) {
  TFormFiltroHistoKmVehi dialogo(ctx_, pagina_.Rango(horas), pagina_.Empresa(), this);
  if (dialogo.ShowModal() != QDialog::Accepted) return false;
  pagina_.Filtrar(horas, dialogo.Rango(), dialogo.Empresa());
  PintarVehiculos();
  return true;
}

void TFormHistoHorasTrabajo::FiltrarKm() { DialogoFiltro(false); }

void TFormHistoHorasTrabajo::QuitarFiltroKm() {
  pagina_.QuitarFiltro(false);
  PintarVehiculos();
}

void TFormHistoHorasTrabajo::FiltrarHoras() { DialogoFiltro(true); }

void TFormHistoHorasTrabajo::QuitarFiltroHoras() {
  pagina_.QuitarFiltro(true);
  PintarVehiculos();
}

void TFormHistoHorasTrabajo::Buscar(bool repetir) {
  // The page lends its vehicle rows to the search through this callback; repetir tells a new
  // search from the next match, and buscar_ is shared by both.
  const bool hallado = pagina_.Buscar([this, repetir](engine::TDataSet& filas) {
    return kit::BuscarTextoEnDatos(filas, repetir, buscar_, this, QStringLiteral("Matriculas"));
  });
  // Enabled whether or not something was found. The repaint happens only on a match, and puts the
  // current row on the vehicle the page then holds.
  if (auto* b = findChild<QToolButton*>("AccionRepiteBuscarHistoMatri")) b->setEnabled(true);
  if (hallado) PintarVehiculos();
}

void TFormHistoHorasTrabajo::BuscarMatricula() { Buscar(false); }
void TFormHistoHorasTrabajo::RepetirBusqueda() { Buscar(true); }

void TFormHistoHorasTrabajo::OcultarColumnas() {
  if (columnas_->OcultarVisualizar(this)) columnas_->Aplicar();
}

void TFormHistoHorasTrabajo::EliminarMatri() {
  // A false result ends here with list and page as they were. Otherwise the page is refreshed
  // before painting, since PintarVehiculos draws from its list.
  if (!kit::EliminarVehiculoHisto(ctx_, pagina_.Vehiculo())) return;
  pagina_.Refrescar();
  PintarVehiculos();
}

void TFormHistoHorasTrabajo::Imprimir() {
  TFormListaHistoHorKmVehi dialogo(ctx_, pagina_.Vehiculo(), pagina_.FiltroVehiculos(), this, {}, memoria_);
  dialogo.ShowModal();
}

void TFormHistoHorasTrabajo::EliminarKm() {
  // With no current reading the page receives code 0. The repaint follows whatever the outcome, so
  // the grid matches the page again.
  pagina_.EliminarKm(Actual(km_, false));
  Pintar();
}

void TFormHistoHorasTrabajo::EliminarHoras() {
  pagina_.EliminarHoras(Actual(horas_, true));
  Pintar();
}

void TFormHistoHorasTrabajo::EliminarRemolque() {
  const int fila = remolques_->currentRow();
  const int lectura = Actual(km_, false);
  // The trailers are asked for again because the form keeps no copy of them; the grid row is then
  // an index into this list, as painted by PintarRemolques. No row, or one past the end, gives
  // code 0.
  const auto filas = lectura > 0 ? pagina_.Remolques(lectura) : std::vector<TFilaRemolque>{};
  pagina_.EliminarRemolque(fila >= 0 && fila < static_cast<int>(filas.size()) ? filas[static_cast<std::size_t>(fila)].Codigo
                                                                             : 0);
  PintarRemolques();
}

void TFormHistoHorasTrabajo::MenuRestaurarKm() {
  kit::MenuDesplegable(this, {{QStringLiteral("Vehículo Seleccionado"), [this] { Restaurar(false, false); }},
                              {QStringLiteral("Todos los Vehículos"), [this] { Restaurar(false, true); }}});
}

void TFormHistoHorasTrabajo::MenuRestaurarHoras() {
  kit::MenuDesplegable(this, {{QStringLiteral("Vehículo Seleccionado"), [this] { Restaurar(true, false); }},
                              {QStringLiteral("Todos los Vehículos"), [this] { Restaurar(true, true); }}});
}

void TFormHistoHorasTrabajo::Restaurar(bool horas, bool todos) {
  // The range dialog goes in as a callback, leaving it to the page whether and when to ask. r is
  // changed in place, and false tells the page that the user cancelled. Only the readings are
  // repainted afterwards, not the vehicle list.
  pagina_.Restaurar(horas, todos, [this](TRangoLecturas& r) { return DialogoRango(r); });
  Pintar();
}

}  // namespace controles
