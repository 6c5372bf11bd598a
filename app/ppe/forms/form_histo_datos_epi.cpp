/*
 * Builds the history window and keeps it in step with histo_, which holds the persons, the lines
 * and both sets of criteria. An action calls the controller and then repaints from it; a change to
 * the persons' filter repaints the persons before the lines. While either paint runs, pintando_
 * silences the two currentCellChanged handlers, so filling a grid is not taken for a choice by the
 * user.
 */
#include "app/ppe/forms/form_histo_datos_epi.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/forms/barra.h"
#include "app/ppe/forms/form_filtro_datos_epi.h"
#include "app/ppe/forms/form_filtro_histo_conductores.h"
#include "app/ppe/forms/form_lista_datos_epi.h"
#include "app/ppe/forms/panel_personas_epi.h"
#include "app/kit/forms/menu_botones.h"
#include "app/ppe/forms/rejilla_epi.h"
#include "common/controles_fecha.h"

namespace ppe {
namespace {

// Field name for each column of the lines grid, indexed by the column clicked. The order must
// match the titles given to RejillaListaEpi and the texts in Pintar: a click on column 2,
// "Entregado", passes FECHAENTREGA.
const char* const kCamposHisto[] = {"CANTIDAD", "S_EQUIPO", "FECHAENTREGA", "FECHACADUCA"};

}  // namespace

// ini is copied into ini_ and only then moved into histo_. That relies on ini_ being declared
// before histo_ in the class, because members are initialised in declaration order, not in the
// order written here.
TFormHistoDatosEpi::TFormHistoDatosEpi(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(ini), histo_(ctx, std::move(ini)) {
  setObjectName("FormHistoDatosEpi");
  setWindowTitle("Histórico Equipos de Protección Individual");
  auto* raiz = new QVBoxLayout(this);
  num_lineas_ = kit::CrearBarra<TFormHistoDatosEpi>(
      this, raiz, "PnlRegistros",
      {{"AccEliminar", "Eliminar", &TFormHistoDatosEpi::Eliminar},
       {"AccImprimir", "Imprimir", &TFormHistoDatosEpi::Imprimir},
       {"AccionFiltro", "Filtro", &TFormHistoDatosEpi::Filtro},
       {"AccionEliminarFiltro", "Eliminar filtro", &TFormHistoDatosEpi::EliminarFiltro},
       {"AccionFiltroPersonal", "Filtro Personal", &TFormHistoDatosEpi::FiltroPersonal},
       {"AccionEliminarFiltroPersonal", "Eliminar Filtro Personal", &TFormHistoDatosEpi::EliminarFiltroPersonal},
       {"AccionCerrar", "Salir", &TFormHistoDatosEpi::Cerrar}});
  auto* division = new QSplitter(Qt::Horizontal, this);
  raiz->addWidget(division, 1);
  // The panel's handler holds references to the persons and to pintando_, not copies, so it sees
  // their later values. Choosing a person repaints only the lines, which leaves the selection in
  // the list alone.
  personas_ = CrearPanelPersonasEpi(*division, *this, histo_.Personas(), pintando_, [this](int codigo) {
    histo_.ElegirPersona(codigo);
    Pintar();
  });
  auto* derecha = new QWidget;
  auto* de = new QVBoxLayout(derecha);
  de->setContentsMargins(0, 0, 0, 0);
  lineas_ = RejillaListaEpi("GridHistoEpi", {"Cantidad", "Equipo", "Entregado", "Caduca"});
  de->addWidget(lineas_, 1);
  detalle_ = CrearDetalleLineaEpi(*de, "MObservaciones");
  division->addWidget(derecha);
  division->setStretchFactor(1, 1);
  connect(lineas_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    if (pintando_) return;
    const auto& filas = histo_.Filas();
    // A row outside the lines, such as -1 when the grid has no current cell, passes a null line
    // and so blanks the notes and amounts.
    MostrarLineaEpi(detalle_, fila >= 0 && fila < static_cast<int>(filas.size())
                                  ? &filas[static_cast<std::size_t>(fila)]
                                  : nullptr);
  });
  connect(lineas_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    // columna indexes the array unchecked, so a new grid column needs its entry in kCamposHisto
    // too.
    histo_.ClicTitulo(kCamposHisto[columna]);
    Pintar();
  });
  rejilla_ = new TRejillaEpi(ctx_, *lineas_, false);
  tamano_ = new TTamanoEpi(*this, ini_, {QStringLiteral("HistoDatosEpi"), QStringLiteral("FormAncho"),
                                         QStringLiteral("FormAlto"), 737, 560});
  kit::MenuDeBotones(*lineas_, *this, {"AccEliminar", "AccImprimir"});
  kit::MenuDeBotones(*personas_.lista, *this, {"AccionFiltroPersonal", "AccionEliminarFiltroPersonal"});
}

void TFormHistoDatosEpi::FormShow() {
  tamano_->Aplicar();
  rejilla_->Aplicar();
  // Mostrar comes before the two paints because they only read what the controller holds.
  histo_.Mostrar();
  PintarPersonas();
  Pintar();
}

void TFormHistoDatosEpi::PintarPersonas() {
  pintando_ = true;
  PintarPersonasEpi(personas_, histo_.Personas(), histo_.Persona());
  // Zero means no company or position, but a state of 0 is a real choice and only a negative one
  // means none, hence the different comparison for Estado.
  findChild<QToolButton*>("AccionEliminarFiltroPersonal")
      ->setEnabled(histo_.CriteriosPersonal().Empresa > 0 || histo_.CriteriosPersonal().Cargo > 0 ||
                   histo_.CriteriosPersonal().Estado >= 0);
  // The menu is refreshed after the button's state is set, since its entries follow the buttons.
  kit::ActualizarMenuDeBotones(*personas_.lista);
  pintando_ = false;
}

void TFormHistoDatosEpi::Pintar() {
  pintando_ = true;
  const auto& filas = histo_.Filas();
  lineas_->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const TFilaEpi& f = filas[i];
    const QString textos[] = {common::FormatearNumero(f.cantidad, 2), f.equipo, common::TextoFecha(f.entrega),
                              common::TextoFecha(f.caduca)};
    // The grid owns its items and deletes the one it replaces, so repainting needs no clean-up.
    for (int c = 0; c < 4; ++c) lineas_->setItem(i, c, new QTableWidgetItem(textos[c]));
  }
  num_lineas_->setText(QString::number(filas.size()));
  lineas_->setToolTip(histo_.Pista());
  findChild<QToolButton*>("AccEliminar")->setEnabled(!filas.empty());
  // Printing depends on there being persons, not lines: the report dialog can list more than the
  // person shown.
  findChild<QToolButton*>("AccImprimir")->setEnabled(!histo_.Personas().empty());
  findChild<QToolButton*>("AccionEliminarFiltro")->setEnabled(histo_.Criterios().Activo());
  kit::ActualizarMenuDeBotones(*lineas_);
  pintando_ = false;
  // The cell is set after pintando_ is cleared; under the flag the handler would return at once
  // and the line's detail would not be loaded.
  if (!filas.empty()) lineas_->setCurrentCell(0, 0);
}

void TFormHistoDatosEpi::Eliminar() {
  // The grid row serves as the index into the controller's lines because Pintar writes line i to
  // row i.
  histo_.Eliminar(lineas_->currentRow());
  Pintar();
}

void TFormHistoDatosEpi::Imprimir() {
  // The true selects the history's variant of the dialog, and the current person is what its
  // selected-person listing starts from.
  TFormFiltroListaDatosEpi lista(ctx_, ini_, histo_.Persona(), true, this);
  lista.ShowModal();
}

void TFormHistoDatosEpi::Filtro() {
  TFormFiltroDatosEpi filtro(ctx_, histo_.Criterios(), this);
  filtro.setWindowTitle("Criterio de Filtro");
  // Cancelling returns before the controller is touched, so the filter and the grid stay as they
  // are.
  if (filtro.ShowModal() != QDialog::Accepted) return;
  histo_.AplicarFiltro(filtro.Criterios());
  Pintar();
}

void TFormHistoDatosEpi::EliminarFiltro() {
  histo_.EliminarFiltro();
  Pintar();
}

void TFormHistoDatosEpi::FiltroPersonal() {
  TFormFiltroHistoConductores filtro(ctx_, histo_.CriteriosPersonal(), this);
  if (filtro.ShowModal() != QDialog::Accepted) return;
  histo_.AplicarFiltroPersonal(filtro.Criterios());
  // The filter changes which persons are listed, so the list is repainted as well as the lines.
  PintarPersonas();
  Pintar();
}

void TFormHistoDatosEpi::EliminarFiltroPersonal() {
  histo_.EliminarFiltroPersonal();
  PintarPersonas();
  Pintar();
}

void TFormHistoDatosEpi::Cerrar() { accept(); }

}  // namespace ppe
