/*
 * Ties editor widgets to the variables behind them. Each binding method stores closures over raw
 * pointers: one in pintar_ that carries the variable to the widget and, for fields that can be
 * read back, one in leer_ for the other direction. Pintar and Leer run them in the order of
 * binding, so widgets and variables must still exist at each call. The free functions at the end
 * build the panel and the labelled form rows.
 */
#include "app/kit/forms/campos_editor.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/kit/forms/combos_catalogo.h"
#include "common/controles_fecha.h"

namespace kit {

namespace {

QString TextoNumero(double valor, TFormatoNumero formato) {
  switch (formato) {
    case TFormatoNumero::Entero:
      return common::FormatearNumero(valor, 0);
    case TFormatoNumero::DosSiFraccion:
      // 12.0 is shown without decimals, 12.5 with two.
      return common::FormatearNumero(valor, valor == static_cast<long long>(valor) ? 0 : 2);
    case TFormatoNumero::DosOVacio:
      break;
  }
  // DosOVacio ends here: zero and negative values are shown as an empty text.
  return valor > 0 ? common::FormatearNumero(valor, 2) : QString();
}

}  // namespace

void TCamposEditor::Texto(QLineEdit* edit, QString* valor, int largo, bool mayusculas) {
  pintar_.push_back([edit, valor] { edit->setText(*valor); });
  leer_.push_back([edit, valor, largo, mayusculas] {
    // Upper-casing comes before the cut because it can lengthen a text ("ß" becomes "SS"), so
    // `largo` limits the final value. A `largo` of 0 means no limit.
    QString texto = mayusculas ? edit->text().toUpper() : edit->text();
    *valor = largo > 0 ? texto.left(largo) : texto;
  });
}

// Bound for painting only, so Leer never changes the variable.
void TCamposEditor::Mostrado(QLineEdit* edit, const QString* valor) {
  pintar_.push_back([edit, valor] { edit->setText(*valor); });
}

void TCamposEditor::Fecha(QLineEdit* edit, QDate* valor) {
  pintar_.push_back([edit, valor] { edit->setText(common::TextoFecha(*valor)); });
  // A text that does not fit the format, a blank one included, stores an invalid QDate; the former
  // date is not kept.
  leer_.push_back([edit, valor] { *valor = QDate::fromString(edit->text(), "dd/MM/yyyy"); });
}

void TCamposEditor::Memo(QPlainTextEdit* memo, QString* valor) {
  pintar_.push_back([memo, valor] {
    // setPlainText resets the cursor and the undo history, so an unchanged text is left alone.
    if (memo->toPlainText() != *valor) memo->setPlainText(*valor);
  });
  leer_.push_back([memo, valor] { *valor = memo->toPlainText(); });
}

void TCamposEditor::Entero(QLineEdit* edit, int* valor) {
  pintar_.push_back([edit, valor] { edit->setText(common::FormatearNumero(*valor, 0)); });
  // An edit that yields no number stores 0, and the cast drops any fraction.
  leer_.push_back([edit, valor] { *valor = static_cast<int>(common::NumeroDeEdit(edit).value_or(0)); });
}

void TCamposEditor::Numero(QLineEdit* edit, double* valor, TFormatoNumero formato) {
  pintar_.push_back([edit, valor, formato] { edit->setText(TextoNumero(*valor, formato)); });
  leer_.push_back([edit, valor] { *valor = common::NumeroDeEdit(edit).value_or(0); });
}

// Paints only: Leer does not bring the user's choice back into `codigo`, so the caller has to take
// it from the combo.
void TCamposEditor::Combo(QComboBox* combo, const int* codigo) {
  pintar_.push_back([combo, codigo] { ElegirEnCombo(*combo, *codigo); });
}

void TCamposEditor::Pintar() const {
  for (const auto& pintar : pintar_) pintar();
}

// When two bindings share a variable, the one bound last decides its value.
void TCamposEditor::Leer() const {
  for (const auto& leer : leer_) leer();
}

TPanelDatos PanelDatos(QWidget& dialogo, QBoxLayout& raiz) {
  auto* panel = new QWidget(&dialogo);
  panel->setObjectName("PnlDatos");
  auto* campos = new QFormLayout(panel);
  raiz.addWidget(panel);
  return {panel, campos};
}

QLineEdit* FilaFecha(QFormLayout& datos, const char* nombre, const QString& etiqueta) {
  auto* e = new QLineEdit;
  e->setObjectName(nombre);
  common::PrepararEditFecha(e, true);
  datos.addRow(etiqueta, e);
  return e;
}

QLineEdit* FilaNumero(QFormLayout& datos, const char* nombre, const QString& etiqueta) {
  auto* e = new QLineEdit;
  e->setObjectName(nombre);
  common::PrepararEditNumero(e, false, false);
  datos.addRow(etiqueta, e);
  return e;
}

QPlainTextEdit* FilaMemo(QFormLayout& datos, const char* nombre, const QString& etiqueta) {
  auto* m = new QPlainTextEdit;
  m->setObjectName(nombre);
  datos.addRow(etiqueta, m);
  return m;
}

}  // namespace kit
