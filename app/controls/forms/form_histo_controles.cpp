/*
 * Drives two windows over archived vehicle controls: a page with the vehicles on the left and the
 * chosen one's records on the right, and a modal list of the notes kept for one vehicle and
 * control type. On the page, pagina_ holds vehicles, records, selection and filter; handlers
 * change it first and repaint afterwards. Painting cascades from PintarVehiculos to
 * PintarRegistros to PintarDetalle, which also decides which actions are enabled, so a handler
 * starts at the highest level it has altered. Grid rows match the vectors behind them by position.
 */
#include "app/controls/forms/form_histo_controles.h"

#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/historico.h"
#include "app/controls/forms/form_dialogos_controles.h"
#include "app/controls/informe_controles.h"
#include "app/kit/buscar_vehiculo_histo.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/pistas_barra.h"
#include "app/kit/forms/rejillas_historico.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/buscar_texto.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "common/vista_previa_preparada.h"

namespace controles {

namespace {

// Field names handed to ClicTitulo, in the order of the grid's titles: a click on column 3,
// Renovación, sends RENOVACION. Adding or moving a column means changing this list, the titles,
// the cells built in PintarRegistros and the limit of 6 in the header handler together.
const char* const kColumnasHistoControles[] = {"HAY_NOTAS", "S_EMPRE_SERV", "S_TIPO_CONTROL",
                                               "RENOVACION", "CADUCIDAD", "POLIZA_SEG"};

}  // namespace

// Pintar comes last because it writes to grid_, texto_ and num_reg_, which are null until they are
// created here. The notes are therefore loaded before the window is shown.
TFormHistoNotasControles::TFormHistoNotasControles(const calc::CalcContext& ctx, int vehiculo, int tipo, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), vehiculo_(vehiculo), tipo_(tipo) {
  setObjectName(QStringLiteral("FormHistoNotasControles"));
  setWindowTitle(QStringLiteral("Histórico de Notas Controles"));
  auto* raiz = new QVBoxLayout(this);
  num_reg_ = kit::CrearBarra<TFormHistoNotasControles>(
      this, raiz, "PnlNumReg",
      {{"AccionEliminar", "Eliminar", &TFormHistoNotasControles::Eliminar},
       {"AccionCerrar", "Cerrar", &TFormHistoNotasControles::Cerrar}});
  grid_ = kit::CrearRejillaHisto(
      this, "GridHistoNotasControles",
      {QStringLiteral("Código"), QStringLiteral("Matrícula"), QStringLiteral("Control"),
       QStringLiteral("Caduca"), QStringLiteral("Nueva Fecha"), QStringLiteral("Modificado")});
  raiz->addWidget(grid_, 1);
  texto_ = new QPlainTextEdit(this);
  texto_->setObjectName(QStringLiteral("DbmNotas"));
  texto_->setReadOnly(true);
  texto_->setMaximumHeight(200);
  raiz->addWidget(texto_);
  // The signal passes -1 when no cell is current; that, or a row beyond notas_, empties the text
  // box instead of indexing the vector.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    texto_->setPlainText(fila >= 0 && fila < static_cast<int>(notas_.size()) ? notas_[static_cast<std::size_t>(fila)].Notas
                                                                            : QString());
  });
  resize(790, 490);
  Pintar();
}

void TFormHistoNotasControles::Pintar() {
  // Replaced before the grid is refilled, because filling may change the current cell and the
  // handler then looks its row up in notas_. The old vector would give the text of another note.
  notas_ = NotasHistoControles(ctx_, vehiculo_, tipo_);
  std::vector<QStringList> filas;
  for (const TNotaHistoControl& n : notas_) {
    filas.push_back({n.CodUnidad, n.Matricula, n.Control, common::TextoFecha(n.Caduca), common::TextoFecha(n.NuevaFecha),
                     common::TextoFecha(n.Modificado)});
  }
  kit::LlenarRejillaHisto(*grid_, filas, filas.empty() ? -1 : 0);
  // Set directly as well, since the signal may not fire when the current cell stays in place, as
  // when the first of several notes is deleted and the next one moves up to row 0.
  texto_->setPlainText(notas_.empty() ? QString() : notas_.front().Notas);
  num_reg_->setText(QString::number(notas_.size()));
}

void TFormHistoNotasControles::Eliminar() {
  const int fila = grid_->currentRow();
  // The row gives the note's code, and 0 is passed when no note is current. The list is painted
  // again only if the deletion reports true.
  const int codigo = fila >= 0 && fila < static_cast<int>(notas_.size()) ? notas_[static_cast<std::size_t>(fila)].Codigo : 0;
  try {
    if (EliminarNotaHistoControl(ctx_, codigo)) Pintar();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
  }
}

// The grids are left empty here, and FormShow fills them. EnlazarEstado is called at the end, once
// the widgets that estado_ addresses by object name exist.
TFormHistoControles::TFormHistoControles(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner,
                                         TMostrar mostrar)
    : common::tFormBase(owner), ctx_(ctx), mostrar_(std::move(mostrar)), pagina_(ctx, std::move(rutaIni)) {
  setObjectName(QStringLiteral("FormHistoControles"));
  setWindowTitle(QStringLiteral("Histórico de Controles"));
  // A caller may supply its own way to show the report. Without one the preview window is used, so
  // Imprimir can call mostrar_ without testing it.
  if (!mostrar_) {
    mostrar_ = [](const platform::report::PreparedReport& p) {
      common::MostrarVistaPreviaPreparada(p, QStringLiteral("Listado de Controles"));
    };
  }
  // These nine actions are the ones PintarDetalle switches. The search buttons of the vehicles'
  // bar are not among them, so PintarVehiculos enables those directly.
  estado_.DeclararAcciones({"AccionEliminaReg", "AccionNotasHistoControles", "AccionImprimir",
                            "AccionFiltroHistoControles", "AccionEliminaFiltroHisto", "AccionDocEscaneadoA",
                            "AccionDocEscaneadoR", "AccionPasaDatosExcel", "AccionEliminarMatri"});
  auto* raiz = new QVBoxLayout(this);
  auto* arriba = new QSplitter(Qt::Horizontal, this);
  arriba->setObjectName(QStringLiteral("Splitter3"));
  auto* izquierda = new QWidget(arriba);
  izquierda->setObjectName(QStringLiteral("PnlMatri"));
  auto* capa_izq = new QVBoxLayout(izquierda);
  capa_izq->setContentsMargins(0, 0, 0, 0);
  kit::CrearBarra<TFormHistoControles>(this, capa_izq, "PnlNumRegMatri",
                                       {{"AccionEliminarMatri", "Eliminar", &TFormHistoControles::EliminarMatri},
                                        {"AccionBuscarHistoMatri", "Buscar", &TFormHistoControles::BuscarMatri},
                                        {"AccionRepiteBuscarHistoMatri", "Repetir Busqueda",
                                         &TFormHistoControles::RepetirBuscarMatri},
                                        {"AccionOcultarColumnasHistoMatri", "Ocultar / Visualizar Columnas",
                                         &TFormHistoControles::OcultarColumnasMatri}});
  vehiculos_ = kit::CrearRejillaHisto(izquierda, "GridHistoMatri",
                                      {QStringLiteral("Matrícula"), QStringLiteral("Código"),
                                       QStringLiteral("Tipo Vehículo"), QStringLiteral("Empresa")});
  capa_izq->addWidget(vehiculos_, 1);
  columnas_matri_ = new kit::TColumnasAlmacen(ctx_, *vehiculos_);
  auto* derecha = new QWidget(arriba);
  auto* capa_der = new QVBoxLayout(derecha);
  capa_der->setContentsMargins(0, 0, 0, 0);
  kit::CrearBarra<TFormHistoControles>(
      this, capa_der, "PnlNumReg",
      {{"AccionEliminaReg", "Eliminar", &TFormHistoControles::MenuEliminar},
       {"AccionNotasHistoControles", "Notas", &TFormHistoControles::Notas},
       {"AccionImprimir", "Imprimir", &TFormHistoControles::MenuImprimir},
       {"AccionFiltroHistoControles", "Filtro Histórico de Revisiones", &TFormHistoControles::Filtrar},
       {"AccionEliminaFiltroHisto", "Eliminar Filtro", &TFormHistoControles::EliminarFiltro},
       {"AccionDocEscaneadoA", "Ver documento escaneado", &TFormHistoControles::VerAnverso},
       {"AccionDocEscaneadoR", "Ver documento escaneado", &TFormHistoControles::VerReverso},
       {"AccionPasaDatosExcel", "Pasar Datos a Excel", &TFormHistoControles::PasaDatosExcel}});
  kit::PonerPistasBarra(*this, {{"AccionEliminaReg", "Eliminar Registros"},
                                {"AccionFiltroHistoControles", "Filtro"},
                                {"AccionDocEscaneadoA", "Ver documento 1"},
                                {"AccionDocEscaneadoR", "Ver documento 2"},
                                {"AccionPasaDatosExcel", "Pasar Datos a Excel"}});
  registros_ =
      kit::CrearRejillaHisto(derecha, "GridHistoControles",
                             {QStringLiteral("Notas"), QStringLiteral("Empresa que presta el servicio"),
                              QStringLiteral("Tipo de Control"), QStringLiteral("Renovación"),
                              QStringLiteral("Caducidad"), QStringLiteral("Póliza de Seguro")});
  capa_der->addWidget(registros_, 1);
  columnas_ = new kit::TColumnasAlmacen(ctx_, *registros_);
  auto* detalle = new QHBoxLayout;
  auto* cifras = new QGridLayout;
  // The order is shared with the cifras array in PintarDetalle: entry 4 is Tasa Tráfico here and
  // r->TasaTrafico there. A change in only one of them would put an amount beside the wrong title.
  const char* titulos[] = {"Importe", "Emisiones", "Base Imponible", "Impuestos", "Tasa Tráfico", "Consorcio", "Total"};
  for (int i = 0; i < 7; ++i) {
    cifras->addWidget(new QLabel(QString::fromUtf8(titulos[i])), i, 0);
    auto* l = new QLabel;
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    cifras->addWidget(l, i, 1);
    importes_.push_back(l);
  }
  detalle->addLayout(cifras);
  auto* obs = new QVBoxLayout;
  obs->addWidget(new QLabel(QStringLiteral(" Observaciones")));
  observaciones_ = new QPlainTextEdit(derecha);
  observaciones_->setObjectName(QStringLiteral("DbmObservaci"));
  observaciones_->setReadOnly(true);
  obs->addWidget(observaciones_, 1);
  detalle->addLayout(obs, 1);
  capa_der->addLayout(detalle);
  arriba->setStretchFactor(1, 2);
  raiz->addWidget(arriba, 1);
  auto* pie = new QHBoxLayout;
  auto* info = new QLabel;
  info->setObjectName(QStringLiteral("PnlInfo"));
  auto* total = new QLabel;
  total->setObjectName(QStringLiteral("LblImporteTotal"));
  pie->addWidget(info, 1);
  pie->addWidget(total);
  // Position 0 puts the information line and the total above the splitter, although they are built
  // last.
  raiz->insertLayout(0, pie);

  // The code found at the row becomes the page's current vehicle before anything is painted, since
  // PintarRegistros reads whatever the page has selected. A row of -1 leaves the selection alone.
  connect(vehiculos_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& v = pagina_.Vehiculos();
    if (fila < 0 || fila >= static_cast<int>(v.size())) return;
    pagina_.ElegirVehiculo(v[static_cast<std::size_t>(fila)].CodMatri);
    PintarRegistros();
  });
  // Only the detail is painted here. PintarRegistros would refill the very grid that sent the
  // signal and take its current row back to the first.
  connect(registros_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& r = pagina_.Registros();
    if (fila < 0 || fila >= static_cast<int>(r.size())) return;
    pagina_.ElegirRegistro(r[static_cast<std::size_t>(fila)].Codigo);
    PintarDetalle();
  });
  // Qt gives the logical column, so the index still fits kColumnasHistoControles when sections
  // have been moved or hidden.
  connect(registros_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    if (columna >= 0 && columna < 6) pagina_.ClicTitulo(QString::fromLatin1(kColumnasHistoControles[columna]));
    PintarRegistros();
  });
  kit::EnlazarEstado(*this, estado_);
  resize(980, 600);
}

// The callback is dropped before the members are destroyed, so a late change of estado_ cannot
// reach widgets or members that are already gone.
TFormHistoControles::~TFormHistoControles() { estado_.AlCambiar = nullptr; }

// Mostrar must precede PintarVehiculos, which only copies what the page already holds. hideEvent
// is the counterpart and closes the page.
void TFormHistoControles::FormShow() {
  columnas_matri_->Aplicar();
  columnas_->Aplicar();
  pagina_.Mostrar();
  PintarVehiculos();
}

void TFormHistoControles::hideEvent(QHideEvent* evento) {
  pagina_.Cerrar();
  common::tFormBase::hideEvent(evento);
}

// The current vehicle is found by code, not by row, so the selection survives rows that shift.
// With codes 5, 8 and 9 listed and 8 current, row 1 is selected; if 8 is no longer listed, the row
// passed is -1.
void TFormHistoControles::PintarVehiculos() {
  std::vector<QStringList> filas;
  int actual = -1;
  for (const kit::TVehiculoHisto& v : pagina_.Vehiculos()) {
    if (v.CodMatri == pagina_.Vehiculo()) actual = static_cast<int>(filas.size());
    filas.push_back({v.Matricula, v.CodUnidad, v.STipoVehi, v.SEmpresa});
  }
  kit::LlenarRejillaHisto(*vehiculos_, filas, actual);
  estado_.PonerTexto("PnlNumRegMatri", QString::number(filas.size()));
  if (auto* b = findChild<QToolButton*>("AccionBuscarHistoMatri")) b->setEnabled(!filas.empty());
  // Repeating needs an earlier search as well as rows to search, which is why Buscar sets buscado_
  // before it repaints.
  if (auto* b = findChild<QToolButton*>("AccionRepiteBuscarHistoMatri")) b->setEnabled(buscado_ && !filas.empty());
  PintarRegistros();
}

// Each repaint asks for the first record, or -1 when there are none. PintarDetalle is called
// outright at the end, so amounts and actions are refreshed even if the current cell did not
// change.
void TFormHistoControles::PintarRegistros() {
  std::vector<QStringList> filas;
  for (const THistoControl& r : pagina_.Registros()) {
    filas.push_back({r.HayNotas, r.EmpreServ, r.STipo, common::TextoFecha(r.Renovacion), common::TextoFecha(r.Caducidad),
                     r.Poliza});
  }
  kit::LlenarRejillaHisto(*registros_, filas, filas.empty() ? -1 : 0);
  registros_->setToolTip(pagina_.HintRejilla());
  estado_.PonerTexto("PnlNumReg", QString::number(filas.size()));
  estado_.PonerTexto("PnlInfo", pagina_.Info());
  estado_.PonerTexto("LblImporteTotal", pagina_.Total());
  PintarDetalle();
}

void TFormHistoControles::PintarDetalle() {
  // Null when no record is current. The zeros in cifras then only fill the array: the loop writes
  // empty text, so having no record looks different from a record whose amounts are zero.
  const THistoControl* r = pagina_.RegistroActual();
  const double cifras[] = {r ? r->Importe : 0,  r ? r->Emisiones : 0,   r ? r->Base : 0, r ? r->Impuestos : 0,
                           r ? r->TasaTrafico : 0, r ? r->Consorcio : 0, r ? r->Total : 0};
  for (std::size_t i = 0; i < importes_.size(); ++i) {
    importes_[i]->setText(r ? common::FormatearImporte(cifras[i]) : QString());
  }
  observaciones_->setPlainText(r ? r->Observaciones : QString());
  const bool hay = !pagina_.Registros().empty();
  // Each condition follows what the action works on. Deleting needs records, while printing and
  // exporting need only vehicles, even if the selected one has no records. A document field
  // holding just spaces counts as empty.
  estado_.HabilitarAccion("AccionEliminaReg", hay);
  estado_.HabilitarAccion("AccionNotasHistoControles", r != nullptr && r->HayNotas == QStringLiteral("SI"));
  estado_.HabilitarAccion("AccionImprimir", !pagina_.Vehiculos().empty());
  estado_.HabilitarAccion("AccionFiltroHistoControles", true);
  estado_.HabilitarAccion("AccionEliminaFiltroHisto", pagina_.Filtro().Activo());
  estado_.HabilitarAccion("AccionDocEscaneadoA", r != nullptr && !r->Anverso.trimmed().isEmpty());
  estado_.HabilitarAccion("AccionDocEscaneadoR", r != nullptr && !r->Reverso.trimmed().isEmpty());
  estado_.HabilitarAccion("AccionPasaDatosExcel", !pagina_.Vehiculos().empty());
  estado_.HabilitarAccion("AccionEliminarMatri", pagina_.Vehiculo() > 0);
  if (estado_.AlCambiar) estado_.AlCambiar();
}

// Type and dates travel to the dialog and back, while c.Empresa keeps its value. Nothing is
// written to c before acceptance, so cancelling leaves the caller's filter as it was.
bool TFormHistoControles::DialogoFiltro(TFiltroHistoControles& c) {
  TFormFiltroHistoControles dialogo(ctx_, {c.Tipo, c.Desde, c.Hasta}, this);
  if (dialogo.ShowModal() != QDialog::Accepted) return false;
  const TCriteriosControles elegidos = dialogo.Criterios();
  c.Tipo = elegidos.Tipo;
  c.Desde = elegidos.Desde;
  c.Hasta = elegidos.Hasta;
  return true;
}

void TFormHistoControles::MenuEliminar() {
  kit::MenuDesplegable(this, {{QStringLiteral("Registro Seleccionado"), [this] { EliminarUno(); }},
                              {QStringLiteral("Registros de Matrícula Seleccionada"), [this] { EliminarMatriSele(); }},
                              {QStringLiteral("Todos los registros"), [this] { EliminarTodos(); }}});
}

void TFormHistoControles::EliminarUno() {
  pagina_.EliminarUno();
  PintarRegistros();
}

void TFormHistoControles::EliminarMatriSele() {
  // The dialog goes in as a callback, so the page can ask for the limits in the course of the
  // deletion and receive them through c.
  pagina_.EliminarVehiculo([this](TFiltroHistoControles& c) { return DialogoFiltro(c); });
  PintarRegistros();
}

void TFormHistoControles::EliminarTodos() {
  pagina_.EliminarTodos([this](TFiltroHistoControles& c) { return DialogoFiltro(c); });
  PintarRegistros();
}

void TFormHistoControles::Notas() {
  const THistoControl* r = pagina_.RegistroActual();
  // The method is public and can be reached without the button, so the conditions are tested again
  // here; the null test must come before r->Tipo is read.
  if (r == nullptr || !pagina_.PuedeNotas()) return;
  TFormHistoNotasControles notas(ctx_, pagina_.Vehiculo(), r->Tipo, this);
  notas.ShowModal();
}

void TFormHistoControles::MenuImprimir() {
  kit::MenuDesplegable(this, {{QStringLiteral("Imprimir Seleccionado"), [this] { Imprimir(true); }},
                              {QStringLiteral("Imprimir Todos"), [this] { Imprimir(false); }}});
}

void TFormHistoControles::Imprimir(bool soloUno) {
  const TFiltroHistoControles& f = pagina_.Filtro();
  try {
    if (LlenarListaHistoControles(ctx_, soloUno ? pagina_.Vehiculo() : 0, f.Tipo, f.Desde, f.Hasta, f.Empresa) > 0) {
      mostrar_(InformeControles(ctx_, true, f.Empresa));
    }
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al generar el informe."));
  }
}

void TFormHistoControles::Filtrar() {
  // A copy is edited, so the page's own filter changes only through AplicarFiltro after
  // acceptance.
  TFiltroHistoControles c = pagina_.Filtro();
  if (!DialogoFiltro(c)) return;
  pagina_.AplicarFiltro(c);
  PintarRegistros();
}

void TFormHistoControles::EliminarFiltro() {
  pagina_.QuitarFiltro();
  PintarRegistros();
}

void TFormHistoControles::VerAnverso() {
  const QString ruta = pagina_.DocumentoEscaneado(true);
  if (!ruta.isEmpty()) common::AbrirDocumento(ruta);
}

void TFormHistoControles::VerReverso() {
  const QString ruta = pagina_.DocumentoEscaneado(false);
  if (!ruta.isEmpty()) common::AbrirDocumento(ruta);
}

void TFormHistoControles::PasaDatosExcel() {
  TFormFiltroExcelHistoControlesVehi dialogo(ctx_, pagina_.Vehiculo(), pagina_.FiltroVehiculos(), this);
  dialogo.ShowModal();
  registros_->setFocus();
}

void TFormHistoControles::Buscar(bool repetir) {
  // The text search runs over the data rows supplied to the callback, not over the grid. buscar_
  // is a member so that it outlives one call and a repeated search can use it again. A result of 0
  // or less keeps the current vehicle.
  const int hallado = kit::BuscarVehiculoHistorico(ctx_, pagina_.FiltroVehiculos(), pagina_.Vehiculo(),
                                                    [this, repetir](engine::TDataSet& filas) {
                                                      return kit::BuscarTextoEnDatos(filas, repetir, buscar_, this,
                                                                                     QStringLiteral("Matriculas"));
                                                    });
  buscado_ = true;
  if (hallado > 0) pagina_.ElegirVehiculo(hallado);
  PintarVehiculos();
}

void TFormHistoControles::BuscarMatri() { Buscar(false); }
void TFormHistoControles::RepetirBuscarMatri() { Buscar(true); }

void TFormHistoControles::OcultarColumnasMatri() {
  if (columnas_matri_->OcultarVisualizar(this)) columnas_matri_->Aplicar();
}

void TFormHistoControles::EliminarMatri() {
  // After a deletion the page's lists are out of date, so Refrescar must come before painting. A
  // false result leaves page and grids untouched.
  if (!kit::EliminarVehiculoHisto(ctx_, pagina_.Vehiculo())) return;
  pagina_.Refrescar();
  PintarVehiculos();
}

}  // namespace controles
