/*
 * Shows one person's expiry notices and runs the actions on them. The list object holds the
 * people, the chosen person, the rows and the filter; the window only copies that state into its
 * two grids. An action changes the list object first and then calls Pintar, which rebuilds the
 * rows and sets which buttons are enabled. Grid row i stands for Filas()[i], so the rows must be
 * painted again after each change to the list.
 */
#include "app/ppe/forms/form_caduca_epi.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/forms/barra.h"
#include "app/ppe/forms/form_ed_datos_epi.h"
#include "app/ppe/forms/form_filtro_caduca_epi.h"
#include "app/ppe/forms/informe_acta_epi.h"
#include "app/ppe/forms/panel_personas_epi.h"
#include "app/kit/forms/menu_botones.h"
#include "app/ppe/forms/rejilla_epi.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "common/vista_previa_preparada.h"

namespace ppe {
namespace {

// Indexed by grid column when a header is clicked, so the order must match the headers given to
// RejillaListaEpi and the texts built in Pintar.
const char* const kCamposCaduca[] = {"EQUIPO", "CADUCA", "DIASFALTAN"};

}  // namespace

// Members are initialised in the order the class declares them: ini_ copies the text before lista_
// takes it by move. Declaring lista_ ahead of ini_ would leave ini_ with a moved-from string.
TFormCaducaEpi::TFormCaducaEpi(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(ini), lista_(ctx, std::move(ini)) {
  setObjectName("FormCaducaEpi");
  setWindowTitle("EPI Caducados");
  auto* raiz = new QVBoxLayout(this);
  // Pintar finds some of these buttons by object name and uses the result without a null test, so
  // a name changed here must be changed there and in the pop-up menu list too.
  num_avisos_ = kit::CrearBarra<TFormCaducaEpi>(this, raiz, "PnlRegistros",
                                                {{"AccionRenovar", "Renovar", &TFormCaducaEpi::Renovar},
                                                 {"AccionEliminar", "Eliminar", &TFormCaducaEpi::Eliminar},
                                                 {"AccionImprimir", "Imprimir", &TFormCaducaEpi::Imprimir},
                                                 {"AccionFiltro", "Filtro", &TFormCaducaEpi::Filtro},
                                                 {"AccionEliminarFiltro", "Eliminar Filtro",
                                                  &TFormCaducaEpi::EliminarFiltro},
                                                 {"AccionCerrar", "Cerrar", &TFormCaducaEpi::Cerrar}});
  auto* division = new QSplitter(Qt::Horizontal, this);
  raiz->addWidget(division, 1);
  personas_ = CrearPanelPersonasEpi(*division, *this, lista_.Personas(), pintando_, [this](int codigo) {
    lista_.ElegirPersona(codigo);
    Pintar();
  });
  avisos_ = RejillaListaEpi("GridCaducaEpi", {"Equipo", "Caduca", "Días"});
  avisos_->setToolTip("Contenido de la base de datos (DOBLE CLICK para renovar)");
  division->addWidget(avisos_);
  division->setStretchFactor(1, 1);
  connect(avisos_, &QTableWidget::cellDoubleClicked, this, [this] { Renovar(); });
  connect(avisos_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    lista_.ClicTitulo(kCamposCaduca[columna]);
    Pintar();
  });
  rejilla_ = new TRejillaEpi(ctx_, *avisos_, true);
  tamano_ = new TTamanoEpi(*this, ini_, {QStringLiteral("CaducaEpi"), QStringLiteral("FormWidht"),
                                         QStringLiteral("FormHeight"), 824, 496});
  kit::MenuDeBotones(*avisos_, *this, {"AccionRenovar", "AccionEliminar", "AccionImprimir"});
}

// lista_.Mostrar has to run before the two painting calls, which only show what the list object
// already holds.
void TFormCaducaEpi::FormShow() {
  tamano_->Aplicar();
  rejilla_->Aplicar();
  lista_.Mostrar();
  PintarPersonas();
  Pintar();
}

void TFormCaducaEpi::PintarPersonas() {
  pintando_ = true;
  PintarPersonasEpi(personas_, lista_.Personas(), lista_.Persona());
  pintando_ = false;
}

void TFormCaducaEpi::Pintar() {
  pintando_ = true;
  const auto& filas = lista_.Filas();
  avisos_->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const QString textos[] = {filas[i].nombre_equipo, common::TextoFecha(filas[i].caduca), filas[i].dias};
    for (int c = 0; c < 3; ++c) avisos_->setItem(i, c, new QTableWidgetItem(textos[c]));
  }
  // Each repaint goes back to the first row; the previous selection is not kept.
  if (!filas.empty()) avisos_->setCurrentCell(0, 0);
  num_avisos_->setText(QString::number(filas.size()));
  findChild<QToolButton*>("AccionRenovar")->setEnabled(!filas.empty());
  findChild<QToolButton*>("AccionEliminar")->setEnabled(!filas.empty());
  findChild<QToolButton*>("AccionEliminarFiltro")->setEnabled(lista_.Criterios().Activo());
  kit::ActualizarMenuDeBotones(*avisos_);
  pintando_ = false;
}

void TFormCaducaEpi::Renovar() {
  if (!lista_.PuedeRenovar()) return;
  // currentRow is -1 when no cell is current, and max makes that row 0. Row 0 must then exist, for
  // which this relies on PuedeRenovar having refused an empty list.
  const int fila = std::max(0, avisos_->currentRow());
  // A copy rather than a reference, so the person and line codes do not depend on the list while
  // the modal editor is open.
  const TFilaCaducaEpi aviso = lista_.Filas()[fila];
  TFormEdDatosEpi editor(ctx_, TModoEpi::Renovar, aviso.persona, aviso.linea, this);
  editor.ShowModal();
  // The receipt is prepared only after a saved renewal, from the code of the new line. It is
  // printed before it is emptied, since emptying first would leave nothing to print.
  if (editor.Editor().Guardado() && lista_.PrepararActaRenovacion(editor.Editor().Linea())) {
    ImprimirActaEntregaEpi(ctx_);
    VaciarActaEntregaEpi(ctx_);
  }
  // Runs after a cancelled renewal as well, so the grid is reloaded either way.
  lista_.Refrescar();
  Pintar();
}

void TFormCaducaEpi::Eliminar() {
  lista_.Eliminar(avisos_->currentRow());
  Pintar();
}

void TFormCaducaEpi::Filtro() {
  TFormFiltroCaducaEpi filtro(ctx_, this);
  // Leaving the dialog without accepting keeps the current criteria and rows.
  if (filtro.ShowModal() != QDialog::Accepted) return;
  lista_.AplicarFiltro(filtro.Criterios());
  Pintar();
}

void TFormCaducaEpi::Imprimir() {
  // Both the row count and the report are given ctx_ and ini_, not the rows on screen, so the
  // emptiness test matches what the report is asked for.
  if (FilasCaducaEpi(ctx_, ini_) == 0) {
    common::MostrarMensaje("Atención", "No hay datos para listar", common::TipoMensaje::Atencion);
    return;
  }
  common::MostrarVistaPreviaPreparada(InformeCaducaEpi(ctx_, ini_), QStringLiteral("E.P.I. Caducados"));
}

void TFormCaducaEpi::EliminarFiltro() {
  lista_.EliminarFiltro();
  Pintar();
}

void TFormCaducaEpi::Cerrar() { accept(); }

}  // namespace ppe
