// The large fleet's run: the tables kept open while its parts append their
// rows (sample_scale.h).
#include "schema/sample_scale.h"

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/session.h"
#include "engine/core/storage/descriptors.h"
#include "engine/files/text/codepage.h"
#include "schema/sample_scale_internal.h"

namespace schema {
namespace ampliacion {

// Keeps one directory and a growing set of exclusively opened tables for a whole fleet run, and
// drives the parts that fill them. EscribirFlotaAmpliada builds the context and passes it to each
// part in turn; the parts append through Anadir, which gets its cursor from Tabla. Rows, counts
// and the seeded sequence live in that one context, so a part sees what earlier parts left there.
// The destructor closes the tables, then the directory, then drops the password if the constructor
// added it.
TContextoAmpliacion::TContextoAmpliacion(engine::TDataSession& session, const std::string& folder,
                                         const TSampleScaleOptions& options)
    : session_(session), options_(options), secuencia_(options.seed) {
  if (!session_.HasPassword(options_.table_password)) {
    session_.AddPassword(options_.table_password);
    password_added_ = true;
  }
  // A throwing constructor gets no destructor call, so a password added above is taken back here.
  try {
    directory_ = session_.OpenDirectory("FlotaAmpliada", engine::Utf8ToAnsi(folder));
  } catch (...) {
    if (password_added_) session_.RemovePassword(options_.table_password);
    throw;
  }
}

TContextoAmpliacion::~TContextoAmpliacion() {
  try {
    // The cursors were created on the directory, so they are closed and destroyed before it is.
    for (auto& [name, cursor] : tablas_) cursor->Close();
    tablas_.clear();
    session_.CloseDirectory(directory_);
  } catch (...) {
    // The rows are written; closing adds nothing to report.
  }
  if (password_added_) session_.RemovePassword(options_.table_password);
}

engine::TDataCursor& TContextoAmpliacion::Tabla(const std::string& table) {
  auto it = tablas_.find(table);
  if (it != tablas_.end()) return *it->second;
  auto cursor = std::make_unique<engine::TDataCursor>(*directory_);
  cursor->SetTableName(engine::Utf8ToAnsi(table));
  cursor->SetExclusive(true);
  cursor->Open();
  // The cursor is stored only once open, so a failed open leaves no entry behind. It lives on the
  // heap, and the returned reference stays valid as more tables join the map.
  return *tablas_.emplace(table, std::move(cursor)).first->second;
}

std::int32_t TContextoAmpliacion::Anadir(const std::string& table, const TFieldRow& row) {
  engine::TDataCursor& cursor = Tabla(table);
  const std::string ansi_table = engine::Utf8ToAnsi(table);
  // A new buffer for each row keeps values of the previous row out of fields this one does not
  // set.
  std::vector<std::uint8_t> record(cursor.RecordSize());
  cursor.InitRecord(record.data());
  const std::uint16_t yes = 1;
  cursor.PutField(cursor.FindFieldDefByName("fPrueba").FieldNo, record.data(), false, false, &yes);
  for (const auto& [name, value] : row) {
    const engine::TEngineFieldDesc field = cursor.FindFieldDefByName(engine::Utf8ToAnsi(name));
    const std::vector<std::uint8_t> bytes = FieldBytes(value, field, ansi_table);
    cursor.PutField(field.FieldNo, record.data(), false, false, bytes.data());
  }
  cursor.AppendRecord(record.data(), false);
  return engine::GetRecordId(record);
}

TFilaNombrada TContextoAmpliacion::AnadirNombrada(const std::string& table, const std::string& field,
                                                  const std::string& text, TFieldRow more) {
  // `more` is the function's own copy, so the naming field can go in front without changing the
  // caller's row.
  more.insert(more.begin(), {field, text});
  return {Anadir(table, more), text};
}

void TContextoAmpliacion::Progreso(int hechos) const {
  // Calling an empty std::function throws, so a run without a progress callback is skipped here.
  if (options_.progress) options_.progress(hechos, options_.vehicles);
}

}  // namespace ampliacion

TSampleScaleCounts EscribirFlotaAmpliada(engine::TDataSession& session, const std::string& folder,
                                         const TSampleScaleOptions& options) {
  ampliacion::TContextoAmpliacion contexto(session, folder, options);
  for (const TParteAmpliacion& parte : PartesAmpliacion()) parte.escribir(contexto);
  // The counts are copied into the result before the context is destroyed.
  return contexto.Cuentas;
}

}  // namespace schema
