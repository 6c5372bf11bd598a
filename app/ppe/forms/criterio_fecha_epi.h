// The criteria controls of the protective-equipment dialogs: a remove
// button ("Eliminar Filtro") beside a criterion, and a date criterion made
// of its label, its masked edit, its calendar button ("Seleccionar una
// fecha") and its remove button, enabled while the edit holds a whole date.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

class QGridLayout;
class QLineEdit;
class QToolButton;
class QWidget;

namespace ppe {

QToolButton* BotonQuitarCriterioEpi(QWidget* padre, const char* nombre);

struct TFechaCriterioEpi {
  QLineEdit* edit = nullptr;
  QToolButton* quitar = nullptr;
  QDate Fecha() const;
  // Shows the date (a null date empties the edit).
  void Poner(const QDate& fecha) const;
};

// On `fila` of `rejilla` from `columna`: the label, the edit with its
// calendar button, the remove button (three columns). `cambio` runs after
// each change: typed, chosen in the calendar or removed.
TFechaCriterioEpi CrearFechaCriterioEpi(QWidget* padre, QGridLayout* rejilla, int fila, int columna,
                                        const QString& etiqueta, const char* nombre, const char* quitar,
                                        std::function<void()> cambio);

}  // namespace ppe
