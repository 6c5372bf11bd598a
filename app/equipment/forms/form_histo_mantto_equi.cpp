#include "app/equipment/forms/form_histo_mantto_equi.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/equipment/forms/form_retorna_histo_mantto_equi.h"
#include "app/kit/forms/barra.h"
#include "app/maintenance/ventanas_listas_mantto.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "platform/grid/header_titles.h"

namespace equipos {

namespace {

QTableWidget* TablaHistoManttoEqui(const char* nombre, const QStringList& titulos) {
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

void PonerCelda(QTableWidget& t, int fila, int columna, const QString& texto, bool numero = false) {
  auto* c = new QTableWidgetItem(texto);
  if (numero) c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  t.setItem(fila, columna, c);
}

}  // namespace

TFormHistoManttoEqui::TFormHistoManttoEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), pagina_(ctx, std::move(ini)) {
  setObjectName("FormHistoManttoEqui");
  setWindowTitle("Histórico de Mantenimiento de Equipos");
  resize(1000, 600);
  auto* raiz = new QVBoxLayout(this);
  num_registros_ = kit::CrearBarra<TFormHistoManttoEqui>(
      this, raiz, "PnlNumReg",
      {{"AccionVolverABdOriginal", "Restaurar en BD Original", &TFormHistoManttoEqui::Restaurar},
       {"AccionEliminarHistoEqui", "Eliminar registro", &TFormHistoManttoEqui::EliminarEquipo},
       {"AccionFiltroHistoManttoEqui", "Filtro", &TFormHistoManttoEqui::Filtro},
       {"AccionEliminarFiltroHisManEqui", "Eliminar Filtro", &TFormHistoManttoEqui::EliminarFiltro},
       {"AccionCerrar", "Cerrar", &TFormHistoManttoEqui::Cerrar}});
  total_ = new QLabel;
  total_->setObjectName("LblTotalMantto");
  raiz->addWidget(total_);
  auto* division = new QSplitter(Qt::Horizontal, this);
  division->setObjectName("Splitter1");
  raiz->addWidget(division, 1);
  auto* izquierda = new QWidget;
  auto* iz = new QVBoxLayout(izquierda);
  iz->setContentsMargins(0, 0, 0, 0);
  num_equipos_ = new QLabel;
  num_equipos_->setObjectName("PnlNumRegEqui");
  iz->addWidget(num_equipos_);
  GridHistoEqui = TablaHistoManttoEqui("GridHistoEqui", {"Matrícula", "Código", "Equipo"});
  iz->addWidget(GridHistoEqui, 1);
  division->addWidget(izquierda);
  GridHistoManttoEqui =
      TablaHistoManttoEqui("GridHistoManttoEqui", {"Fecha", "Horas", "Total", "Factura", "Taller"});
  division->addWidget(GridHistoManttoEqui);
  division->setStretchFactor(1, 1);
  connect(GridHistoEqui, &QTableWidget::currentCellChanged, this, [this](int fila) {
    if (pintando_ || fila < 0 || fila >= static_cast<int>(pagina_.Equipos().size())) return;
    pagina_.ElegirEquipo(pagina_.Equipos()[fila].Equipo);
    PintarRegistros();
  });
  connect(GridHistoManttoEqui, &QTableWidget::currentCellChanged, this, [this](int fila) {
    if (!pintando_ && fila >= 0 && fila < static_cast<int>(pagina_.Registros().size()))
      pagina_.ElegirRegistro(pagina_.Registros()[fila].Codigo);
  });
}

TFormHistoManttoEqui::~TFormHistoManttoEqui() {
  if (abierta_) ctx_.estado->PantallaEquiActual = pantalla_anterior_;
}

void TFormHistoManttoEqui::FormShow() {
  if (!abierta_) pantalla_anterior_ = ctx_.estado->PantallaEquiActual;
  abierta_ = true;
  ctx_.estado->PantallaEquiActual = kPaginaHistoManttoEqui;
  pagina_.Mostrar();
  Pintar();
}

void TFormHistoManttoEqui::Pintar() {
  pintando_ = true;
  const auto& equipos = pagina_.Equipos();
  GridHistoEqui->setRowCount(static_cast<int>(equipos.size()));
  int actual = -1;
  for (int i = 0; i < static_cast<int>(equipos.size()); ++i) {
    PonerCelda(*GridHistoEqui, i, 0, equipos[i].Matricula);
    PonerCelda(*GridHistoEqui, i, 1, equipos[i].CodEquipo);
    PonerCelda(*GridHistoEqui, i, 2, equipos[i].Tipo);
    if (equipos[i].Equipo == pagina_.Equipo()) actual = i;
  }
  GridHistoEqui->setCurrentCell(actual, 0);
  num_equipos_->setText(pagina_.NumEquipos());
  pintando_ = false;
  PintarRegistros();
}

void TFormHistoManttoEqui::PintarRegistros() {
  pintando_ = true;
  const auto& registros = pagina_.Registros();
  GridHistoManttoEqui->setRowCount(static_cast<int>(registros.size()));
  int actual = -1;
  for (int i = 0; i < static_cast<int>(registros.size()); ++i) {
    const auto& r = registros[i];
    PonerCelda(*GridHistoManttoEqui, i, 0, common::TextoFecha(r.Fecha));
    PonerCelda(*GridHistoManttoEqui, i, 1, common::FormatearImporte(r.Horas), true);
    PonerCelda(*GridHistoManttoEqui, i, 2, common::FormatearImporte(r.Total), true);
    PonerCelda(*GridHistoManttoEqui, i, 3, r.Factura);
    PonerCelda(*GridHistoManttoEqui, i, 4, r.STaller);
    if (r.Codigo == pagina_.Actual()) actual = i;
  }
  GridHistoManttoEqui->setCurrentCell(actual, 0);
  num_registros_->setText(pagina_.NumRegistros());
  total_->setText(pagina_.TotalMantto());
  pintando_ = false;
  const bool hay_equipo = pagina_.Equipo() != 0;
  findChild<QToolButton*>("AccionVolverABdOriginal")->setEnabled(hay_equipo);
  findChild<QToolButton*>("AccionEliminarHistoEqui")->setEnabled(hay_equipo);
  findChild<QToolButton*>("AccionEliminarFiltroHisManEqui")->setEnabled(pagina_.HayFiltro());
}

void TFormHistoManttoEqui::Restaurar() {
  const int equipo = pagina_.Equipo();
  ctx_.estado->DialogoAceptado = false;
  common::EjecutarProtegido([&] {
    TFormRetornaHistoManttoEqui dialogo(ctx_, equipo, [this] {
      return static_cast<long long>(pagina_.Registros().size());
    }, this);
    dialogo.ShowModal();
    return true;
  });
  if (!ctx_.estado->DialogoAceptado) return;
  ctx_.estado->DialogoAceptado = false;
  pagina_.Mostrar();
  pagina_.ElegirEquipo(equipo);
  Pintar();
}

void TFormHistoManttoEqui::EliminarEquipo() {
  if (pagina_.EliminarEquipo()) Pintar();
}

void TFormHistoManttoEqui::Filtro() {
  // The dialog edits a copy: Cancelar leaves the criteria as they were.
  mantto::TFiltroMantto filtro = pagina_.Filtro();
  if (!mantto::AbrirFiltroListaMantto(ctx_, "FormFiltroHistoManttoEqui", filtro, this)) return;
  pagina_.AplicarFiltro(filtro);
  PintarRegistros();
}

void TFormHistoManttoEqui::EliminarFiltro() {
  pagina_.QuitarFiltro();
  Pintar();
}

}  // namespace equipos
