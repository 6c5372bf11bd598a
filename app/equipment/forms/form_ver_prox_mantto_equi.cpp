/*
 * Shows one machine's next-maintenance rows in a read-only grid where they can be sorted, deleted
 * and printed. The rows belong to vista_, and Pintar copies them into the grid index for index, so
 * a grid row number is also a position in vista_.Filas(). Whatever changes or reorders the rows
 * (FormShow, a header click, Eliminar) must therefore end in Pintar. Printing doesn't read the
 * grid: it prepares its data again from the context and the machine.
 */
#include "app/equipment/forms/form_ver_prox_mantto_equi.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/equipment/informe_prox_mantto_equi.h"
#include "app/kit/forms/barra.h"
#include "common/excepciones.h"
#include "common/vista_previa_preparada.h"
#include "common/controles_fecha.h"
#include "platform/grid/header_titles.h"

namespace equipos {

namespace {

// Indexed by the clicked header section, so the order must match the header labels and the texts
// array in Pintar.
const char* const kColumnasProxEqui[] = {"S_TAREA", "HORASPROXMANTTO", "FECHAPROXMANTTO"};

}  // namespace

// vista_ is built from the member ctx_, not from the parameter, so ctx_ has to stay declared
// before vista_ in the class.
TFormVerProxManttoEqui::TFormVerProxManttoEqui(const calc::CalcContext& ctx, int equipo, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), equipo_(equipo), vista_(ctx_, equipo, std::move(ini), mantto::TipoManttoEquipo()) {
  setObjectName("FormVerProxManttoEqui");
  setWindowTitle("Ver Próximo Mantenimiento");
  setMinimumSize(560, 380);
  auto* raiz = new QVBoxLayout(this);
  num_reg_ = kit::CrearBarra<TFormVerProxManttoEqui>(this, raiz, "PnlNumReg",
                                                     {{"AccionEliminar", "Eliminar", &TFormVerProxManttoEqui::Eliminar},
                                                      {"AccionImprimir", "Imprimir", &TFormVerProxManttoEqui::Imprimir},
                                                      {"AccionCerrar", "Cerrar", &TFormVerProxManttoEqui::Cerrar}});
  grid_ = new QTableWidget(0, 3, this);
  grid_->setObjectName("GridVerProxManttoEqui");
  grid_->setHorizontalHeaderLabels({"Tareas Próximo Mantenimiento", "Horas", "Fecha"});
  platform::grid::WidenToTitles(*grid_);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  raiz->addWidget(grid_, 1);
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    vista_.ClicTitulo(QLatin1String(kColumnasProxEqui[c]));
    Pintar();
  });
}

TFormVerProxManttoEqui::~TFormVerProxManttoEqui() = default;

void TFormVerProxManttoEqui::FormShow() {
  vista_.Mostrar();
  setWindowTitle(vista_.Titulo());
  Pintar();
}

void TFormVerProxManttoEqui::Pintar() {
  const auto& filas = vista_.Filas();
  grid_->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const mantto::TFilaProxMantto& f = filas[static_cast<std::size_t>(i)];
    // Due hours of zero or less leave the cell blank instead of printing a zero.
    const QString textos[] = {f.Tarea, f.HorasProx > 0 ? common::FormatearImporte(f.HorasProx) : QString(),
                              common::TextoFecha(f.FechaProx)};
    for (int c = 0; c < 3; ++c) {
      auto* item = new QTableWidgetItem(textos[c]);
      if (f.Rojo) item->setForeground(Qt::red);
      if (c == 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid_->setItem(i, c, item);
    }
  }
  // Each repaint puts the current row back on the first one, so a sort or a deletion doesn't keep
  // the user's place.
  if (!filas.empty()) grid_->setCurrentCell(0, 0);
  // "Eliminar" and "Imprimir" stay offered without rows: each says so
  // ("La base de datos está vacía.", "No hay datos para listar").
  num_reg_->setText(QString::number(filas.size()));
}

void TFormVerProxManttoEqui::Imprimir() {
  common::EjecutarProtegido([this] {
    PrepararProxManttoEquiVista(ctx_, equipo_);
    if (const auto informe = InformeProxManttoEqui(ctx_))
      common::MostrarVistaPreviaPreparada(*informe, QStringLiteral("Próximo Mantenimiento de Equipos"));
    return true;
  });
}

void TFormVerProxManttoEqui::Eliminar() {
  const int fila = grid_->currentRow();
  const auto& filas = vista_.Filas();
  // With no current row (currentRow() is -1, as in an empty grid) the code passed on is 0, and the
  // view still gets the call.
  const int codigo = fila >= 0 && fila < static_cast<int>(filas.size()) ? filas[static_cast<std::size_t>(fila)].Codigo : 0;
  vista_.Eliminar(codigo);
  Pintar();
}

}  // namespace equipos
