/*
 * Fills two linked grids, archived machines on the left and the current machine's archived works
 * on the right, with the current work's text and notes below. Pintar reloads the machines and ends
 * in PintarTrabajos, which reloads the works for the machine that Equipo() finds. Both go by the
 * shared filter, sort order and all-machines flag, so title clicks, filters and deletions change
 * that state or the archive and then repaint. Grid rows and the vectors behind them share their
 * indexes. FormShow must load the saved filter and layout before the first Pintar, and sizes are
 * stored only once it has finished.
 */
#include "app/equipment/forms/form_histo_trabajos_equi.h"

#include <functional>
#include <iterator>
#include <tuple>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/equipment/borrar_histo_trabajos.h"
#include "app/equipment/filtro_equipos.h"
#include "app/equipment/forms/form_trabajos_equi.h"
#include "app/equipment/forms/rejilla_lista_equi.h"
#include "app/equipment/orden_histo_equipos.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/ventana_progreso.h"
#include "common/buscar_texto.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/grid/header_titles.h"

namespace equipos {

namespace {

// The works grid's fields, by column (the machines' are the equipment histories' own).
const char* const kCamposHistoTrabajos[] = {"FECHA_INI", "HORAS_ANTERIOR", "HORAS_ACTUAL", "HORAS_TRABAJO"};

}  // namespace

TFormHistoTrabajosEqui::TFormHistoTrabajosEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(std::move(ini)) {
  setObjectName("FormHistoTrabajosEqui");
  setWindowTitle("Histórico Trabajos de Equipos");
  resize(1000, 600);
  auto* raiz = new QVBoxLayout(this);
  // The names given here are looked up later with findChild and used unchecked, so a renamed
  // button would give a null pointer. A button and a pop-up action share the name
  // AccionEliminarHistoEquipos, and the class in each lookup tells them apart. qOverload picks the
  // public Buscar() over the private Buscar(bool).
  num_trabajos_ = kit::CrearBarra<TFormHistoTrabajosEqui>(
      this, raiz, "PnlRegistros",
      {{"BtnEliminar", "Eliminar registro seleccionado", &TFormHistoTrabajosEqui::Eliminar},
       {"AccionEliminarHistoEquipos", "Eliminar registro", &TFormHistoTrabajosEqui::EliminarEquipo},
       {"AccionImprimir", "Imprimir", &TFormHistoTrabajosEqui::Imprimir},
       {"AccionFiltroHistroTrabajosEqui", "Filtro", &TFormHistoTrabajosEqui::Filtro},
       {"AccionEliminaFiltroHistoTrabEqui", "EliminarFiltro", &TFormHistoTrabajosEqui::EliminarFiltro},
       {"AccionBuscar", "Buscar", qOverload<>(&TFormHistoTrabajosEqui::Buscar)},
       {"AccionBuscarSiguiente", "Buscar Siguiente", &TFormHistoTrabajosEqui::BuscarSiguiente},
       {"AccionCerrar", "Cerrar", &TFormHistoTrabajosEqui::Cerrar}});
  findChild<QToolButton*>("BtnEliminar")->setToolTip("Eliminar Registro");
  findChild<QToolButton*>("AccionBuscar")->setToolTip("Buscar Matrícula (Ctrl+B)");
  auto* division = new QSplitter(Qt::Horizontal, this);
  division->setObjectName("Splitter1");
  division_ = division;
  raiz->addWidget(division, 1);
  QStringList titulos_equipos;
  for (const char* t : kTitulosHistoEquipos) titulos_equipos << QString::fromUtf8(t);
  GridHistoEqui = RejillaListaEqui("GridHistoEqui", titulos_equipos);
  // Five columns in a narrow panel: each as wide as its title, scrolled.
  GridHistoEqui->horizontalHeader()->setStretchLastSection(false);
  division->addWidget(PanelEquipos(GridHistoEqui, num_equipos_));
  auto* derecha = new QSplitter(Qt::Vertical);
  derecha->setObjectName("Splitter2");
  derecha_ = derecha;
  GridHistoTrabajosEqui =
      RejillaListaEqui("GridHistoTrabajosEqui", {"Fecha", "Horas Anterior", "Horas Actual", "Horas Trabajo"});
  derecha->addWidget(GridHistoTrabajosEqui);
  auto* memos = new QSplitter(Qt::Horizontal);
  memos->setObjectName("PnlBdAux");
  memos_ = memos;
  notas_ = new QPlainTextEdit;
  notas_->setObjectName("DbmNotas");
  notas_->setReadOnly(true);
  notas_->setToolTip(" Notas");
  trabajo_ = new QPlainTextEdit;
  trabajo_->setObjectName("DbmTrabajos");
  trabajo_->setReadOnly(true);
  trabajo_->setToolTip(" Trabajo realizado");
  memos->addWidget(notas_);
  memos->addWidget(trabajo_);
  derecha->addWidget(memos);
  // Extra height goes to the works grid, so the memos below keep theirs when the window grows.
  derecha->setStretchFactor(0, 1);
  division->addWidget(derecha);
  division->setStretchFactor(1, 1);
  columnas_equipos_ = new kit::TColumnasAlmacen(ctx_, *GridHistoEqui);
  columnas_trabajos_ = new kit::TColumnasAlmacen(ctx_, *GridHistoTrabajosEqui);
  connect(division, &QSplitter::splitterMoved, this, [this] { GuardarTamano(); });
  connect(derecha, &QSplitter::splitterMoved, this, [this] { GuardarTamano(); });
  // The clicked section is an index into kColumnasHistoEquipos, so the titles must keep that
  // array's order. When the column does not sort, -1 goes to BoldTitlesBut in place of a column.
  connect(GridHistoEqui->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    if (columna < 0 || columna >= static_cast<int>(std::size(kColumnasHistoEquipos))) return;
    const bool ordena = ClickTituloHistoEquipos(ini_, disp_, QString::fromLatin1(kColumnasHistoEquipos[columna]));
    platform::grid::BoldTitlesBut(*GridHistoEqui, ordena ? columna : -1);
    Pintar();
  });
  // Section numbers index kCamposHistoTrabajos, whose order must match the four titles given to
  // this grid. Only the works are reloaded, as the machines have an order of their own.
  connect(GridHistoTrabajosEqui->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    if (columna < 0 || columna >= static_cast<int>(std::size(kCamposHistoTrabajos))) return;
    const bool ordena =
        ClickTituloHistoTrabajos(ctx_, ini_, disp_, QString::fromLatin1(kCamposHistoTrabajos[columna]));
    platform::grid::BoldTitlesBut(*GridHistoTrabajosEqui, ordena ? columna : -1);
    PintarTrabajos();
  });
  // While Pintar fills the grid the current cell moves several times; the flag holds back a query
  // for each move, and Pintar loads the works once at its end.
  connect(GridHistoEqui, &QTableWidget::currentCellChanged, this, [this] {
    if (!pintando_) PintarTrabajos();
  });
  connect(GridHistoTrabajosEqui, &QTableWidget::currentCellChanged, this, [this](int fila) {
    // trabajos_ is replaced before the grid's row count changes, so a signal sent in between can
    // carry an old row. Going from 5 works to 2, row 4 fails this test and the memos are emptied
    // instead of reading past the vector.
    const bool hay = fila >= 0 && fila < static_cast<int>(trabajos_.size());
    trabajo_->setPlainText(hay ? trabajos_[fila].Trabajo : QString());
    notas_->setPlainText(hay ? trabajos_[fila].Notas : QString());
  });
  // The archived machines' pop-up: delete one, search them.
  GridHistoEqui->setContextMenuPolicy(Qt::ActionsContextMenu);
  const std::tuple<const char*, const char*, std::function<void()>> entradas[] = {
      {"AccionEliminarHistoEquipos", "Eliminar registro", [this] { EliminarEquipo(); }},
      {"AccionBuscarHistoEqui", "Buscar", [this] { BuscarEquipo(false); }},
      {"AccionBuscarSiguienteHistoEqui", "Buscar Siguiente", [this] { BuscarEquipo(true); }},
      {"AccionOcultarColumnasHistoEqui", "Ocultar/Visualizar Columnas", [this] { OcultarColumnasEquipos(); }}};
  for (const auto& [nombre, texto, accion] : entradas) {
    auto* a = new QAction(QString::fromUtf8(texto), GridHistoEqui);
    a->setObjectName(nombre);
    // connect keeps its own copy of the function, so the local array may go out of scope when the
    // constructor ends.
    connect(a, &QAction::triggered, this, accion);
    GridHistoEqui->addAction(a);
  }
  // The works' pop-up: the three deletions and the report.
  GridHistoTrabajosEqui->setContextMenuPolicy(Qt::ActionsContextMenu);
  // PintarTrabajos recognises AccionEliminarTodos and AccionImprimirTrabajos by these names to
  // decide when they are enabled; a rename must be made in both places.
  const std::tuple<const char*, const char*, std::function<void()>> acciones[] = {
      {"AccionEliminarUno", "Registro seleccionado", [this] { EliminarUno(); }},
      {"AccionEliminarEquiSele", "Registros del Equipo Seleccionado", [this] { EliminarEquiSele(); }},
      {"AccionEliminarTodos", "Todos los registros", [this] { EliminarTodos(); }},
      {"AccionImprimirTrabajos", "Imprimir", [this] { Imprimir(); }}};
  for (const auto& [nombre, texto, accion] : acciones) {
    auto* a = new QAction(QString::fromUtf8(texto), GridHistoTrabajosEqui);
    a->setObjectName(nombre);
    connect(a, &QAction::triggered, this, accion);
    GridHistoTrabajosEqui->addAction(a);
  }
  auto* atajo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this);
  connect(atajo, &QShortcut::activated, this, [this] { Buscar(); });
}

// Defined here, not in the header, because the unique_ptr to TFormBuscarTexto needs the complete
// type to delete it and the header only declares that class.
TFormHistoTrabajosEqui::~TFormHistoTrabajosEqui() = default;

void TFormHistoTrabajosEqui::FormShow() {
  ctx_.estado->PantallaEquiActual = kPaginaHistoTrabajosEqui;
  filtro_ = LeerFiltroHistoTrabajos(ini_);
  disp_ = LeerDisposicionHistoTrabajos(ini_);
  // The lifting of the machines' filter lasts for one opening, so their saved filter applies again
  // here.
  todos_equipos_ = false;
  findChild<QToolButton*>("AccionBuscarSiguiente")->setEnabled(false);
  // Blocks GuardarTamano while the saved sizes are applied; otherwise the resize events caused
  // below would overwrite them with half-applied values.
  mostrada_ = false;
  if (disp_.FormAncho > 0 && disp_.FormAlto > 0) resize(disp_.FormAncho, disp_.FormAlto);
  AjustarAPantalla();
  const int ancho = division_->width() > 0 ? division_->width() : width();
  // The right side gets what the saved left width leaves, but at least 100: with 1000 in all, a
  // left of 300 gives 300 and 700, and a left of 950 gives 950 and 100, which QSplitter then fits
  // to the space.
  if (disp_.Ancho > 0) division_->setSizes({disp_.Ancho, std::max(100, ancho - disp_.Ancho)});
  const int alto = derecha_->height() > 0 ? derecha_->height() : height();
  // disp_.Alto is the height of the lower panel, so it goes second: 600 in all with 150 saved
  // gives 450 and 150.
  if (disp_.Alto > 0) derecha_->setSizes({std::max(100, alto - disp_.Alto), disp_.Alto});
  // The notes take half the lower panel at every opening.
  const int mitad = std::max(1, memos_->width() / 2);
  memos_->setSizes({mitad, mitad});
  columnas_equipos_->Aplicar();
  columnas_trabajos_->Aplicar();
  platform::grid::BoldTitlesBut(*GridHistoEqui, -1);
  platform::grid::BoldTitlesBut(*GridHistoTrabajosEqui, disp_.IndiceTrab == QLatin1String("Orden_Fecha") ? 0 : -1);
  platform::grid::WidenToTitles(*GridHistoEqui);
  platform::grid::WidenToTitles(*GridHistoTrabajosEqui);
  Pintar();
  mostrada_ = true;
}

void TFormHistoTrabajosEqui::resizeEvent(QResizeEvent* evento) {
  tFormBase::resizeEvent(evento);
  GuardarTamano();
}

// Called on every resize and splitter move, and does nothing until FormShow has finished.
void TFormHistoTrabajosEqui::GuardarTamano() {
  if (!mostrada_) return;
  disp_.FormAncho = width();
  disp_.FormAlto = height();
  const QList<int> izquierda = division_->sizes();
  // A panel collapsed to 0 is not stored, so the last positive size stays and the panel is visible
  // again at the next opening.
  if (!izquierda.isEmpty() && izquierda[0] > 0) disp_.Ancho = izquierda[0];
  const QList<int> abajo = derecha_->sizes();
  if (abajo.size() == 2 && abajo[1] > 0) disp_.Alto = abajo[1];
  GuardarTamanoHistoTrabajos(ini_, disp_);
}

void TFormHistoTrabajosEqui::OcultarColumnasEquipos() { columnas_equipos_->OcultarVisualizar(this); }

// Returns 0 when no row is current or the row lies outside equipos_; PintarTrabajos takes 0 as no
// machine and runs no query.
int TFormHistoTrabajosEqui::Equipo() const {
  const int fila = GridHistoEqui->currentRow();
  return fila >= 0 && fila < static_cast<int>(equipos_.size()) ? equipos_[fila].Equipo : 0;
}

int TFormHistoTrabajosEqui::Trabajo() const {
  const int fila = GridHistoTrabajosEqui->currentRow();
  return fila >= 0 && fila < static_cast<int>(trabajos_.size()) ? trabajos_[fila].Codigo : 0;
}

void TFormHistoTrabajosEqui::Pintar() {
  pintando_ = true;
  // Read before equipos_ is replaced, since Equipo() looks the current row up in that vector.
  const int antes = Equipo();
  // The machines' filter is read from the settings at each repaint, not kept in a member.
  equipos_ = todos_equipos_ ? TodosEquiposArchivados(ctx_, disp_.IndiceEquipo)
                            : EquiposArchivados(ctx_, LeerFiltroHistoEquipos(ini_), disp_.IndiceEquipo);
  GridHistoEqui->setRowCount(static_cast<int>(equipos_.size()));
  // The first row is the fallback when the earlier machine is no longer listed. With machine 7
  // current in 12, 7, 30 and a new order of 7, 12, 30, the loop sets this to 0; if several rows
  // carry the same number, the last one wins.
  int actual = equipos_.empty() ? -1 : 0;
  for (int i = 0; i < static_cast<int>(equipos_.size()); ++i) {
    const TEquipoArchivado& e = equipos_[i];
    for (int c = 0; c < static_cast<int>(std::size(kColumnasHistoEquipos)); ++c) {
      auto* celda = new QTableWidgetItem(TextoEquipoArchivado(e, kColumnasHistoEquipos[c]));
      if (QLatin1String(kColumnasHistoEquipos[c]) == QLatin1String("HORAS_TRABAJO"))
        celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The grid owns the new item and deletes the one it replaces, so refilling does not leak.
      GridHistoEqui->setItem(i, c, celda);
    }
    GridHistoEqui->item(i, 0)->setData(Qt::UserRole, e.Fila);
    if (e.Equipo == antes) actual = i;
  }
  if (actual >= 0) GridHistoEqui->setCurrentCell(actual, 0);
  num_equipos_->setText(QString::number(equipos_.size()));
  for (QAction* a : GridHistoEqui->actions()) a->setEnabled(!equipos_.empty());
  // Must follow the loop above, which enables every action of the pop-up, this one included;
  // repeating a search needs a first one.
  if (!busca_equipo_) findChild<QAction*>("AccionBuscarSiguienteHistoEqui")->setEnabled(false);
  findChild<QToolButton*>("AccionEliminarHistoEquipos")->setEnabled(!equipos_.empty());
  // Cleared before the works are loaded, so that later row changes by the user reach
  // PintarTrabajos again.
  pintando_ = false;
  PintarTrabajos();
}

void TFormHistoTrabajosEqui::PintarTrabajos() {
  const int equipo = Equipo();
  trabajos_ = equipo ? TrabajosArchivados(ctx_, equipo, filtro_, disp_.IndiceTrab) : std::vector<TFilaTrabajo>{};
  GridHistoTrabajosEqui->setRowCount(static_cast<int>(trabajos_.size()));
  for (int i = 0; i < static_cast<int>(trabajos_.size()); ++i) {
    const TFilaTrabajo& t = trabajos_[i];
    const QString textos[] = {common::TextoFecha(t.Fecha), common::FormatearNumero(t.Anterior, 2),
                              common::FormatearNumero(t.Actual, 2), common::FormatearNumero(t.Trabajadas, 2)};
    for (int c = 0; c < 4; ++c) GridHistoTrabajosEqui->setItem(i, c, new QTableWidgetItem(textos[c]));
    GridHistoTrabajosEqui->item(i, 0)->setData(Qt::UserRole, t.Codigo);
  }
  // The last row in the chosen order becomes the current one, not the work that was current
  // before.
  if (!trabajos_.empty()) GridHistoTrabajosEqui->setCurrentCell(static_cast<int>(trabajos_.size()) - 1, 0);
  else {
    trabajo_->clear();
    notas_->clear();
  }
  num_trabajos_->setText(QString::number(trabajos_.size()));
  const bool hay = !trabajos_.empty();
  // Depends on the machines and not on the works, because the drop-down also deletes the works of
  // all machines: a current machine without works must not block that entry.
  findChild<QToolButton*>("BtnEliminar")->setEnabled(!equipos_.empty());
  findChild<QToolButton*>("AccionBuscar")->setEnabled(hay);
  // Only switched off here; a search that runs in Buscar(bool) switches it on.
  if (!hay) findChild<QToolButton*>("AccionBuscarSiguiente")->setEnabled(false);
  findChild<QToolButton*>("AccionImprimir")->setEnabled(!equipos_.empty());
  for (QAction* a : GridHistoTrabajosEqui->actions()) {
    const bool todos = a->objectName() == QLatin1String("AccionEliminarTodos");
    const bool imprimir = a->objectName() == QLatin1String("AccionImprimirTrabajos");
    // Deleting all is enabled even with both grids empty, printing needs a machine, and the other
    // two deletions need a work in the grid.
    a->setEnabled(todos || (imprimir ? !equipos_.empty() : hay));
  }
  // Also while the archived machines are filtered: it shows them all.
  findChild<QToolButton*>("AccionEliminaFiltroHistoTrabEqui")
      ->setEnabled(filtro_.Activo() || (!todos_equipos_ && FiltroAplicado(LeerFiltroHistoEquipos(ini_))));
  GridHistoTrabajosEqui->setToolTip(TextoFiltroHistoTrabajos(ctx_, filtro_));
}

void TFormHistoTrabajosEqui::Eliminar() {
  kit::MenuDesplegable(this, {{QStringLiteral("Registro seleccionado"), [this] { EliminarUno(); }},
                              {QStringLiteral("Registros del Equipo Seleccionado"), [this] { EliminarEquiSele(); }},
                              {QStringLiteral("Todos los registros"), [this] { EliminarTodos(); }}});
}

void TFormHistoTrabajosEqui::EliminarUno() {
  if (EliminarTrabajoArchivado(ctx_, Trabajo())) PintarTrabajos();
}

// Accepting changes the window's own filter as well as the saved one, even when the dialog was
// opened for a deletion. Cancelling leaves both as they were.
std::optional<TFiltroHistoTrabajos> TFormHistoTrabajosEqui::ElegirFiltro() {
  TFormFiltroTrabajosEqui dialogo(filtro_.Desde, filtro_.Hasta, this);
  if (dialogo.ShowModal() != QDialog::Accepted) return std::nullopt;
  filtro_.Desde = dialogo.Desde();
  filtro_.Hasta = dialogo.Hasta();
  GuardarFiltroHistoTrabajos(ini_, filtro_);
  return filtro_;
}

void TFormHistoTrabajosEqui::EliminarEquiSele() {
  common::EjecutarProtegido([&] {
    EliminarTrabajosEquipoArchivado(ctx_, Equipo(), !trabajos_.empty(), [this] { return ElegirFiltro(); });
    return true;
  });
  // Repaints whatever the outcome, since the dialog may have changed filtro_ even if nothing was
  // deleted.
  PintarTrabajos();
}

void TFormHistoTrabajosEqui::EliminarTodos() {
  common::EjecutarProtegido([&] {
    kit::TVentanaProgreso progreso;
    EliminarTodosTrabajosArchivados(
        ctx_, [this, &progreso] {
          const std::optional<TFiltroHistoTrabajos> f = ElegirFiltro();
          // The progress window opens only after the filter is accepted, so it does not appear
          // over the dialog or after a cancel.
          if (f) progreso.Abrir(kit::TTituloProgreso::Borrando);
          return f;
        },
        [&progreso](int, int) { progreso.Avanzar(); });
    progreso.Cerrar();
    return true;
  });
  PintarTrabajos();
}

void TFormHistoTrabajosEqui::Filtro() {
  if (ElegirFiltro()) PintarTrabajos();
}

void TFormHistoTrabajosEqui::EliminarFiltro() {
  filtro_ = EliminarFiltroHistoTrabajos(ini_);
  // Every archived machine until the next opening (their filter stays saved).
  todos_equipos_ = true;
  Pintar();
}

void TFormHistoTrabajosEqui::Imprimir() {
  TFormListaHorasEqui dialogo(ctx_, Equipo(), this, true);
  dialogo.ShowModal();
}

void TFormHistoTrabajosEqui::BuscarEquipo(bool repetir) {
  if (!common::HayRegistros(static_cast<long long>(equipos_.size()))) return;
  const app::shell::TFiltroEquipos archivo = LeerFiltroHistoEquipos(ini_);
  // Built with the same filter and order as the list in Pintar, null standing for all machines, so
  // that the query's rows correspond to the grid's. The filter is passed by address and declared
  // first, so it outlives the query.
  const std::unique_ptr<calc::TConsulta> q =
      ConsultaEquiposArchivados(ctx_, todos_equipos_ ? nullptr : &archivo, disp_.IndiceEquipo);
  q->Abrir();
  kit::BuscarEnRejilla(*GridHistoEqui, q->q(), repetir, buscar_, this, QStringLiteral("Histórico de Equipos"));
  // From now on Pintar leaves the repeat action enabled while there are machines.
  busca_equipo_ = true;
  findChild<QAction*>("AccionBuscarSiguienteHistoEqui")->setEnabled(true);
}

void TFormHistoTrabajosEqui::Buscar() { Buscar(false); }
void TFormHistoTrabajosEqui::BuscarSiguiente() { Buscar(true); }

void TFormHistoTrabajosEqui::Buscar(bool repetir) {
  if (!common::HayRegistros(static_cast<long long>(trabajos_.size()))) return;
  // Uses the same machine, dates and order as PintarTrabajos, to keep the query in step with the
  // rows shown. buscar_ is shared with the machines' search.
  const std::unique_ptr<calc::TConsulta> q = ConsultaTrabajosArchivados(ctx_, Equipo(), filtro_, disp_.IndiceTrab);
  q->Abrir();
  kit::BuscarEnRejilla(*GridHistoTrabajosEqui, q->q(), repetir, buscar_, this, QStringLiteral("Trabajos"));
  findChild<QToolButton*>("AccionBuscarSiguiente")->setEnabled(true);
}

void TFormHistoTrabajosEqui::EliminarEquipo() {
  // The machines are reloaded too, not just the works; if the deleted one is no longer listed, the
  // first row becomes current.
  if (EliminarEquipoArchivado(ctx_, Equipo())) Pintar();
}

}  // namespace equipos
