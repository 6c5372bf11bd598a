#include "app/controls/forms/form_caduca_controles.h"

#include <QBrush>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/controls/forms/form_datos_controles.h"
#include "app/controls/pagina_controles.h"
#include "app/kit/forms/barra.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace controles {

TFormCaducaControles::TFormCaducaControles(const calc::CalcContext& ctx, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), lista_(ctx) {
  setObjectName("FormCaducaControles");
  setWindowTitle("Controles Caducados");
  resize(760, 480);
  auto* raiz = new QVBoxLayout(this);
  num_reg_ = kit::CrearBarra<TFormCaducaControles>(this, raiz, "PnlNumReg",
                                                   {{"AccionRenovar", "Renovar", &TFormCaducaControles::Renovar},
                                                    {"AccionEliminarControl", "Eliminar", &TFormCaducaControles::Eliminar}});
  grid_ = new QTableWidget(0, 6, this);
  grid_->setObjectName("GridCaducaControl");
  grid_->setHorizontalHeaderLabels({"Notas", "Código", "Matrícula", "Tipo de Control", "Caducidad", "Días"});
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setToolTip("Contenido de la base de datos (DOBLE CLICK para renovar)");
  raiz->addWidget(grid_, 1);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Renovar(); });
}

void TFormCaducaControles::FormShow() {
  lista_.Refrescar();
  Pintar();
}

void TFormCaducaControles::Pintar() {
  const auto& filas = lista_.Filas();
  grid_->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const TFilaAviso& f = filas[static_cast<std::size_t>(i)];
    const QString textos[] = {f.HayNotas, f.Unidad, f.Matricula, f.STipo, common::TextoFecha(f.Caducidad), f.DiasFaltan};
    const QBrush color(TListaCaducaControles::EnRojo(ctx_.Hoy(), f.Caducidad) ? Qt::red : Qt::darkBlue);
    for (int c = 0; c < 6; ++c) {
      auto* item = new QTableWidgetItem(textos[c]);
      item->setForeground(color);
      grid_->setItem(i, c, item);
    }
  }
  grid_->resizeColumnsToContents();
  num_reg_->setText(QString::number(filas.size()));
}

void TFormCaducaControles::Renovar() {
  const int fila = grid_->currentRow() >= 0 ? grid_->currentRow() : 0;
  if (fila >= static_cast<int>(lista_.Filas().size())) return;
  if (!ctx_.estado->fModificar()) {
    common::MostrarMensaje("Atención", "Operación no permitida a este usuario", common::TipoMensaje::Atencion);
    return;
  }
  const TFilaAviso& f = lista_.Filas()[static_cast<std::size_t>(fila)];
  TFormEdDatosControles editor(ctx_, TModoControl::Renovar, f.Vehiculo, f.Tipo, this);
  editor.ShowModal();
  FormShow();
}

void TFormCaducaControles::Eliminar() {
  if (lista_.Eliminar(grid_->currentRow() >= 0 ? grid_->currentRow() : 0)) Pintar();
}

}  // namespace controles
