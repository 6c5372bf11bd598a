/*
 * Shows the expiry notices of one driver document and renews them one at a time. The list window
 * holds no rules of its own: it passes each action to TListaAvisos and then reads back the count
 * and the state of the renew button. For a renewal the controller calls back with a
 * TRenovacionAviso, and the editor window forwards typed text to it and closes only when it
 * agrees. Captions, columns, grid name and the Escape rule come from the document's definition, so
 * the same two classes serve each document.
 */
#include "app/catalogues/forms/form_avisos_personal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "app/catalogues/forms/ventana_lista.h"
#include "common/vista_previa_preparada.h"
#include "app/catalogues/informe_avisos_personal.h"
#include "platform/grid/db_grid.h"

namespace catalogos::forms {

// The editor object is held by reference and must outlive the window. The fields are left empty
// here, since FormShow loads them.
TFormEdCaducaAviso::TFormEdCaducaAviso(TRenovacionAviso& editor, QWidget* owner)
    : tFormBase(owner), editor_(editor) {
  setObjectName(QStringLiteral("TFormEdCaducaAviso"));
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QFormLayout();
  fecha_ = new QLineEdit(this);
  fecha_->setObjectName(QStringLiteral("EditFechaCaduca"));
  fecha_->setInputMask(QStringLiteral("99/99/9999;_"));
  validez_ = new QLineEdit(this);
  validez_->setObjectName(QStringLiteral("EditValidez"));
  datos->addRow(QStringLiteral("Renovación"), fecha_);
  datos->addRow(QStringLiteral("Validez (") + editor_.Definicion().unidad + ")", validez_);
  raiz->addLayout(datos);
  info_ = new QLabel(this);
  raiz->addWidget(info_);
  auto* botones = new QHBoxLayout();
  aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
  aceptar_->setObjectName(QStringLiteral("BtnAceptar"));
  auto* cancelar = new QPushButton(QStringLiteral("Ca&ncelar"), this);
  botones->addStretch();
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar);
  raiz->addLayout(botones);
  // Run after each change of either field, so the accept button follows the editor's own check
  // instead of a rule kept in the window.
  auto refrescar = [this] { aceptar_->setEnabled(editor_.AceptarHabilitado()); };
  // textEdited fires for the user's typing but not for setText, so loading the fields in FormShow
  // does not write back into the editor.
  connect(fecha_, &QLineEdit::textEdited, this, [this, refrescar](const QString& t) {
    editor_.FijarFecha(t.contains('_') ? QString() : t);
    refrescar();
  });
  connect(validez_, &QLineEdit::textEdited, this, [this, refrescar](const QString& t) {
    editor_.FijarValidez(t);
    refrescar();
  });
  // When the editor refuses, the window stays open with the typed values still in place.
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    if (editor_.Aceptar()) accept();
  });
  connect(cancelar, &QPushButton::clicked, this, [this] {
    if (editor_.Cancelar()) reject();
  });
}

// Copies the editor's state to the widgets on show. The button state is set explicitly because
// setText does not trigger the textEdited handlers.
void TFormEdCaducaAviso::FormShow() {
  setWindowTitle(editor_.Titulo());
  fecha_->setText(editor_.Fecha());
  validez_->setText(editor_.Validez());
  info_->setText(QStringLiteral("Conductor: ") + editor_.Conductor() + "\n" + QStringLiteral("Caducidad: ") +
                 editor_.Caducidad());
  aceptar_->setEnabled(editor_.AceptarHabilitado());
  fecha_->setFocus();
}

// Escape does not reach the base class, whose dialog default would close the window without asking
// the editor.
void TFormEdCaducaAviso::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    if (editor_.Escape()) reject();
    return;
  }
  tFormBase::keyPressEvent(evento);
}

// The data source is built straight from the list's table, so it is ready when the grid is created
// further down. `lista` is held by reference and must outlive the window.
TFormCaducaAvisos::TFormCaducaAvisos(TListaAvisos& lista, QWidget* owner)
    : tFormBase(owner), lista_(lista), fuente_(&lista.Tabla()) {
  setObjectName(QStringLiteral("TFormCaducaAvisos"));
  setWindowTitle(lista_.Definicion().titulo_lista);
  const TDefinicionAviso& d = lista_.Definicion();
  // Company and person come first for each document; the definition appends its own columns after
  // them.
  std::vector<platform::grid::TGridColumn> columnas = {{QStringLiteral("S_EMPRESA"), QStringLiteral("Empresa")},
                                                       {QStringLiteral("CONDUCTOR"), QStringLiteral("Conductor")}};
  for (const auto& [campo, titulo] : d.columnas) columnas.push_back({QString::fromStdString(campo), titulo});
  const TVentanaLista v = CrearVentanaLista(*this,
                                            {{QStringLiteral("Renovar"), QStringLiteral("BtnRenovar")},
                                             {QStringLiteral("Eliminar"), QStringLiteral("AccionEliminar")},
                                             {QStringLiteral("Imprimir"), QStringLiteral("AccionImprimir")},
                                             {QStringLiteral("Salir"), QStringLiteral("AccionSalir")}},
                                            QStringLiteral("PnlRegistros"), d.grid, fuente_, std::move(columnas));
  // The indices follow the order of the button list passed above: 0 renew, 1 delete, 2 print, 3
  // exit. Reordering that list means changing these lines too.
  renovar_ = v.botones[0];
  QPushButton* eliminar = v.botones[1];
  QPushButton* imprimir = v.botones[2];
  QPushButton* salir = v.botones[3];
  salir->setToolTip(QStringLiteral("Cerrar"));
  registros_ = v.contador;
  grid_ = v.grid;
  renovar_->setToolTip(d.documento == TDocumentoPersonal::DescargaTarjeta ? QStringLiteral("Renovar Descarga de Tarjeta")
                                                                          : QStringLiteral("Renovar Equipo"));
  MenuEmergente(*grid_, {renovar_, eliminar, imprimir, salir});
  connect(renovar_, &QPushButton::clicked, this, &TFormCaducaAvisos::Renovar);
  // The count is refreshed whether or not a row was deleted, which also updates the renew button
  // when the list becomes empty.
  connect(eliminar, &QPushButton::clicked, this, [this] {
    lista_.Eliminar();
    Contar();
  });
  connect(imprimir, &QPushButton::clicked, this, &TFormCaducaAvisos::Imprimir);
  connect(salir, &QPushButton::clicked, this, &QDialog::reject);
  connect(grid_, &platform::grid::TDBGrid::DblClick, this, &TFormCaducaAvisos::Renovar);
  AnchoSegunColumnas(*this, *grid_);
  // Sorting goes by field name, so the column index is ignored and moving columns does not change
  // what a click sorts.
  connect(grid_, &platform::grid::TDBGrid::TitleClick, this,
          [this](int, const QString& campo) { lista_.ClickTitulo(campo.toStdString()); });
}

// The grid is a child widget and is destroyed by the base class after the member fuente_ has gone,
// so it is detached while the source still exists.
TFormCaducaAvisos::~TFormCaducaAvisos() { grid_->SetDataSource(nullptr); }

// Keeps the counter and the renew button in step; it is called on show and after each renewal or
// deletion.
void TFormCaducaAvisos::Contar() {
  registros_->setText(lista_.NumRegistros());
  renovar_->setEnabled(lista_.RenovarHabilitado());
}

void TFormCaducaAvisos::FormShow() {
  Contar();
  app::lists::AnchoParaColumnas(*this, *grid_);
}

void TFormCaducaAvisos::Imprimir() {
  // A false result cancels printing before the report is built. The report reads the same table
  // the grid shows, so any preparation must come first.
  if (!lista_.PrepararInforme()) return;
  const TDefinicionAviso& d = lista_.Definicion();
  common::MostrarVistaPreviaPreparada(InformeAvisos(lista_.Contexto(), d.documento, lista_.Tabla()), d.titulo_informe);
}

void TFormCaducaAvisos::Renovar() {
  // The editor arrives by reference from the list controller and is used only inside this
  // callback. The modal window is a local object, so it is gone before control returns to the
  // list.
  lista_.Renovar([this](TRenovacionAviso& editor) {
    TFormEdCaducaAviso ventana(editor, this);
    ventana.ShowModal();
  });
  Contar();
}

void TFormCaducaAvisos::keyPressEvent(QKeyEvent* evento) {
  // Definitions with escape_cierra_lista unset swallow the key here; otherwise the base dialog
  // would handle it and close the list.
  if (evento->key() == Qt::Key_Escape && !lista_.Definicion().escape_cierra_lista) return;
  tFormBase::keyPressEvent(evento);
}

}  // namespace catalogos::forms
