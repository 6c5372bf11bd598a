/*
 * Shows filter criteria as grid rows and forwards the user's actions to the rules object, which
 * holds the values. The row's index in `filas` is also the criterion's index and its position in
 * the three vectors, so each row must push one entry into each of them. After a pick or a removal
 * the rules change first and Mostrar repaints every row from them, with `mostrando_` raised so
 * that the repaint is not taken for user input.
 */
#include "app/kit/forms/filas_criterios.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace kit {

// `reglas` is kept by reference and must outlive this object. Combos stay empty until the first
// Mostrar.
TFilasCriterios::TFilasCriterios(QWidget& padre, QGridLayout& rejilla, ICriteriosFiltro& reglas,
                                 const std::vector<TFilaCriterio>& filas, int primeraFila)
    : QObject(&padre), reglas_(reglas) {
  int fila = primeraFila;
  for (int c = 0; c < static_cast<int>(filas.size()); ++c) {
    const TFilaCriterio& info = filas[static_cast<std::size_t>(c)];
    auto* etiqueta = new QLabel(info.Etiqueta, &padre);
    rejilla.addWidget(etiqueta, fila, 0);
    etiquetas_.push_back(etiqueta);
    auto* quitar = new QToolButton(&padre);
    quitar->setObjectName(QString::fromLatin1(info.Quitar));
    quitar->setText(QStringLiteral("X"));
    quitar->setToolTip(QStringLiteral("Eliminar Filtro"));
    quitar_.push_back(quitar);
    if (reglas_.Control(c) == TControlCriterio::Fecha) {
      auto* edit = new QLineEdit(&padre);
      edit->setObjectName(QString::fromLatin1(info.Control));
      edit->setInputMask(QStringLiteral("99/99/9999;_"));
      edit->setMaxLength(10);
      rejilla.addWidget(edit, fila, 1);
      if (info.BotonFecha != nullptr) {
        auto* boton = new common::tBotonFecha(&padre);
        boton->setObjectName(QString::fromLatin1(info.BotonFecha));
        boton->setToolTip(common::TituloSeleccionarFecha());
        boton->SetEditComp(edit);
        rejilla.addWidget(boton, fila, 2);
      }
      connect(edit, &QLineEdit::textChanged, this, [this, c, edit] {
        if (mostrando_) return;
        common::EjecutarProtegido([&] {
          // displayText keeps the mask's blanks, so a half-typed date reaches the rules as
          // "12/0_/____".
          reglas_.CambiarFechaCriterio(c, edit->displayText());
          return true;
        });
        // Only the button is refreshed; a full Mostrar here could rewrite the date while it is
        // being typed.
        quitar_[static_cast<std::size_t>(c)]->setEnabled(reglas_.QuitarCriterioHabilitado(c));
      });
      controles_.push_back(edit);
    } else {
      auto* combo = new QComboBox(&padre);
      combo->setObjectName(QString::fromLatin1(info.Control));
      combo->setMaxVisibleItems(30);
      rejilla.addWidget(combo, fila, 1, 1, 2);
      connect(combo, &QComboBox::activated, this, [this, c, combo](int indice) {
        if (mostrando_ || indice < 0) return;
        const int codigo = combo->itemData(indice).toInt();
        common::EjecutarProtegido([&] {
          reglas_.ElegirCriterio(c, codigo);
          return true;
        });
        // All rows are repainted, so a list whose options depend on another criterion follows the
        // choice.
        Mostrar();
      });
      controles_.push_back(combo);
    }
    rejilla.addWidget(quitar, fila, 3);
    connect(quitar, &QToolButton::clicked, this, [this, c] {
      reglas_.QuitarCriterio(c);
      Mostrar();
    });
    // Both branches have just pushed their control, so back() is this row's.
    controles_.back()->installEventFilter(this);
    ++fila;
  }
}

QComboBox* TFilasCriterios::Combo(int c) const {
  // The cast relies on Control(c) answering as it did in the constructor: a criterion must not
  // change its kind later.
  return reglas_.Control(c) == TControlCriterio::Lista ? static_cast<QComboBox*>(controles_.at(c)) : nullptr;
}

QLineEdit* TFilasCriterios::EditFecha(int c) const {
  return reglas_.Control(c) == TControlCriterio::Fecha ? static_cast<QLineEdit*>(controles_.at(c)) : nullptr;
}

void TFilasCriterios::LlenarCombo(int c) {
  QComboBox* combo = Combo(c);
  combo->clear();
  for (const TOpcionCriterio& o : reglas_.OpcionesCriterio(c)) combo->addItem(o.Texto, o.Codigo);
  // A code missing from the options gives -1 and leaves the combo with nothing selected.
  combo->setCurrentIndex(combo->findData(reglas_.CodigoCriterio(c)));
}

void TFilasCriterios::Mostrar() {
  mostrando_ = true;
  for (int c = 0; c < Filas(); ++c) {
    if (QLineEdit* edit = EditFecha(c)) {
      const QString texto = reglas_.FechaMostrada(c);
      if (texto.isEmpty()) {
        edit->clear();
      } else if (edit->displayText() != texto) {
        // Equal text is not set again, since setText would move the cursor to the end.
        edit->setText(texto);
      }
    } else {
      LlenarCombo(c);
    }
    quitar_[static_cast<std::size_t>(c)]->setEnabled(reglas_.QuitarCriterioHabilitado(c));
  }
  mostrando_ = false;
}

// Delete in a criterion's control is consumed even when SuprimirQuita refuses, so in a date edit
// it does not erase single characters. Other keys go on to the base filter.
bool TFilasCriterios::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
    for (int c = 0; c < Filas(); ++c) {
      if (controles_[static_cast<std::size_t>(c)] != objeto) continue;
      if (reglas_.SuprimirQuita(c)) {
        reglas_.QuitarCriterio(c);
        Mostrar();
      }
      return true;
    }
  }
  return QObject::eventFilter(objeto, evento);
}

}  // namespace kit
