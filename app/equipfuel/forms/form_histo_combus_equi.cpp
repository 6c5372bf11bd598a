#include "app/equipfuel/forms/form_histo_combus_equi.h"

#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/equipfuel/forms/form_filtro_combus_equi.h"
#include "app/equipfuel/forms/rejilla_combus_equi.h"
#include "app/equipfuel/historico_combus_equi.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/forms/barra.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace equipfuel {

TFormHistoCombusEqui::TFormHistoCombusEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), pagina_(ctx_, std::move(ini)) {
  setObjectName("TFormHistoCombusEqui");
  setWindowTitle("Histórico de Combustible (Equipos)");
  resize(1100, 620);
  auto* raiz = new QVBoxLayout(this);
  num_combus_ = kit::CrearBarra<TFormHistoCombusEqui>(
      this, raiz, "PnlNumRegCombus",
      {{"VolverABdOriginal", "Restaurar en Bd Original", &TFormHistoCombusEqui::VolverABdOriginal},
       {"AccionEliminarHistoEquipo", "Eliminar registro", &TFormHistoCombusEqui::EliminarEquipo}});
  auto* division = new QSplitter(Qt::Horizontal, this);
  raiz->addWidget(division, 1);
  auto* izquierda = new QWidget;
  auto* iz = new QVBoxLayout(izquierda);
  iz->setContentsMargins(0, 0, 0, 0);
  num_equipos_ = new QLabel;
  num_equipos_->setObjectName("PnlNumRegEqui");
  iz->addWidget(num_equipos_);
  grid_equi_ = TablaCombusEqui("GridHistoEqui", {"Matrícula Equipo", "Código Equipo", "Equipo"});
  iz->addWidget(grid_equi_, 1);
  division->addWidget(izquierda);
  auto* derecha = new QWidget;
  auto* de = new QVBoxLayout(derecha);
  de->setContentsMargins(0, 0, 0, 0);
  pestanas_ = new QTabWidget;
  pestanas_->setObjectName("PcHistoCombusEqui");
  for (int n = 1; n <= 3; ++n) {
    QTableWidget* grid = TablaCombusEqui("GridHistoCombusEqui" + QString::number(n), TitulosCombusEqui());
    grids_[static_cast<std::size_t>(n - 1)] = grid;
    pestanas_->addTab(grid, QString::number(n));
    pestanas_->setTabVisible(n - 1, false);
  }
  connect(pestanas_, &QTabWidget::currentChanged, this, [this](int pagina) {
    if (pintando_) return;
    pagina_.ActivarPagina(pagina);
    PintarCombus();
  });
  de->addWidget(pestanas_, 1);
  de->addWidget(PanelTotalesCombusEqui(totales_));
  division->addWidget(derecha);
  division->setStretchFactor(1, 1);
  connect(grid_equi_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& equipos = pagina_.Equipos();
    if (pintando_ || fila < 0 || fila >= static_cast<int>(equipos.size())) return;
    pagina_.ElegirEquipo(equipos[static_cast<std::size_t>(fila)].Equipo);
    PintarCombus();
  });
}

void TFormHistoCombusEqui::FormShow() {
  pantalla_anterior_ = ctx_.estado->PantallaEquiActual;
  ctx_.estado->PantallaEquiActual = kPaginaHistoCombusEqui;
  common::EjecutarProtegido([&] {
    pagina_.Mostrar();
    return true;
  });
  Pintar();
}

void TFormHistoCombusEqui::Pintar() {
  pintando_ = true;
  const auto& equipos = pagina_.Equipos();
  grid_equi_->setRowCount(static_cast<int>(equipos.size()));
  for (int i = 0; i < static_cast<int>(equipos.size()); ++i) {
    const equipos::TEquipoArchivado& e = equipos[static_cast<std::size_t>(i)];
    const QString textos[] = {e.Matricula, e.CodEquipo, e.Tipo};
    for (int c = 0; c < 3; ++c) grid_equi_->setItem(i, c, new QTableWidgetItem(textos[c]));
    if (e.Equipo == pagina_.Equipo()) grid_equi_->setCurrentCell(i, 0);
  }
  num_equipos_->setText(QString::number(equipos.size()));
  findChild<QToolButton*>("AccionEliminarHistoEquipo")->setEnabled(pagina_.Equipo() != 0);
  pintando_ = false;
  PintarCombus();
}

void TFormHistoCombusEqui::PintarCombus() {
  pintando_ = true;
  const calc::TPaginas& p = pagina_.Paginas();
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<std::size_t>(i);
    pestanas_->setTabVisible(i, p.visible[k]);
    pestanas_->setTabText(i, p.titulo[k].isEmpty() ? QString::number(i + 1) : p.titulo[k]);
  }
  if (p.activa >= 0) pestanas_->setCurrentIndex(p.activa);
  filas_ = pagina_.Filas();
  if (p.activa >= 0) PintarFilasCombusEqui(*Grid(p.activa), filas_, 0);
  PintarTotalesCombusEqui(totales_, pagina_.Totales(), !filas_.empty());
  num_combus_->setText(QString::number(filas_.size()));
  findChild<QToolButton*>("VolverABdOriginal")->setEnabled(!pagina_.Equipos().empty());
  pintando_ = false;
}

void TFormHistoCombusEqui::VolverABdOriginal() {
  if (!kit::ConDerecho(ctx_, ctx_.estado->fCrear() || ctx_.estado->fModificar())) return;
  TFormFiltroCombusEqui dialogo(ctx_, pagina_.Criterios(), this, TUsoCriteriosEqui::Retorna);
  dialogo.Ejecutar = [this](bool seleccionado, const app::lists::TCriteriosCombus& criterios) {
    if (seleccionado && filas_.empty()) {
      common::MostrarMensaje("Atención", "No hay datos en el Histórico para Restaurar", common::TipoMensaje::Atencion);
      return;
    }
    if (!common::MostrarPregunta("Atención", kMensajeRetornaHisto, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion))
      return;
    common::EjecutarProtegido([&] {
      if (DevolverCombusEquiDeHistorico(ctx_, seleccionado ? pagina_.Equipo() : 0, criterios) > 0) cambiado_ = true;
      return true;
    });
    PintarCombus();
  };
  dialogo.ShowModal();
  PintarCombus();
}

void TFormHistoCombusEqui::EliminarEquipo() {
  if (pagina_.EliminarEquipo()) Pintar();
}

}  // namespace equipfuel
