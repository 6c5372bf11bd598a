/*
 * Shows a vehicle's upcoming maintenance tasks with what is left in kilometres, hours and days,
 * and lets the user sort, delete and print them. The view object holds the rows; sorting and
 * deleting act on it and Pintar then rebuilds the grid, so grid row i is entry i of Filas.
 * FormShow loads the view before reading its title or rows.
 */
#include "app/maintenance/forms/form_ver_prox_mantto.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <set>

#include "app/maintenance/forms/barra_mantto.h"
#include "app/maintenance/forms/form_prox_mantto_filtro.h"
#include "common/controles_fecha.h"
#include "platform/grid/header_titles.h"

namespace mantto {

namespace {

// Sort names by grid column, matching the titles and the texts in Pintar: a click on column 2,
// "Faltan Km.", passes KmFaltan. All three lists have seven entries and must change together.
const char* const kColumnas[] = {"TAREA", "KMPROXMANTTO", "KmFaltan", "HORASPROXMANTTO", "HorasFaltan",
                                 "FECHAPROXMANTTO", "DiasFaltan"};

}  // namespace

TFormVerProxMantto::TFormVerProxMantto(const calc::CalcContext& ctx, int vehiculo, QString rutaIni, QWidget* owner,
                                       TMostrarInforme mostrar)
    : tFormBase(owner),
      ctx_(ctx),
      vehiculo_(vehiculo),
      mostrar_(MostrarInformeMantto(std::move(mostrar))),
      vista_(ctx, vehiculo, std::move(rutaIni)) {
  setObjectName("FormVerProxMantto");
  setMinimumSize(679, 434);
  auto* raiz = new QVBoxLayout(this);
  // Each entry pairs a button's name and text with the method it runs; the returned label is the
  // record count that Pintar fills in.
  num_reg_ = CrearBarra<TFormVerProxMantto>(
      this, raiz, "PnlNumReg",
      {{"AccionEliminarRegistrosSele", "Registros Seleccionados", &TFormVerProxMantto::EliminarSeleccionados},
       {"AccionEliminarTodos", "Todos los Registros", &TFormVerProxMantto::EliminarTodos},
       {"AccionImprimir", "Imprimir", &TFormVerProxMantto::Imprimir},
       {"AccionCerrar", "Cerrar", &TFormVerProxMantto::Cerrar}});
  grid_ = new QTableWidget(0, 7, this);
  grid_->setObjectName("GridProxMantto");
  grid_->setToolTip("Para seleccionar uno o varios registros pulsar Control + Click ratón");
  grid_->setHorizontalHeaderLabels({"Tareas Próximo Mantenimiento", "Kilómetros", "Faltan Km.", "Horas",
                                    "Faltan Horas", "Fecha", "Faltan Dias"});
  platform::grid::WidenToTitles(*grid_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Whole-row selection matters for deleting: selectedRows reports a row only when all its cells
  // are selected.
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  raiz->addWidget(grid_, 1);
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    vista_.ClicTitulo(kColumnas[c]);
    Pintar();
  });
}

void TFormVerProxMantto::FormShow() {
  vista_.Mostrar();
  setWindowTitle(vista_.Titulo());
  Pintar();
}

void TFormVerProxMantto::Pintar() {
  const auto& filas = vista_.Filas();
  grid_->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const TFilaProxMantto& f = filas[static_cast<std::size_t>(i)];
    // A due value of zero or less, or an invalid date, leaves its cell blank. The remaining
    // amounts are blank only when they hold no value: a KmProx of 0 shows nothing, but a Falta.km
    // that holds 0 is still printed.
    const QString textos[] = {
        f.Tarea,
        f.KmProx > 0 ? common::FormatearNumero(f.KmProx, 0) : QString(),
        f.Falta.km ? common::FormatearNumero(*f.Falta.km, 0) : QString(),
        f.HorasProx > 0 ? common::FormatearImporte(f.HorasProx) : QString(),
        f.Falta.horas ? common::FormatearImporte(*f.Falta.horas) : QString(),
        f.FechaProx.isValid() ? f.FechaProx.toString("dd/MM/yyyy") : QString(),
        f.Falta.dias ? QString::number(*f.Falta.dias) : QString()};
    for (int c = 0; c < 7; ++c) {
      auto* item = new QTableWidgetItem(textos[c]);
      // The flag belongs to the row, so all seven cells turn red together.
      if (f.Rojo) item->setForeground(Qt::red);
      grid_->setItem(i, c, item);
    }
  }
  num_reg_->setText(QString::number(filas.size()));
}

void TFormVerProxMantto::EliminarSeleccionados() {
  // The set puts the rows in ascending order without repeats, whatever order they were clicked in:
  // choosing row 4 and then row 1 gives 1, 4.
  std::set<int> filas;
  for (const QModelIndex& i : grid_->selectionModel()->selectedRows()) filas.insert(i.row());
  std::vector<int> codigos;
  // The rows are turned into codes before anything is deleted, since a deletion can shift the
  // positions in Filas. With nothing selected an empty list is passed on.
  for (int f : filas) codigos.push_back(vista_.Filas()[static_cast<std::size_t>(f)].Codigo);
  vista_.EliminarSeleccionados(codigos);
  Pintar();
}

void TFormVerProxMantto::Imprimir() {
  // Prints this vehicle alone, without equipment, in the order the view currently has.
  ImprimirProxManttoVentana(ctx_, true, vehiculo_, false, vista_.Orden(), mostrar_);
}

void TFormVerProxMantto::EliminarTodos() {
  vista_.EliminarTodos();
  Pintar();
}

}  // namespace mantto
