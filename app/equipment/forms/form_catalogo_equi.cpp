/*
 * Lists the names of one equipment catalogue and lets the user add, edit or delete them; models
 * are shown for one brand at a time. Every command ends in Pintar, which reads the rows again,
 * restores the selection and sets the buttons. A code left in situar_ tells the next Pintar which
 * row to select. ElegirCatalogoEqui runs the same window as a picker, in which only adding is
 * allowed. The constructor leaves the grid empty until Situar or Pintar is called.
 */
#include "app/equipment/forms/form_catalogo_equi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/kit/forms/barra.h"
#include "app/shell/estado_programa.h"
#include "app/kit/forms/combos_catalogo.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/grid/header_titles.h"

namespace equipos {

TFormCatalogoEqui::TFormCatalogoEqui(const calc::CalcContext& ctx, TCatalogoEqui catalogo, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), catalogo_(catalogo) {
  const TDefCatalogoEqui& d = DefCatalogoEqui(catalogo);
  setObjectName(QStringLiteral("FormCatalogoEqui") + QString::fromLatin1(d.tabla));
  setWindowTitle(QString::fromUtf8(d.titulo));
  resize(520, 460);
  auto* raiz = new QVBoxLayout(this);
  num_ = kit::CrearBarra<TFormCatalogoEqui>(this, raiz, "PnlRegistros",
                                            {{"AccionAnadir", "Añadir", &TFormCatalogoEqui::Anadir},
                                             {"AccionEditar", "Editar", &TFormCatalogoEqui::Editar},
                                             {"AccionEliminar", "Eliminar", &TFormCatalogoEqui::Eliminar},
                                             {"AccionCerrar", "Cerrar", &TFormCatalogoEqui::Cerrar}});
  // CbMarca exists for models only and stays null for the other catalogues, hence the null checks
  // elsewhere.
  if (catalogo_ == TCatalogoEqui::Modelos) {
    auto* fila = new QFormLayout;
    CbMarca = new QComboBox;
    CbMarca->setObjectName("CbMarca");
    kit::LlenarComboCatalogo(*CbMarca, ctx_, "MarcasEqui", "MARCA");
    // Starts on item 1 when there is one, so that a brand is chosen from the outset. The signal is
    // connected afterwards; otherwise this would call Pintar before Grid is created.
    if (CbMarca->count() > 1) CbMarca->setCurrentIndex(1);
    fila->addRow("Marca", CbMarca);
    raiz->addLayout(fila);
    connect(CbMarca, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { Pintar(); });
  }
  Grid = new QTableWidget(0, 1);
  Grid->setObjectName("GridCatalogo");
  Grid->setHorizontalHeaderLabels({QString::fromUtf8(d.objeto)});
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  platform::grid::WidenToTitles(*Grid);
  raiz->addWidget(Grid, 1);
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
}

// 0 stands for no brand: no combo, or an item without a code.
int TFormCatalogoEqui::Marca() const { return CbMarca ? CbMarca->currentData().toInt() : 0; }

bool TFormCatalogoEqui::Auxiliar() const { return ctx_.estado->ModoTablaAuxiliar; }

// Selects a row by its code. For a model, the brand stored in its record overrides `marca`: with
// model 15 of brand 3 and `marca` 7, brand 3 is chosen, as under 7 the model would not be listed.
void TFormCatalogoEqui::Situar(int codigo, int marca) {
  if (CbMarca != nullptr && codigo > 0) {
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select CodMarca Into Memory DbMarcaSituar from ModelosEqui", "Where Codigo = :m"});
    q.Param("m").SetAsInteger(codigo);
    engine::TEngineQuery& r = q.Abrir();
    if (!r.IsEmpty() && calc::Entero(r.Fields(0)) > 0) marca = calc::Entero(r.Fields(0));
  }
  // A brand that is not in the combo leaves it as it was. A change here already paints through the
  // signal and clears situar_, so situar_ is set afterwards, for the last paint.
  if (CbMarca != nullptr && marca > 0 && CbMarca->findData(marca) >= 0) kit::ElegirEnCombo(*CbMarca, marca);
  situar_ = codigo;
  Pintar();
}

void TFormCatalogoEqui::Pintar() {
  // Actual looks the code up in filas_, so it must be read before the rows are replaced.
  const int antes = situar_ > 0 ? situar_ : Actual();
  situar_ = 0;
  // Without a brand, models give an empty list and no query is run.
  filas_ = catalogo_ == TCatalogoEqui::Modelos && Marca() == 0 ? std::vector<TFilaCatalogoEqui>{}
                                                               : FilasCatalogoEqui(ctx_, catalogo_, Marca());
  Grid->setRowCount(static_cast<int>(filas_.size()));
  for (int i = 0; i < static_cast<int>(filas_.size()); ++i) {
    Grid->setItem(i, 0, new QTableWidgetItem(filas_[i].Nombre));
    if (filas_[i].Codigo == antes) Grid->setCurrentCell(i, 0);
  }
  // The first row is taken only when the grid has no current row at all.
  if (Grid->currentRow() < 0 && !filas_.empty()) Grid->setCurrentCell(0, 0);
  num_->setText(QString::number(filas_.size()));
  // A new model is saved under the current brand, so adding one needs a brand. The names must
  // match those given to CrearBarra, since findChild finds the buttons by them.
  findChild<QToolButton*>("AccionAnadir")->setEnabled(catalogo_ != TCatalogoEqui::Modelos || Marca() > 0);
  findChild<QToolButton*>("AccionEditar")->setEnabled(!filas_.empty() && !Auxiliar());
  findChild<QToolButton*>("AccionEliminar")->setEnabled(!filas_.empty() && !Auxiliar());
}

// Returns 0 when no row is current, which the callers treat as nothing selected.
int TFormCatalogoEqui::Actual() const {
  const int fila = Grid->currentRow();
  return fila >= 0 && fila < static_cast<int>(filas_.size()) ? filas_[fila].Codigo : 0;
}

// Returns its argument unchanged, adding only the message on refusal, so it can stand inside a
// condition.
bool TFormCatalogoEqui::Derecho(bool derecho) const {
  if (!derecho)
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario), common::TipoMensaje::Atencion);
  return derecho;
}

// `nombre` goes in as the initial text and comes back as typed; on cancel it is untouched.
bool TFormCatalogoEqui::PedirNombre(const QString& titulo, QString& nombre) {
  const TDefCatalogoEqui& d = DefCatalogoEqui(catalogo_);
  TFormEdCatalogoEqui editor(titulo, QString::fromUtf8(d.objeto), nombre, d.ancho, this);
  if (editor.ShowModal() != QDialog::Accepted) return false;
  nombre = editor.EditNombre->text();
  return true;
}

void TFormCatalogoEqui::Anadir() {
  if (!Derecho(ctx_.estado->fCrear())) return;
  QString nombre;
  if (!PedirNombre(QStringLiteral("Añadir ") + QString::fromUtf8(DefCatalogoEqui(catalogo_).objeto), nombre)) return;
  common::EjecutarProtegido([&] {
    // Code 0 asks for a new record. The code returned makes Pintar select the new row; if saving
    // throws, situar_ stays 0 and the current row is kept.
    situar_ = GuardarCatalogoEqui(ctx_, catalogo_, 0, nombre, Marca());
    return true;
  });
  Pintar();
}

void TFormCatalogoEqui::Editar() {
  const int codigo = Actual();
  // The picker mode is tested first, so a double click there does nothing and shows no message
  // about rights. A code other than 0 also guarantees that the current row is a valid index into
  // filas_ below.
  if (Auxiliar() || !Derecho(ctx_.estado->fModificar()) || codigo == 0) return;
  QString nombre = filas_[Grid->currentRow()].Nombre;
  if (!PedirNombre(QStringLiteral("Editar ") + QString::fromUtf8(DefCatalogoEqui(catalogo_).objeto), nombre)) return;
  common::EjecutarProtegido([&] {
    GuardarCatalogoEqui(ctx_, catalogo_, codigo, nombre);
    return true;
  });
  Pintar();
}

void TFormCatalogoEqui::Eliminar() {
  const int codigo = Actual();
  if (Auxiliar() || !Derecho(ctx_.estado->fEliminar()) || codigo == 0) return;
  if (!common::MostrarPregunta("Eliminar Registro", "¿Desea ELIMINAR el registro actual?", true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return;
  try {
    BorrarCatalogoEqui(ctx_, catalogo_, codigo);
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), "Error al ELIMINAR registro.");
  }
  // Painting after a failure too keeps the list in step with the table.
  Pintar();
}

// Returns the code only if the selection changed: opened on 4 and closed on 9 it gives 9, closed
// on 4 it gives 0. The starting code is asked of the window because Pintar may select the first
// row when `actual` is not listed. `modo` is declared before the window because Situar already
// sets the buttons by that mode.
int ElegirCatalogoEqui(const calc::CalcContext& ctx, TCatalogoEqui catalogo, int actual, QWidget* owner,
                       int marca) {
  app::shell::TModoTablaAuxiliar modo(*ctx.estado);
  TFormCatalogoEqui ventana(ctx, catalogo, owner);
  ventana.Situar(actual, marca);
  const int al_abrir = ventana.Actual();
  ventana.ShowModal();
  const int al_cerrar = ventana.Actual();
  return al_cerrar != al_abrir ? al_cerrar : 0;
}

TFormEdCatalogoEqui::TFormEdCatalogoEqui(const QString& titulo, const QString& etiqueta, const QString& nombre,
                                         int ancho, QWidget* owner)
    : tFormBase(owner) {
  setObjectName("FormEdCatalogoEqui");
  setWindowTitle(titulo);
  auto* raiz = new QVBoxLayout(this);
  auto* forma = new QFormLayout;
  EditNombre = new QLineEdit(nombre);
  EditNombre->setObjectName("EditNombre");
  // Qt also cuts a text already in the box to this limit, so a longer initial name is shortened.
  EditNombre->setMaxLength(ancho);
  EditNombre->setMinimumWidth(260);
  forma->addRow(etiqueta, EditNombre);
  raiz->addLayout(forma);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  BtnAceptar = new QPushButton("&Aceptar");
  BtnAceptar->setObjectName("BtnAceptar");
  auto* cancelar = new QPushButton("&Cancelar");
  cancelar->setObjectName("BtnCancelar");
  botones->addWidget(BtnAceptar);
  botones->addWidget(cancelar);
  raiz->addLayout(botones);
  // The text given to the constructor raises no textChanged, so the first state is set by hand.
  // Blanks alone do not count as a name, though the text itself is handed back untrimmed.
  BtnAceptar->setEnabled(!nombre.trimmed().isEmpty());
  connect(EditNombre, &QLineEdit::textChanged, this,
          [this](const QString& t) { BtnAceptar->setEnabled(!t.trimmed().isEmpty()); });
  connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace equipos
