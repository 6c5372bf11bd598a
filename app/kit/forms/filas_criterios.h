// A filter dialog's criteria rows on a grid, bound to kit::ICriteriosFiltro:
// per criterion a caption, its control (a combo, or a masked date edit with
// its date button) and an "X" remove button ("Eliminar Filtro"). The rows
// only show what the rules hold and pass the user's choices to them: a
// combo's item chosen, a date edit's text, the remove button, the Delete key
// in a control. Mostrar() shows the rules' criteria and the remove buttons'
// state.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "app/kit/criterios_filtro.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace kit {

// A row: its caption, the control's object name, the remove button's, and
// for a date the date button's (null: no date button).
struct TFilaCriterio {
  QString Etiqueta;
  const char* Control = nullptr;
  const char* Quitar = nullptr;
  const char* BotonFecha = nullptr;
};

class TFilasCriterios : public QObject {
  Q_OBJECT

 public:
  // Rows from `primeraFila` on of `rejilla` (columns: caption, control,
  // date button, remove button; a combo spans the control and date button
  // columns). Row i binds criterio i of `reglas`.
  TFilasCriterios(QWidget& padre, QGridLayout& rejilla, ICriteriosFiltro& reglas,
                  const std::vector<TFilaCriterio>& filas, int primeraFila = 0);

  void Mostrar();

  int Filas() const { return static_cast<int>(controles_.size()); }
  QComboBox* Combo(int criterio) const;
  QLineEdit* EditFecha(int criterio) const;
  QToolButton* BotonQuitar(int criterio) const { return quitar_.at(criterio); }
  QLabel* Etiqueta(int criterio) const { return etiquetas_.at(criterio); }

  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void LlenarCombo(int criterio);

  ICriteriosFiltro& reglas_;
  std::vector<QWidget*> controles_;
  std::vector<QToolButton*> quitar_;
  std::vector<QLabel*> etiquetas_;
  bool mostrando_ = false;
};

}  // namespace kit
