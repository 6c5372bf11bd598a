/*
 * Builds and wires the criterion controls shared by the equipment dialogs. In a date criterion the
 * edit is the only store of the value: its textChanged signal updates the remove button and then
 * runs the caller's callback, whichever way the text was changed. The combo filler reloads a combo
 * from a query and keeps each row's code as item data.
 */
#include "app/ppe/forms/criterio_fecha_epi.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "app/calc/calc_datos.h"
#include "common/controles_fecha.h"

namespace ppe {

void LlenarComboEpi(const calc::CalcContext& ctx, QComboBox* combo, const char* sql, const char* campo, int actual,
                    bool tasa) {
  combo->clear();
  combo->addItem(QString(), 0);
  calc::TConsulta q(ctx, calc::TBase::Principal, {sql});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const QString texto =
        tasa ? common::FormatearNumero(calc::Numero(q.Campo(campo)), 2) : calc::Texto(q.Campo(campo));
    combo->addItem(texto, calc::Entero(q.Campo("CODIGO")));
  }
  // findData gives -1 for a code not listed, and max turns that into 0, the blank item: with codes
  // 0, 3 and 7, actual 7 picks index 2 and actual 9 picks index 0.
  combo->setCurrentIndex(std::max(0, combo->findData(actual)));
}

QToolButton* BotonQuitarCriterioEpi(QWidget* padre, const char* nombre) {
  auto* boton = new QToolButton(padre);
  boton->setObjectName(nombre);
  boton->setText(QStringLiteral("X"));
  boton->setToolTip(QStringLiteral("Eliminar Filtro"));
  boton->setEnabled(false);
  return boton;
}

QDate TFechaCriterioEpi::Fecha() const { return common::FechaDeEdit(edit); }

void TFechaCriterioEpi::Poner(const QDate& fecha) const {
  common::PonerFechaEnEdit(edit, fecha);
  quitar->setEnabled(fecha.isValid());
}

TFechaCriterioEpi CrearFechaCriterioEpi(QWidget* padre, QGridLayout* rejilla, int fila, int columna,
                                        const QString& etiqueta, const char* nombre, const char* quitar,
                                        std::function<void()> cambio) {
  TFechaCriterioEpi f;
  f.edit = new QLineEdit(padre);
  f.edit->setObjectName(nombre);
  common::PrepararEditFecha(f.edit, true);
  auto* con_calendario = new QWidget(padre);
  auto* capa = new QHBoxLayout(con_calendario);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(f.edit, 1);
  auto* calendario = new common::tBotonFecha(con_calendario);
  calendario->setObjectName(QStringLiteral("BtnFecha") + nombre);
  calendario->SetEditComp(f.edit);
  capa->addWidget(calendario);
  f.quitar = BotonQuitarCriterioEpi(padre, quitar);
  rejilla->addWidget(new QLabel(etiqueta, padre), fila, columna);
  rejilla->addWidget(con_calendario, fila, columna + 1);
  rejilla->addWidget(f.quitar, fila, columna + 2);
  // f is captured by value, so both its pointers must be set before this line; an earlier copy
  // would hold a null quitar.
  QObject::connect(f.edit, &QLineEdit::textChanged, f.quitar, [f, cambio] {
    f.quitar->setEnabled(f.Fecha().isValid());
    if (cambio) cambio();
  });
  // Emptying the edit fires textChanged, so a removal reaches cambio through the handler above.
  QObject::connect(f.quitar, &QToolButton::clicked, f.edit, [f] { f.Poner({}); });
  return f;
}

}  // namespace ppe
