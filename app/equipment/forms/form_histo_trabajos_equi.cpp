#include "app/equipment/forms/form_histo_trabajos_equi.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/equipment/filtro_equipos.h"
#include "app/kit/forms/barra.h"
#include "common/controles_fecha.h"
#include "platform/grid/header_titles.h"

namespace equipos {

namespace {

QTableWidget* TablaHisto(const char* nombre, const QStringList& titulos) {
  auto* t = new QTableWidget(0, static_cast<int>(titulos.size()));
  t->setObjectName(nombre);
  t->setHorizontalHeaderLabels(titulos);
  t->horizontalHeader()->setStretchLastSection(true);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  platform::grid::WidenToTitles(*t);
  return t;
}

}  // namespace

TFormHistoTrabajosEqui::TFormHistoTrabajosEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(std::move(ini)) {
  setObjectName("FormHistoTrabajosEqui");
  setWindowTitle("Histórico Trabajos de Equipos");
  resize(1000, 600);
  auto* raiz = new QVBoxLayout(this);
  num_trabajos_ = kit::CrearBarra<TFormHistoTrabajosEqui>(
      this, raiz, "PnlRegistros",
      {{"AccionEliminarUno", "Eliminar registro seleccionado", &TFormHistoTrabajosEqui::EliminarUno},
       {"AccionEliminarHistoEquipos", "Eliminar registro", &TFormHistoTrabajosEqui::EliminarEquipo},
       {"AccionCerrar", "Cerrar", &TFormHistoTrabajosEqui::Cerrar}});
  auto* division = new QSplitter(Qt::Horizontal, this);
  division->setObjectName("Splitter1");
  raiz->addWidget(division, 1);
  auto* izquierda = new QWidget;
  auto* iz = new QVBoxLayout(izquierda);
  iz->setContentsMargins(0, 0, 0, 0);
  num_equipos_ = new QLabel;
  num_equipos_->setObjectName("PnlNumRegEqui");
  iz->addWidget(num_equipos_);
  GridHistoEqui = TablaHisto("GridHistoEqui", {"Matrícula", "Código", "Equipo"});
  iz->addWidget(GridHistoEqui, 1);
  division->addWidget(izquierda);
  auto* derecha = new QSplitter(Qt::Vertical);
  GridHistoTrabajosEqui =
      TablaHisto("GridHistoTrabajosEqui", {"Fecha", "Horas Anteriores", "Horas Actuales", "Horas Trabajo"});
  derecha->addWidget(GridHistoTrabajosEqui);
  trabajo_ = new QPlainTextEdit;
  trabajo_->setObjectName("DbmTrabajos");
  trabajo_->setReadOnly(true);
  derecha->addWidget(trabajo_);
  division->addWidget(derecha);
  division->setStretchFactor(1, 1);
  connect(GridHistoEqui, &QTableWidget::currentCellChanged, this, [this] {
    if (!pintando_) PintarTrabajos();
  });
  connect(GridHistoTrabajosEqui, &QTableWidget::currentCellChanged, this, [this](int fila) {
    trabajo_->setPlainText(fila >= 0 && fila < static_cast<int>(trabajos_.size()) ? trabajos_[fila].Trabajo : QString());
  });
}

void TFormHistoTrabajosEqui::FormShow() {
  ctx_.estado->PantallaEquiActual = kPaginaHistoTrabajosEqui;
  Pintar();
}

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
  const int antes = Equipo();
  equipos_ = EquiposArchivados(ctx_, LeerFiltroHistoEquipos(ini_));
  GridHistoEqui->setRowCount(static_cast<int>(equipos_.size()));
  int actual = equipos_.empty() ? -1 : 0;
  for (int i = 0; i < static_cast<int>(equipos_.size()); ++i) {
    const TEquipoArchivado& e = equipos_[i];
    const QString textos[] = {e.Matricula, e.CodEquipo, e.Tipo};
    for (int c = 0; c < 3; ++c) GridHistoEqui->setItem(i, c, new QTableWidgetItem(textos[c]));
    if (e.Equipo == antes) actual = i;
  }
  if (actual >= 0) GridHistoEqui->setCurrentCell(actual, 0);
  num_equipos_->setText(QString::number(equipos_.size()));
  findChild<QToolButton*>("AccionEliminarHistoEquipos")->setEnabled(!equipos_.empty());
  pintando_ = false;
  PintarTrabajos();
}

void TFormHistoTrabajosEqui::PintarTrabajos() {
  const int equipo = Equipo();
  trabajos_ = equipo ? TrabajosArchivados(ctx_, equipo) : std::vector<TFilaTrabajo>{};
  GridHistoTrabajosEqui->setRowCount(static_cast<int>(trabajos_.size()));
  for (int i = 0; i < static_cast<int>(trabajos_.size()); ++i) {
    const TFilaTrabajo& t = trabajos_[i];
    const QString textos[] = {common::TextoFecha(t.Fecha), common::FormatearNumero(t.Anterior, 2),
                              common::FormatearNumero(t.Actual, 2), common::FormatearNumero(t.Trabajadas, 2)};
    for (int c = 0; c < 4; ++c) GridHistoTrabajosEqui->setItem(i, c, new QTableWidgetItem(textos[c]));
  }
  if (!trabajos_.empty()) GridHistoTrabajosEqui->setCurrentCell(static_cast<int>(trabajos_.size()) - 1, 0);
  else trabajo_->clear();
  num_trabajos_->setText(QString::number(trabajos_.size()));
  findChild<QToolButton*>("AccionEliminarUno")->setEnabled(!trabajos_.empty());
}

void TFormHistoTrabajosEqui::EliminarUno() {
  if (EliminarTrabajoArchivado(ctx_, Trabajo())) PintarTrabajos();
}

void TFormHistoTrabajosEqui::EliminarEquipo() {
  if (EliminarEquipoArchivado(ctx_, Equipo())) Pintar();
}

}  // namespace equipos
