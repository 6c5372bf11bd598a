/*
 * Runs a catalogue list window over the table of the TListaCatalogo it is given. Buttons, grid
 * menu, double click and list keys all end in Anadir, Editar, Eliminar or Imprimir; the first
 * three hand the work to the list together with a callback to MostrarEditor, which the derived
 * window supplies. The grid and the notes memo follow the table through the shared data source,
 * while the record count is set again by hand after adding or deleting.
 */
#include "app/vehicles/forms/form_catalogo_vehi_lista.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/gridconfig/seleccion_pagina.h"
#include "platform/flow_layout.h"
#include "platform/grid/db_grid.h"

namespace vehicles::forms {

// The accessors index `botones_` by position, so the first four entries must be add, edit, delete
// and print, in that order. The last entry is wired to reject, so a fifth is needed for print and
// close to be different buttons.
TFormListaFicha::TFormListaFicha(const calc::CalcContext& ctx, catalogos::TListaCatalogo& lista,
                                 const std::vector<TBotonLista>& botones,
                                 const QString& contador, const QString& grid,
                                 std::vector<platform::grid::TGridColumn> columnas, QWidget* owner)
    : tFormBase(owner),
      lista_(lista),
      fuente_(&lista.Tabla()),
      estado_(*ctx.estado),
      local_{ctx.sesion_local, ctx.base_local} {
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new platform::TFlowLayout;
  for (const TBotonLista& b : botones) {
    auto* boton = new QPushButton(b.texto, this);
    boton->setObjectName(b.nombre);
    boton->setToolTip(b.pista);
    // In a QDialog an auto-default button would take Enter, which here belongs to the list keys.
    boton->setAutoDefault(false);
    barra->addWidget(boton);
    botones_.push_back(boton);
  }
  barra->addStretch();
  contador_ = new QLabel(this);
  contador_->setObjectName(contador);
  barra->addWidget(contador_);
  raiz->addLayout(barra);

  divisor_ = new QSplitter(Qt::Vertical, this);
  grid_ = new platform::grid::TDBGrid(divisor_);
  grid_->setObjectName(grid);
  grid_->setToolTip(QStringLiteral("Contenido de la base de datos (DOBLE CLICK para editar)"));
  grid_->SetDataSource(&fuente_);
  grid_->SetColumns(std::move(columnas));
  disposicion_ =
      new app::lists::TDisposicionRejilla(*grid_, grid, app::lists::TConfigGrid(local_), *ctx.estado, true);
  memo_notas_ = new QPlainTextEdit(divisor_);
  memo_notas_->setObjectName(QStringLiteral("MemoNotas"));
  memo_notas_->setReadOnly(true);
  raiz->addWidget(divisor_);

  // Connected only now because MostrarNotas writes to the memo, which has to exist before the
  // first data change arrives.
  fuente_.OnDataChange = [this](engine::TDataSource&, engine::TField*) { MostrarNotas(); };
  connect(BtnAnadir(), &QPushButton::clicked, this, [this] { Anadir(); });
  connect(BtnEditar(), &QPushButton::clicked, this, [this] { Editar(); });
  connect(BtnEliminar(), &QPushButton::clicked, this, [this] { Eliminar(); });
  connect(BtnImprimir(), &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(botones_.back(), &QPushButton::clicked, this, &QDialog::reject);
  connect(grid_, &platform::grid::TDBGrid::DblClick, this, [this] { Editar(); });
}

// `fuente_` is a member and dies before the child widgets, which the QObject base deletes later;
// the grid must let go of it first. The handler is cleared before that, so detaching cannot call
// back into MostrarNotas.
TFormListaFicha::~TFormListaFicha() {
  fuente_.OnDataChange = nullptr;
  grid_->SetDataSource(nullptr);
}

void TFormListaFicha::FormShow() {
  const catalogos::TAccionesLista a = lista_.Acciones();
  BtnAnadir()->setEnabled(a.anadir);
  BtnEditar()->setEnabled(a.editar);
  BtnEliminar()->setEnabled(a.eliminar);
  BtnImprimir()->setEnabled(a.imprimir);
  MuestraNumRegistros();
  MostrarNotas();
}

// Adds five actions to the grid at each call, so a window should call it once. The first four
// click their buttons and do nothing while the button is disabled, although the menu entry itself
// stays enabled. `bandera` is kept for the column chooser, which sends it with its request.
void TFormListaFicha::MenuRejilla(const QString& texto, const QString& objeto, const QString& bandera) {
  bandera_ = bandera;
  for (std::size_t i = 0; i < 4; ++i) {
    auto* accion = new QAction(botones_[i]->text(), grid_);
    connect(accion, &QAction::triggered, botones_[i], [boton = botones_[i]] {
      if (boton->isEnabled()) boton->click();
    });
    grid_->addAction(accion);
  }
  auto* columnas = new QAction(texto, grid_);
  columnas->setObjectName(objeto);
  connect(columnas, &QAction::triggered, this, [this] { OcultarVisualizarColumnas(); });
  grid_->addAction(columnas);
  grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

bool TFormListaFicha::OcultarVisualizarColumnas() {
  app::gridconfig::TPeticionGrid peticion;
  peticion.Bandera = bandera_;
  peticion.Rejilla = grid_->objectName();
  return app::gridconfig::OcultarVisualizarColumnas(disposicion_->Rejilla(), peticion,
                                                    app::lists::TConfigGrid(local_), local_, estado_, this);
}

void TFormListaFicha::MuestraNumRegistros() { contador_->setText(lista_.NumRegistros()); }

// A closed or empty table blanks the memo, so the notes of a deleted last row do not linger.
// Otherwise the table must have a NOTAS field.
void TFormListaFicha::MostrarNotas() {
  engine::TEngineTable& t = lista_.Tabla();
  const bool hay = t.Active() && !t.IsEmpty();
  memo_notas_->setPlainText(hay ? calc::Texto(t.FieldByName("NOTAS")) : QString());
}

// The count is refreshed whatever the outcome, since the list's result is not looked at here;
// after a cancelled add it simply shows the same number.
void TFormListaFicha::Anadir() {
  lista_.Anadir([this](catalogos::TEditorCatalogo& e) { MostrarEditor(e); });
  MuestraNumRegistros();
}

// Double click and Enter arrive here without passing through the button, so its state is checked
// again. An edit can change the notes while the current row stays the same, hence the explicit
// refresh.
void TFormListaFicha::Editar() {
  if (!BtnEditar()->isEnabled()) return;
  lista_.Editar([this](catalogos::TEditorCatalogo& e) { MostrarEditor(e); });
  MostrarNotas();
}

void TFormListaFicha::Eliminar() {
  if (!BtnEliminar()->isEnabled()) return;
  lista_.Eliminar([this](catalogos::TEditorCatalogo& e) { MostrarEditor(e); });
  MuestraNumRegistros();
}

// The callbacks go in the order add, delete, edit, which is not the order of the buttons. Keys
// that TeclaDeLista does not take go on to the base class.
void TFormListaFicha::keyPressEvent(QKeyEvent* evento) {
  if (!TeclaDeLista(*evento, [this] { Anadir(); }, [this] { Eliminar(); }, [this] { Editar(); })) {
    tFormBase::keyPressEvent(evento);
  }
}

}  // namespace vehicles::forms
