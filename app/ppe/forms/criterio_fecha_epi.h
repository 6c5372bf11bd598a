// The criteria controls of the protective-equipment dialogs: a remove
// button ("Eliminar Filtro") beside a criterion, and a date criterion made
// of its label, its masked edit, its calendar button ("Seleccionar una
// fecha") and its remove button, enabled while the edit holds a whole date;
// a catalogue combo filled by a statement: a blank item first (code 0),
// then each row's text (`tasa`: a rate shown "%.2n") with its code, the
// item of code `actual` chosen (the blank when none).
#pragma once

#include <QDate>
#include <QString>
#include <functional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QToolButton;
class QWidget;

namespace calc {
struct CalcContext;
}

namespace ppe {

void LlenarComboEpi(const calc::CalcContext& ctx, QComboBox* combo, const char* sql, const char* campo,
                    int actual = 0, bool tasa = false);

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
