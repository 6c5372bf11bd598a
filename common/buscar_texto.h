// TFormBuscarTexto: the shared text search of the list screens.
//
//   FormBuscarTexto->Buscar(tabla, 0, "Matriculas");  // asks, searches from the first row
//   FormBuscarTexto->Buscar(tabla, 1, "Matriculas");  // the same text again, after the current row
//
// A new search (mode 0) opens the dialog, captioned "Buscar en " + the given
// word in lower case, for the text; a repeated one (mode 1) searches the
// last text again from the row after the current one (asking first when
// nothing was searched yet). A row matches when the text appears, letter
// case ignored, in the display text of one of its fields; pictures and
// binary fields are never searched, and the fields for which the installed
// exclusion test answers true are skipped. Rows are read without moving the
// table; the row found becomes its current row (its scroll event fires once).
// Nothing found shows a message and leaves the table where it was.
//
// The dialog goes through tFormBase::ShowModal, so tests answer it with a
// TModalesSimulados (filling EditTexto and returning QDialog::Accepted).
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "common/form_base.h"
#include "engine/sql/datasets/dataset.h"

class QLineEdit;

namespace common {

class TFormBuscarTexto : public tFormBase {
  Q_OBJECT

 public:
  static constexpr int kNuevaBusqueda = 0;
  static constexpr int kRepetirBusqueda = 1;

  // (table, field name in Windows-1252) -> true when the field is left out.
  using TCampoExcluido = std::function<bool(const engine::TDataSet&, const std::string&)>;

  explicit TFormBuscarTexto(QWidget* owner = nullptr);

  // True when a row was found (the table is then on it).
  bool Buscar(engine::TDataSet& tabla, int modo, const QString& titulo);

  void SetCampoExcluido(TCampoExcluido excluido) { excluido_ = std::move(excluido); }
  QLineEdit* EditTexto() const { return edit_; }
  // The text of the last search ("" before any).
  const QString& UltimoTexto() const { return ultimo_; }

 private:
  bool Pedir(const QString& titulo);
  bool Recorrer(engine::TDataSet& tabla, std::int64_t desde);

  QLineEdit* edit_;
  QString ultimo_;
  TCampoExcluido excluido_;
};

// "Buscar en " + the word in lower case.
QString TituloBuscarTexto(const QString& titulo);
// The message when no row holds the text.
QString MensajeTextoNoEncontrado(const QString& texto);

// The program-wide dialog, created at start-up; null until then.
extern TFormBuscarTexto* FormBuscarTexto;

}  // namespace common
