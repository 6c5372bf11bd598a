// The controls the modules' editor windows share (the warehouse's, the
// material lines', the delivery note's): code lists (a catalogue's rows
// by name, or a rate catalogue's rows by percentage, code in the item's
// data and an empty first item for "none") and currency edits (numbers
// typed with "," for decimals, no sign).
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/shell/line_money.h"

class QComboBox;
class QFormLayout;
class QLayout;
class QLineEdit;
class QWidget;

namespace app::lists {

// Fills the list from `tabla` (texts of `campo`, sorted when asked; a rate
// catalogue's percentages "%.2n" when `tasa`). `condicion` (" Where ...")
// limits the rows.
void LlenarComboCodigos(QComboBox& combo, const calc::CalcContext& ctx, const char* tabla, const char* campo,
                        bool tasa = false, const QString& condicion = {}, bool ordenar = true);
// The text field of a catalogue row by its code; empty when none.
QString TextoDeCodigo(const calc::CalcContext& ctx, const char* tabla, const char* campo, int codigo);

// The chosen row's code (0: none) and text.
int CodigoCombo(const QComboBox& combo);
QString TextoCombo(const QComboBox& combo);
// Shows the row with that code (none when not listed).
void ElegirCodigo(QComboBox& combo, int codigo);

// A text edit of an editor window: every change the user makes goes to
// `fijar` (in upper case when asked, the edit showing it so), except while
// `mostrando` says the window itself is writing its values.
QLineEdit* EditTexto(QWidget* padre, const char* nombre, bool mayusculas, std::function<bool()> mostrando,
                     std::function<void(const QString&)> fijar);

// A currency edit: decimals, no sign.
void PrepararEditMoneda(QLineEdit& edit);
// A money edit named `nombre` (PrepararEditMoneda) in a new row `titulo` of `filas`.
QLineEdit* NuevoEditMoneda(QWidget* padre, QFormLayout& filas, const char* nombre, const QString& titulo);
// The edit's value, nullopt when empty (or not a number).
std::optional<engine::TCurrency> MonedaDeEdit(const QLineEdit& edit);
// The value in its Spanish form ("12,50", "1.234,5678"; empty for none),
// without firing the edit's signals when it shows that value already (a
// value being typed is left as typed).
void PonerMonedaEnEdit(QLineEdit& edit, const std::optional<engine::TCurrency>& valor);
QString TextoMonedaEdicion(const std::optional<engine::TCurrency>& valor);

// The read-only figures of a line's money block, with the discount and tax
// lists between them: "Importe", "% Dcto", "Descuento", "Base
// Imponible", "% Aplicado", "Impuestos", "Total". A list given with a row
// layout (the list and its catalogue button) takes that row.
struct TCifrasImportes {
  QLineEdit *importe = nullptr, *descuento = nullptr, *base = nullptr, *impuestos = nullptr, *total = nullptr;
  void Mostrar(const app::shell::TLineMoney& bloque) const;
};
TCifrasImportes AnadirCifrasImportes(QWidget* padre, QFormLayout& filas, QComboBox* tipo_descuento,
                                     QComboBox* tipo_impuesto, QLayout* fila_descuento = nullptr,
                                     QLayout* fila_impuesto = nullptr);

// An editor's Aceptar from its window: true when done; a refused save
// (calc::EErrorAceptar) goes to the error handler with its text and gives
// false, the window staying open with its values.
bool AceptarDesdeVentana(const std::function<bool()>& aceptar);

}  // namespace app::lists
