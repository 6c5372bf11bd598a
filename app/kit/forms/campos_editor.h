// The data page's controls of a document editor's window bound to the
// editor's working values (the fields of its Datos): Pintar writes every
// value into its control, Leer takes every control back into its value.
// Dates show as "dd/MM/yyyy" and an unreadable one reads as none; numbers
// show by their format and an empty or unreadable one reads as 0; a text
// may be cut and upper-cased when read. A value only shown (a path the
// editor checks before taking it) is painted and never read.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

class QBoxLayout;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kit {

enum class TFormatoNumero {
  Entero,         // no decimals
  DosSiFraccion,  // two decimals when not whole
  DosOVacio,      // two decimals, empty when not above 0
};

class TCamposEditor {
 public:
  void Texto(QLineEdit* edit, QString* valor, int largo = 0, bool mayusculas = false);
  void Mostrado(QLineEdit* edit, const QString* valor);
  void Fecha(QLineEdit* edit, QDate* valor);
  void Memo(QPlainTextEdit* memo, QString* valor);
  void Entero(QLineEdit* edit, int* valor);
  void Numero(QLineEdit* edit, double* valor, TFormatoNumero formato);
  // A catalogue list showing the chosen code (chosen through the editor).
  void Combo(QComboBox* combo, const int* codigo);

  void Pintar() const;
  void Leer() const;

 private:
  std::vector<std::function<void()>> pintar_;
  std::vector<std::function<void()>> leer_;
};

// A dialog's data panel ("PnlDatos") with its form, added to `raiz`.
struct TPanelDatos {
  QWidget* panel;
  QFormLayout* campos;
};
TPanelDatos PanelDatos(QWidget& dialogo, QBoxLayout& raiz);

// Rows of a small dialog's data form, each control named `nombre` and
// added under `etiqueta`: a date that may stay empty, a whole number
// without sign, a memo.
QLineEdit* FilaFecha(QFormLayout& datos, const char* nombre, const QString& etiqueta);
QLineEdit* FilaNumero(QFormLayout& datos, const char* nombre, const QString& etiqueta);
QPlainTextEdit* FilaMemo(QFormLayout& datos, const char* nombre, const QString& etiqueta);

}  // namespace kit
