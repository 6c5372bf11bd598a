/*
 * Builds the common parts of dialogs and list windows: line grids, catalogue lists, button rows
 * and filter fields. A line grid is prepared once, then emptied and filled row by row, with the
 * row's code carried in its first cell until CodigoLineaActual reads it. The Aceptar and Cancelar
 * rows come from Pie, while BotonesContinuar lays out its own three buttons. New widgets get a Qt
 * parent, which deletes them.
 */
#include "app/lists/forms/controles_ventana.h"

#include "platform/grid/header_titles.h"

namespace app::lists {

void PrepararRejillaLineas(QTableWidget& grid, const QStringList& titulos) {
  grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid.setSelectionBehavior(QAbstractItemView::SelectRows);
  grid.setSelectionMode(QAbstractItemView::SingleSelection);
  // The columns must exist before the labels are set, since Qt labels only existing columns.
  grid.setColumnCount(static_cast<int>(titulos.size()));
  grid.setHorizontalHeaderLabels(titulos);
  platform::grid::WidenToTitles(grid);
}

// Dropping the rows keeps the columns and titles, so the grid can be refilled without preparing it
// again.
void VaciarRejillaLineas(QTableWidget& grid) { grid.setRowCount(0); }

// Texts beyond the last column are dropped, and columns without a text get no cell. With no texts
// at all the row has no first cell, and its code is lost.
void AnadirFilaLinea(QTableWidget& grid, int codigo, const QStringList& textos) {
  const int fila = grid.rowCount();
  grid.insertRow(fila);
  for (int c = 0; c < textos.size() && c < grid.columnCount(); ++c) {
    auto* celda = new QTableWidgetItem(textos[c]);
    if (c == 0) celda->setData(Qt::UserRole, codigo);
    grid.setItem(fila, c, celda);
  }
  // The first row added becomes the current one; later rows leave the selection alone.
  if (grid.currentRow() < 0) grid.selectRow(0);
}

// Without a current row the first one counts. 0 means an empty grid or a row with no first cell.
int CodigoLineaActual(const QTableWidget& grid) {
  if (grid.rowCount() == 0) return 0;
  const int fila = grid.currentRow() < 0 ? 0 : grid.currentRow();
  const QTableWidgetItem* celda = grid.item(fila, 0);
  return celda == nullptr ? 0 : celda->data(Qt::UserRole).toInt();
}

}  // namespace app::lists

#include <QComboBox>
#include <string>

#include "app/calc/calc_datos.h"

namespace app::lists {

// Unlike LlenarComboCodigos, this neither blocks signals nor keeps the earlier choice: slots
// connected to the list run during the refill, and the caller has to choose the row again with
// ElegirEnCombo.
void LlenarComboCatalogo(QComboBox& combo, const calc::CalcContext& ctx, const char* tabla, const char* campo) {
  combo.clear();
  combo.addItem(QString(), 0);
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select Codigo, ") + campo + " Into Memory DbCombo from " + tabla,
                     std::string("Order By ") + campo});
  engine::TEngineQuery& r = q.Abrir();
  for (r.First(); !r.Eof(); r.Next()) {
    combo.addItem(calc::Texto(r.FieldByName(campo)), calc::Entero(r.FieldByName("CODIGO")));
  }
}

void ElegirEnCombo(QComboBox& combo, int codigo) {
  const int i = combo.findData(codigo);
  combo.setCurrentIndex(i < 0 ? 0 : i);
}

}  // namespace app::lists

#include <stdexcept>

#include "app/calc/edicion_documento.h"
#include "common/excepciones.h"

namespace app::lists {

// Procesar takes an exception pointer, so the cause is wrapped in a new runtime_error, while the
// error's own text goes along separately as UTF-8.
void ProcesarErrorAceptar(const calc::EErrorAceptar& error) {
  common::tExcepcion::Procesar(std::make_exception_ptr(std::runtime_error(error.Causa())),
                               QString::fromUtf8(error.what()));
}

}  // namespace app::lists

#include <QBoxLayout>
#include <QDialog>
#include <QLineEdit>

#include "common/controles_fecha.h"
#include <QPushButton>

#include "common/form_base.h"

namespace app::lists {

namespace {

QPushButton* BotonPie(QWidget& dialogo, const char* nombre, const QString& texto) {
  auto* b = new QPushButton(texto, &dialogo);
  b->setObjectName(nombre);
  return b;
}

// Creation and placement are separate steps because Tab follows the order of creation, not the
// layout. A button at Izquierda is shown first but created last, so the keyboard reaches it after
// Cancelar.
TBotonesPie Pie(QWidget& dialogo, QBoxLayout& raiz, bool porDefecto, bool ayudas, const TOtroBoton* otro,
                bool rechaza) {
  auto* botones = new QHBoxLayout;
  TBotonesPie b;
  b.fila = botones;
  // Made in the order the keyboard reaches them: Aceptar, the button
  // between, Cancelar, the other.
  const auto crear_otro = [&](bool entre) {
    // Called once before and once after Cancelar is made; the test lets just one of the two calls
    // create the button.
    if (otro == nullptr || (otro->lugar == TLugarBoton::EntreAmbos) != entre) return;
    b.otro = BotonPie(dialogo, otro->nombre, QString::fromUtf8(otro->texto));
    if (otro->consejo != nullptr) b.otro->setToolTip(QString::fromUtf8(otro->consejo));
  };
  b.aceptar = BotonPie(dialogo, "BtnAceptar", QStringLiteral("&Aceptar"));
  if (porDefecto) b.aceptar->setDefault(true);
  crear_otro(true);
  b.cancelar = BotonPie(dialogo, "BtnCancelar", QStringLiteral("&Cancelar"));
  crear_otro(false);
  if (ayudas) {
    b.aceptar->setToolTip(QStringLiteral("Aceptar los datos y cerrar el diálogo"));
    b.cancelar->setToolTip(QStringLiteral("Rechazar los datos y cerrar el diálogo"));
  }
  // Runs after both crear_otro calls, so b.otro is set whenever `otro` is given.
  const auto lugar = [&](TLugarBoton l) {
    if (otro != nullptr && otro->lugar == l) botones->addWidget(b.otro);
  };
  lugar(TLugarBoton::Izquierda);
  // The stretch pushes what follows to the right edge, leaving an Izquierda button alone on the
  // left.
  botones->addStretch();
  botones->addWidget(b.aceptar);
  lugar(TLugarBoton::EntreAmbos);
  botones->addWidget(b.cancelar);
  lugar(TLugarBoton::Derecha);
  raiz.addLayout(botones);
  // Without `rechaza`, or when the window is not a QDialog, Cancelar does nothing until the caller
  // connects it. Aceptar is never connected here.
  if (auto* d = qobject_cast<QDialog*>(&dialogo); d != nullptr && rechaza)
    QObject::connect(b.cancelar, &QPushButton::clicked, d, &QDialog::reject);
  return b;
}

}  // namespace

TBotonesDialogo CrearBotonesDialogo(QWidget& dialogo, QBoxLayout& raiz, bool porDefecto, bool ayudas,
                                    bool rechaza) {
  return Pie(dialogo, raiz, porDefecto, ayudas, nullptr, rechaza);
}

// With an additional button Aceptar is not made the default one.
TBotonesPie CrearBotonesDialogo(QWidget& dialogo, QBoxLayout& raiz, const TOtroBoton& otro, bool ayudas,
                                bool rechaza) {
  return Pie(dialogo, raiz, false, ayudas, &otro, rechaza);
}

// The button is returned so that the caller can go on working with it, for example to disable it.
QPushButton* BotonesAceptarCancelar(common::tFormBase& form, QBoxLayout& layout, const std::function<void()>& aceptar) {
  QPushButton* ok = CrearBotonesDialogo(form, layout, true).aceptar;
  QObject::connect(ok, &QPushButton::clicked, &form, aceptar);
  return ok;
}

// None of the three buttons is connected here; the caller connects them through the returned
// struct.
TBotonesContinuar BotonesContinuar(QWidget& ventana, QBoxLayout& layout, const TPieContinuar& pie) {
  TBotonesContinuar b{new QHBoxLayout, new QPushButton("C&ontinuar", &ventana),
                      new QPushButton("&Aceptar", &ventana), new QPushButton("&Cancelar", &ventana)};
  b.continuar->setObjectName("BtnContinuar");
  b.aceptar->setObjectName("BtnAceptar");
  b.cancelar->setObjectName("BtnCancelar");
  if (pie.consejo_continuar != nullptr) b.continuar->setToolTip(QString::fromUtf8(pie.consejo_continuar));
  if (pie.consejos) {
    b.aceptar->setToolTip(QString::fromUtf8("Aceptar los datos y cerrar el diálogo"));
    b.cancelar->setToolTip(QString::fromUtf8("Rechazar los datos y cerrar el diálogo"));
  }
  // One stretch is added in either case: before Continuar it sends all three buttons to the right,
  // after it Continuar stays on the left.
  if (pie.a_la_derecha) b.fila->addStretch(1);
  b.fila->addWidget(b.continuar);
  if (!pie.a_la_derecha) b.fila->addStretch(1);
  b.fila->addWidget(b.aceptar);
  b.fila->addWidget(b.cancelar);
  layout.addLayout(b.fila);
  return b;
}

}  // namespace app::lists

namespace app::lists {

// The label doubles as the object name, so changing a text, or an "&" in it, also changes the name
// by which the button is found. Actions stay connected while `padre` lives, and whatever they
// capture must last as long.
void AnadirBotonesAccion(QBoxLayout& barra, QWidget& padre, std::initializer_list<TBotonAccion> botones) {
  for (const TBotonAccion& b : botones) {
    auto* boton = new QPushButton(b.texto, &padre);
    boton->setObjectName(b.texto);
    QObject::connect(boton, &QPushButton::clicked, &padre, b.accion);
    barra.addWidget(boton);
  }
}

}  // namespace app::lists

#include <QGroupBox>
#include <QRadioButton>

namespace app::lists {

// The shared parent makes the two buttons exclusive. Neither starts checked, so until the caller
// or the user picks one, both read as false.
QGroupBox* GrupoSiNo(const QString& titulo, QRadioButton*& si, QRadioButton*& no, QWidget* padre) {
  auto* grupo = new QGroupBox(titulo, padre);
  auto* fila = new QHBoxLayout(grupo);
  si = new QRadioButton("SI", grupo);
  no = new QRadioButton("NO", grupo);
  fila->addWidget(si);
  fila->addWidget(no);
  return grupo;
}

}  // namespace app::lists

namespace app::lists {

// The criterion ends the object name: "Taller" gives "BtnEliminarTaller". The click is left for
// the caller to connect.
QPushButton* BotonEliminar(QWidget* padre, const QString& criterio) {
  auto* boton = new QPushButton(QStringLiteral("Eliminar Filtro"), padre);
  boton->setObjectName(QStringLiteral("BtnEliminar") + criterio);
  return boton;
}

// Two nested rows: the edit with its calendar button, then that pair with the delete button
// through ConBoton. The layout makes `fecha` a child of the inner widget, whatever its parent was.
QWidget* FechaConBotones(QWidget* padre, QLineEdit* fecha, const QString& criterio) {
  auto* con_calendario = new QWidget(padre);
  auto* capa = new QHBoxLayout(con_calendario);
  // Zero margins here and in ConBoton keep the nested rows from being indented against plain
  // fields.
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(fecha, 1);
  auto* calendario = new common::tBotonFecha(con_calendario);
  calendario->setObjectName(QStringLiteral("BtnFecha") + criterio);
  calendario->SetEditComp(fecha);
  capa->addWidget(calendario);
  return ConBoton(padre, con_calendario, BotonEliminar(padre, criterio));
}

// Both widgets become children of the new row and are deleted with it; the control takes the spare
// width.
QWidget* ConBoton(QWidget* padre, QWidget* control, QPushButton* boton) {
  auto* fila = new QWidget(padre);
  auto* capa = new QHBoxLayout(fila);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(control, 1);
  capa->addWidget(boton);
  return fila;
}

}  // namespace app::lists
