/*
 * Lists the expiry notices of the machines' controls and holds the dialog that filters them. The
 * list object owns the rows, the criteria and the order; the actions that alter it then call
 * Pintar, which refills the grid and sets the buttons. Selecting a row shows its notes and reports
 * its machine through AlCambiarAviso. Renewing and the notes window work on the notice's machine
 * and type, then read the list again. The filter dialog changes nothing itself: it hands back two
 * codes that the window stores in the list.
 */
#include "app/controls/forms/form_caduca_controles_equi.h"
#include "app/controls/forms/form_notas_controles_equi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/calc/calc_datos.h"
#include "app/controls/forms/form_datos_controles.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/dialogo_criterios.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "common/vista_previa_preparada.h"

namespace controles {

namespace {
// One field per grid column, in the order of the titles; the title click indexes this array
// directly, so a new column needs an entry here too.
const char* const kColumnasCaducaEqui[] = {"HAY_NOTAS", "COD_EQUI", "MATRI_EQUI", "S_CONTROL", "CADUCA", "DIASFALTAN"};

// Fills a combo from a query that must return CODIGO and the shown field, keeping each code as the
// item's data. The blank first item carries 0, meaning no criterion.
void LlenarComboCaducaEqui(const calc::CalcContext& ctx, QComboBox* combo, const char* sql, const char* campo,
                           int actual) {
  combo->addItem(QString(), 0);
  calc::TConsulta q(ctx, calc::TBase::Principal, {sql});
  for (q.Abrir(); !q.q().Eof(); q.q().Next())
    combo->addItem(calc::Texto(q.Campo(campo)), calc::Entero(q.Campo("CODIGO")));
  // findData gives -1 for a code that is no longer in the table, and max turns that into 0, the
  // blank item.
  combo->setCurrentIndex(std::max(0, combo->findData(actual)));
}
}  // namespace

TFormCaducaControlesEqui::TFormCaducaControlesEqui(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), lista_(ctx, std::move(rutaIni)) {
  setObjectName("FormCaducaControlesEqui");
  setWindowTitle("Controles Caducados de Equipos");
  resize(720, 480);
  auto* raiz = new QVBoxLayout(this);
  num_reg_ = kit::CrearBarra<TFormCaducaControlesEqui>(
      this, raiz, "PnlRegistros",
      {{"AccionRenovar", "Renovar", &TFormCaducaControlesEqui::Renovar},
       {"AccionEliminarControl", "Eliminar", &TFormCaducaControlesEqui::EliminarAviso},
       {"AccionFiltro", "Filtro", &TFormCaducaControlesEqui::Filtrar},
       {"AccionEliminaFiltro", "Eliminar filtro", &TFormCaducaControlesEqui::QuitarFiltro},
       {"AccionImprimir", "Imprimir", &TFormCaducaControlesEqui::Imprimir},
       {"AccionNotasControles", "Notas sobre Controles", &TFormCaducaControlesEqui::Notas}});
  grid_ = kit::CrearRejillaLista("GridCaducaControlEqui",
                                 {"Notas", "Código", "Matrícula", "Tipo de Control", "Caduca", "Días"}, this);
  raiz->addWidget(grid_, 1);
  notas_ = new QPlainTextEdit(this);
  notas_->setObjectName("DbmNotas");
  notas_->setReadOnly(true);
  notas_->setMaximumHeight(100);
  raiz->addWidget(notas_);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Renovar(); });
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    lista_.ClicTitulo(kColumnasCaducaEqui[c]);
    Pintar();
  });
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& filas = lista_.Filas();
    // The current row can be -1 when the grid is emptied, so the range is checked before the row
    // is read.
    if (fila < 0 || fila >= static_cast<int>(filas.size())) return;
    notas_->setPlainText(filas[static_cast<std::size_t>(fila)].Notas);
    lista_.ControlDeAviso(fila, [this](int equipo, int) {
      if (AlCambiarAviso) AlCambiarAviso(equipo);
    });
  });
}

TFormCaducaControlesEqui::~TFormCaducaControlesEqui() { lista_.Cerrar(); }

void TFormCaducaControlesEqui::FormShow() {
  lista_.Mostrar();
  Pintar();
}

// Gives -1 just for an empty list with no current cell; with rows but no selection the first one
// is taken.
int TFormCaducaControlesEqui::FilaActual() const {
  const int fila = grid_->currentRow();
  return fila >= 0 ? fila : (lista_.Filas().empty() ? -1 : 0);
}

void TFormCaducaControlesEqui::Pintar() {
  const auto& filas = lista_.Filas();
  // Signals are not blocked here, so shrinking the grid can run the current cell handler in the
  // middle of the repaint. It reads the list, which already holds the new rows.
  grid_->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const TFilaCaducaEqui& f = filas[static_cast<std::size_t>(i)];
    const QString textos[] = {f.HayNotas, f.CodEqui, f.Matricula, f.SControl, common::TextoFecha(f.Caduca), f.DiasFaltan};
    const QColor color = ColorAvisoEqui(ctx_.Hoy(), f.Caduca);
    for (int c = 0; c < 6; ++c) {
      auto* item = new QTableWidgetItem(textos[c]);
      item->setForeground(color);
      grid_->setItem(i, c, item);
    }
  }
  grid_->resizeColumnsToContents();
  num_reg_->setText(QString::number(filas.size()));
  for (const char* a : {"AccionRenovar", "AccionEliminarControl", "AccionImprimir", "AccionNotasControles"})
    if (auto* b = findChild<QToolButton*>(a)) b->setEnabled(!filas.empty());
  if (auto* b = findChild<QToolButton*>("AccionEliminaFiltro")) b->setEnabled(lista_.Filtrado());
  // Selecting the first cell fires the current cell handler, which fills the notes and reports the
  // machine. An existing selection is kept.
  if (!filas.empty() && grid_->currentRow() < 0) grid_->setCurrentCell(0, 0);
}

void TFormCaducaControlesEqui::Notas() {
  const int fila = FilaActual();
  if (fila < 0) return;
  // The row is copied, so the machine and type stay valid whatever happens to the list while the
  // dialog is open.
  const TFilaCaducaEqui f = lista_.Filas()[static_cast<std::size_t>(fila)];
  TFormNotasControlesEqui notas(ctx_, f.Equipo, f.Tipo, this);
  notas.ShowModal();
  // A note moves the control's expiry and so its notice.
  lista_.Refrescar();
  Pintar();
}

void TFormCaducaControlesEqui::Renovar() {
  const int fila = FilaActual();
  // The row test comes first, so with an empty list the renewal right is not even asked for.
  if (fila < 0 || !lista_.PuedeRenovar()) return;
  // The notice's own control, whatever the controls page filters.
  if (lista_.ControlDeAviso(fila) == 0) {
    common::MostrarMensaje("Atención", "El Control seleccionado no existe para este Equipo", common::TipoMensaje::Atencion);
    return;
  }
  const TFilaCaducaEqui f = lista_.Filas()[static_cast<std::size_t>(fila)];
  // The LadoEquipos argument picks the editor's machine side; the vehicles' notice window opens
  // the same editor without it and passes a vehicle code instead.
  TFormEdDatosControles editor(LadoEquipos(), ctx_, TModoControl::Renovar, f.Equipo, f.Tipo, this);
  editor.ShowModal();
  // The machine page code is set again once the editor closes, before the list is refreshed.
  ctx_.estado->PantallaEquiActual = kPaginaCaducaControlesEqui;
  lista_.Refrescar();
  Pintar();
}

void TFormCaducaControlesEqui::Imprimir() {
  // The print button is disabled on an empty list, but this method is also callable directly.
  if (lista_.Filas().empty()) {
    common::MostrarMensaje("Atención", "No hay datos para listar", common::TipoMensaje::Atencion);
    return;
  }
  // The report receives the rows already in the list, so it covers the notices as filtered on
  // screen, with no new reading before it.
  const platform::report::PreparedReport informe = InformeCaducaControlesEqui(ctx_, lista_.Filas());
  if (MostrarInforme) {
    MostrarInforme(informe);
  } else {
    common::MostrarVistaPreviaPreparada(informe, QStringLiteral("Controles de Equipos para Renovar"));
  }
}

void TFormCaducaControlesEqui::EliminarAviso() {
  // On an empty list this passes -1, and the repaint follows whatever the outcome.
  lista_.EliminarAviso(FilaActual());
  Pintar();
}

void TFormCaducaControlesEqui::Filtrar() {
  TFormFiltroCaducaControlesEqui dialogo(ctx_, lista_.Tipo, lista_.Equipo, this);
  if (dialogo.ShowModal() != QDialog::Accepted) return;
  // Both criteria must be stored before Filtrar is called, since it takes no arguments.
  lista_.Tipo = dialogo.Tipo();
  lista_.Equipo = dialogo.Equipo();
  lista_.Filtrar();
  Pintar();
}

void TFormCaducaControlesEqui::QuitarFiltro() {
  lista_.QuitarFiltro();
  Pintar();
}

TFormFiltroCaducaControlesEqui::TFormFiltroCaducaControlesEqui(const calc::CalcContext& ctx, int tipo, int equipo,
                                                               QWidget* owner)
    : tFormBase(owner) {
  setObjectName("FormFiltroCaducaControlesEqui");
  setWindowTitle("Criterios de filtrado");
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QFormLayout;
  raiz->addLayout(datos);
  auto* control = new QComboBox;
  control->setObjectName("CbControl");
  LlenarComboCaducaEqui(ctx, control, "Select * Into Memory DbControlesEqui from ControlesEqui Order By Control",
                        "CONTROL", tipo);
  datos->addRow("Control", control);
  auto* maquina = new QComboBox;
  maquina->setObjectName("CbEquipo");
  LlenarComboCaducaEqui(ctx, maquina, "Select Codigo, Matri_Equi Into Memory BdTabla from Equipos1 Order By Matri_Equi",
                        "MATRI_EQUI", equipo);
  datos->addRow("Equipo", maquina);
  QPushButton* aceptar = kit::CrearBotonesDialogo(*this, *raiz, false).aceptar;
  // Accepting needs at least one criterion: control type 3 with a blank machine enables the
  // button, and two blanks, 0 and 0, disable it. Dropping the filter has its own action in the
  // window.
  const auto regla = [control, maquina, aceptar] {
    aceptar->setEnabled(control->currentData().toInt() > 0 || maquina->currentData().toInt() > 0);
  };
  connect(control, qOverload<int>(&QComboBox::currentIndexChanged), this, regla);
  connect(maquina, qOverload<int>(&QComboBox::currentIndexChanged), this, regla);
  // The combos were filled before the signals were connected, so the rule is run once by hand to
  // set the button for the starting codes.
  regla();
  connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
}

// Both getters find their combo by object name, so the names set in the constructor must stay the
// same. The blank item returns 0.
int TFormFiltroCaducaControlesEqui::Tipo() const { return findChild<QComboBox*>("CbControl")->currentData().toInt(); }
int TFormFiltroCaducaControlesEqui::Equipo() const { return findChild<QComboBox*>("CbEquipo")->currentData().toInt(); }

}  // namespace controles
