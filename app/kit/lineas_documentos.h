// A line table's rows for a report that prints many documents: read in one
// pass over the table for the whole run (a filter over the listed
// documents' units and codes, each row read once), kept per document in the
// table's order (or the order of one of its fields), and served a document
// at a time as a section's rows. A document's rows equal those its own
// filter on the table would show, in the same order, with the same values
// and texts.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/sql/datasets/engine_table.h"
#include "platform/report/row_source.h"

namespace kit {

// Rows in the order of the field at `indice`: an empty value first,
// numbers (dates too) by value, texts without regard to case; rows of equal
// values keep their order (the order they were entered).
void OrdenarFilas(std::vector<engine::TRecordBuffer>& filas, std::size_t indice);

class TLineasDocumentos final : public platform::report::RowSource {
 public:
  // (unit, document code) as the lines link to their document.
  using TClave = std::pair<std::int64_t, std::int64_t>;

  // `tabla` (open, outliving this) holds the lines; `campoUnidad` and
  // `campoDocumento` link a line to its document; `condicion`, when given,
  // narrows the lines further (as "Grupo_Averia = 3"); `orden`, when given,
  // is the field each document's lines are served in the order of
  // (OrdenarFilas), else as the table holds them.
  TLineasDocumentos(engine::TEngineTable& tabla, QString campoUnidad, QString campoDocumento, QString condicion = {},
                    QString orden = {});

  // The documents whose lines the run prints; the table is read on the
  // first document served after them.
  void Documentos(std::set<TClave> documentos);
  // The same, with the times the run serves each: a document's lines are
  // let go once its last serving is over (another document, or none,
  // served after it), so the run holds only the lines still to print.
  void Documentos(const std::map<TClave, int>& veces);
  // Serves the lines of (unit, code); none for a unit not above 0.
  void Documento(std::int64_t unidad, std::int64_t documento);
  void Ninguno();
  // Walks of the table made (one per run).
  int Pasadas() const { return pasadas_; }
  // Reads now the lines of each of `lineas` not read yet, as its first
  // serving would: over a server their filters (with each table's first
  // row) go in one exchange, not one per table. A filter refused raises
  // once every table was seen to.
  static void LeerJuntas(const std::vector<TLineasDocumentos*>& lineas);

  QStringList FieldNames() const override { return nombres_; }
  void First() override { fila_ = 0; }
  void Next() override {
    if (!Eof()) ++fila_;
  }
  bool Eof() const override { return filas_ == nullptr || fila_ >= filas_->size(); }
  QVariant Value(const QString& field) const override;
  QString Text(const QString& field) const override;

 private:
  void Leer();
  // The filter over the documents' units and codes (empty: no documents,
  // nothing to read), and the rows the filter leaves kept per document.
  QString Filtro() const;
  void Recoger();
  void Soltar();
  const engine::TField* Campo(const QString& field) const;

  engine::TEngineTable& tabla_;
  QString campoUnidad_, campoDocumento_, condicion_, orden_;
  QStringList nombres_;
  std::set<TClave> documentos_;
  // Servings still to come per document (kept only when counted) and the
  // document served last.
  std::map<TClave, int> pendientes_;
  std::optional<TClave> servido_;
  bool leida_ = false;
  int pasadas_ = 0;
  std::map<TClave, std::vector<engine::TRecordBuffer>> lineas_;
  const std::vector<engine::TRecordBuffer>* filas_ = nullptr;
  std::size_t fila_ = 0;
};

}  // namespace kit
