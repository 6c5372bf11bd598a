/*
 * Lists the machines with pending maintenance beside the current one's pending tasks, and runs the
 * commands on that machine. Between paints the form keeps the rows last read and actual_, the code
 * of the current row. Pintar reads the rows again, finds actual_ among them, sets the buttons and
 * ends in PintarTareas; updating, deleting and printing the task list finish with it. Page codes
 * are written to the shared state behind ctx_, which is held by reference, so the context must
 * outlive the form.
 */
#include "app/equipment/forms/form_mantto_pdte_equipos.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/equipment/forms/rejilla_lista_equi.h"
#include "app/equipment/informe_pendientes_equipo.h"
#include "app/kit/forms/barra.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/vista_previa_preparada.h"
#include "platform/grid/header_titles.h"

namespace equipos {

namespace {

constexpr std::uint8_t kPaginaPendientesEqui = 49;

}  // namespace

TFormManttoPdteEqui::TFormManttoPdteEqui(const calc::CalcContext& ctx, QWidget* owner) : tFormBase(owner), ctx_(ctx) {
  setObjectName("FormManttoPdteEqui");
  setWindowTitle("Mantenimiento pendiente de Equipos");
  resize(900, 600);
  auto* raiz = new QVBoxLayout(this);
  num_ = kit::CrearBarra<TFormManttoPdteEqui>(
      this, raiz, "PnlRegistros",
      {{"AccionTareasPendientes", "Actualizar Mantenimiento", &TFormManttoPdteEqui::ActualizarMantenimiento},
       {"AccionEliminar", "Eliminar", &TFormManttoPdteEqui::Eliminar},
       {"BtnImprimir", "Imprimir", &TFormManttoPdteEqui::Imprimir},
       {"AccionCerrar", "Cerrar", &TFormManttoPdteEqui::Cerrar}});
  auto* division = new QSplitter(Qt::Horizontal, this);
  division->setObjectName("Splitter1");
  raiz->addWidget(division, 1);
  GridManttoPdteEqui = RejillaListaEqui("GridManttoPdteEqui", {"Matrícula", "Equipo", "Marca", "Modelo"});
  GridManttoPdteEqui->setToolTip("Contenido de la base de datos (DOBLE CLICK para actualizar mantenimiento)");
  GridTarMttoPdteEqui = RejillaListaEqui("GridTarMttoPdteEqui", {"Tarea", "Estado"});
  division->addWidget(GridManttoPdteEqui);
  division->addWidget(GridTarMttoPdteEqui);
  division->setStretchFactor(0, 1);
  // Pintar sets the current cell itself while filling the grid; unmuted, that would load the tasks
  // once here and again at its end.
  connect(GridManttoPdteEqui, &QTableWidget::currentCellChanged, this, [this](int fila) {
    if (!pintando_) ElegirFila(fila);
  });
  connect(GridManttoPdteEqui, &QTableWidget::cellDoubleClicked, this, [this] { ActualizarMantenimiento(); });
}

void TFormManttoPdteEqui::FormShow() {
  ctx_.estado->PantallaEquiActual = kPaginaPendientesEqui;
  Pintar();
}

// The row is -1 when the grid has no current cell; the tasks shown then stay as they are.
void TFormManttoPdteEqui::ElegirFila(int fila) {
  if (fila < 0 || fila >= static_cast<int>(equipos_.size())) return;
  actual_ = equipos_[fila].Fila;
  PintarTareas();
}

// The selection survives a reload by code, not by position. With rows 7, 9 and 12 and actual_ 9,
// row 1 stays current; if 9 has gone, row 0 is chosen and actual_ becomes 7. An empty list sets
// actual_ to 0, meaning none.
void TFormManttoPdteEqui::Pintar() {
  pintando_ = true;
  equipos_ = EquiposPendientes(ctx_, ctx_.estado->FiltroEquipos);
  GridManttoPdteEqui->setRowCount(static_cast<int>(equipos_.size()));
  int actual = equipos_.empty() ? -1 : 0;
  for (int i = 0; i < static_cast<int>(equipos_.size()); ++i) {
    const TEquipoPendiente& e = equipos_[i];
    const QString textos[] = {e.Matricula, e.Tipo, e.Marca, e.Modelo};
    for (int c = 0; c < 4; ++c) GridManttoPdteEqui->setItem(i, c, new QTableWidgetItem(textos[c]));
    if (e.Fila == actual_) actual = i;
  }
  actual_ = actual >= 0 ? equipos_[actual].Fila : 0;
  if (actual >= 0) GridManttoPdteEqui->setCurrentCell(actual, 0);
  num_->setText(QString::number(equipos_.size()));
  const bool hay = !equipos_.empty();
  // The hook is tested at each paint, and the first paint comes when the form is shown, so it has
  // to be set before that for the button to start enabled.
  findChild<QToolButton*>("AccionTareasPendientes")->setEnabled(hay && EditarMantenimiento != nullptr);
  findChild<QToolButton*>("AccionEliminar")->setEnabled(hay);
  findChild<QToolButton*>("BtnImprimir")->setEnabled(hay);
  pintando_ = false;
  PintarTareas();
}

// actual_ is the code of the pending row, while the tasks are asked for by machine, so the row is
// looked up to get its Equipo. When none matches, the machine stays 0 and the grid is emptied
// without a query.
void TFormManttoPdteEqui::PintarTareas() {
  int equipo = 0;
  for (const TEquipoPendiente& e : equipos_)
    if (e.Fila == actual_) equipo = e.Equipo;
  const std::vector<TTareaPendiente> tareas = equipo ? TareasPendientes(ctx_, equipo) : std::vector<TTareaPendiente>{};
  GridTarMttoPdteEqui->setRowCount(static_cast<int>(tareas.size()));
  for (int i = 0; i < static_cast<int>(tareas.size()); ++i) {
    GridTarMttoPdteEqui->setItem(i, 0, new QTableWidgetItem(tareas[i].Tarea));
    GridTarMttoPdteEqui->setItem(i, 1, new QTableWidgetItem(tareas[i].Estado));
  }
}

// A double click arrives here whatever the button's state, hence the test of the hook. If
// EquipoParaActualizar answers 0, there is no machine to edit and the list is only read again.
void TFormManttoPdteEqui::ActualizarMantenimiento() {
  if (!EditarMantenimiento || actual_ == 0) return;
  const int equipo = EquipoParaActualizar(ctx_, actual_);
  if (equipo == 0) {
    Pintar();
    return;
  }
  // PantallaActual is 0 only while the editor runs. Its earlier value and this list's own page
  // code are put back before the repaint.
  const std::uint8_t antes = ctx_.estado->PantallaActual;
  ctx_.estado->PantallaActual = 0;
  bool guardado = false;
  common::EjecutarProtegido([&] {
    guardado = EditarMantenimiento(equipo);
    return true;
  });
  ctx_.estado->PantallaActual = antes;
  ctx_.estado->PantallaEquiActual = kPaginaPendientesEqui;
  // The save rebuilt the machine's pending rows: the list shows them as
  // they are now.
  Pintar();
  if (guardado && RefrescarAvisos) RefrescarAvisos();
}

// The list is read again whatever the answer, but the notices are refreshed only when a machine
// was really taken off.
void TFormManttoPdteEqui::Eliminar() {
  bool quitado = false;
  common::EjecutarProtegido([&] {
    quitado = EliminarPendientePreguntando(ctx_, actual_);
    return true;
  });
  Pintar();
  if (quitado && RefrescarAvisos) RefrescarAvisos();
}

void TFormManttoPdteEqui::Imprimir() {
  kit::MenuDesplegable(this, {{QStringLiteral("Listado de tareas pendientes"), [this] { ListaTareas(); }},
                              {QStringLiteral("Parte de Taller"), [this] { ParteTaller(); }}});
}

void TFormManttoPdteEqui::ListaTareas() {
  common::EjecutarProtegido([&] {
    if (const auto informe = InformeTareasPendientesEqui(ctx_, ctx_.estado->FiltroEquipos))
      common::MostrarVistaPreviaPreparada(*informe, QStringLiteral("Tareas de mantenimiento pendientes"));
    return true;
  });
  // The list starts again at its first machine.
  actual_ = equipos_.empty() ? 0 : equipos_.front().Fila;
  Pintar();
}

void TFormManttoPdteEqui::ParteTaller() {
  common::EjecutarProtegido([&] {
    if (const auto informe = GenerarParteTallerEqui(ctx_, actual_))
      common::MostrarVistaPreviaPreparada(*informe, QStringLiteral("Parte de trabajo"));
    return true;
  });
}

void TFormManttoPdteEqui::Cerrar() { reject(); }

}  // namespace equipos
