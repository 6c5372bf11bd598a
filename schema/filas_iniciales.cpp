// Writing the first-run rows through the engine's cursor.
#include "schema/filas_iniciales.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <variant>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/errors.h"
#include "engine/core/session.h"
#include "engine/files/text/codepage.h"
#include "engine/files/text/sql_text.h"
#include "schema/field_values.h"
#include "schema/texto_legal_epi.h"

namespace schema {
namespace {

using TRow = TFieldRow;

// The session holds the table password while the rows are written.
class TPasswordHold {
 public:
  TPasswordHold(engine::TDataSession& session, std::string password)
      : session_(session), password_(std::move(password)), added_(!session.HasPassword(password_)) {
    if (added_) session_.AddPassword(password_);
  }
  ~TPasswordHold() {
    if (added_) session_.RemovePassword(password_);
  }
  TPasswordHold(const TPasswordHold&) = delete;
  TPasswordHold& operator=(const TPasswordHold&) = delete;

 private:
  engine::TDataSession& session_;
  std::string password_;
  bool added_;
};

class TFolderOpen {
 public:
  TFolderOpen(engine::TDataSession& session, const std::string& folder)
      : session_(session), directory_(session.OpenDirectory("FilasIniciales", engine::Utf8ToAnsi(folder))) {}
  ~TFolderOpen() {
    try {
      session_.CloseDirectory(directory_);
    } catch (...) {
      // The rows are written; closing adds nothing to report.
    }
  }
  TFolderOpen(const TFolderOpen&) = delete;
  TFolderOpen& operator=(const TFolderOpen&) = delete;
  engine::TDataDirectory& Directory() const { return *directory_; }

 private:
  engine::TDataSession& session_;
  engine::TDataDirectory* directory_;
};

// The memo fields of one row being appended: written into the record's
// blob buffers before the append, the buffers given back afterwards.
class TRowBlobs {
 public:
  explicit TRowBlobs(engine::TDataCursor& cursor) : cursor_(cursor) {}
  ~TRowBlobs() {
    try {
      cursor_.FreeAllBlobs(true);
    } catch (...) {
      // The buffers go with the cursor at the latest.
    }
  }
  TRowBlobs(const TRowBlobs&) = delete;
  TRowBlobs& operator=(const TRowBlobs&) = delete;

  // A memo takes a text (UTF-8, stored in Windows-1252); any other value
  // is a schema mistake and raises the engine's type error.
  void Write(const engine::TEngineFieldDesc& field, std::uint8_t* record, const TFieldValue& value) {
    const std::string name = engine::GetShortString(field.Name);
    const std::string* text = std::get_if<std::string>(&value);
    if (text == nullptr) engine::SignalEngineError(engine::ENGINE_INVALIDFLDTYPE, {.field = name});
    const std::string data = engine::Utf8ToAnsi(*text);
    constexpr std::uint8_t kBlobWrite = 2;
    std::int32_t size = 0;
    cursor_.CheckBlobError(cursor_.OpenBlob(field.FieldNo, record, kBlobWrite, false, false, size), name);
    if (!data.empty()) {
      cursor_.CheckBlobError(
          cursor_.PutBlob(field.FieldNo, record, 0, data.data(), static_cast<std::int32_t>(data.size())), name);
    }
  }

 private:
  engine::TDataCursor& cursor_;
};

// Appends `rows` to `table` and returns their record ids (the CODIGO of an
// auto-increment key). A field the table lacks is a schema mistake and
// raises the engine's unknown-field error.
std::vector<std::int32_t> Append(engine::TDataDirectory& directory, std::string_view table,
                                 const std::vector<TRow>& rows) {
  engine::TDataCursor cursor(directory);
  cursor.SetTableName(engine::Utf8ToAnsi(table));
  cursor.SetExclusive(true);
  cursor.Open();
  std::vector<std::int32_t> ids;
  std::vector<std::uint8_t> record(cursor.RecordSize());
  for (const TRow& row : rows) {
    cursor.InitRecord(record.data());
    // The sample-data flag is False in every first-run row.
    for (const engine::TEngineFieldDesc& flag : cursor.FieldDefs()) {
      if (SameName(engine::GetShortString(flag.Name), "fPrueba")) {
        const std::uint16_t no = 0;
        cursor.PutField(flag.FieldNo, record.data(), false, false, &no);
      }
    }
    // Memo buffers of this row, freed however the append ends.
    TRowBlobs blobs(cursor);
    for (const auto& [name, value] : row) {
      const engine::TEngineFieldDesc field = cursor.FindFieldDefByName(engine::Utf8ToAnsi(name));
      if (field.DataType == engine::dtBlob) {
        blobs.Write(field, record.data(), value);
        continue;
      }
      const std::vector<std::uint8_t> bytes = FieldBytes(value, field, engine::Utf8ToAnsi(table));
      cursor.PutField(field.FieldNo, record.data(), false, false, bytes.data());
    }
    cursor.AppendRecord(record.data(), false);
    ids.push_back(engine::GetRecordId(record));
  }
  cursor.Close();
  return ids;
}

}  // namespace

void EscribirFilasIniciales(engine::TDataSession& session, const std::string& folder,
                            const TFirstRunOptions& options) {
  TPasswordHold password(session, options.table_password);
  TFolderOpen open(session, folder);
  engine::TDataDirectory& directory = open.Directory();

  // Base catalogues. The 21 % tax comes first: it is the program's default
  // tax (Config.IMPUESTOS).
  const std::vector<std::int32_t> taxes =
      Append(directory, "Impuestos", {{{"IMPUESTOS", 21.0}}, {{"IMPUESTOS", 10.0}}, {{"IMPUESTOS", 4.0}},
                                      {{"IMPUESTOS", 0.0}}});
  Append(directory, "Descuentos", {{{"DESCUENTO", 0.0}}, {{"DESCUENTO", 5.0}}, {{"DESCUENTO", 10.0}}});
  // Fuel types and payment methods of a new installation (names typed in
  // capitals, as the catalogue editors store them).
  Append(directory, "Combustibles", {{{"COMBUSTIBLE", std::string("GASÓLEO")}},
                                     {{"COMBUSTIBLE", std::string("GASOLINA")}},
                                     {{"COMBUSTIBLE", std::string("ADBLUE")}}});
  Append(directory, "FormaPagoCombus", {{{"FORMA_PAGO", std::string("CONTADO")}},
                                        {{"FORMA_PAGO", std::string("TARJETA")}},
                                        {{"FORMA_PAGO", std::string("TRANSFERENCIA")}}});

  // The program parameters: notices 30 days, 1,000 km and 50 hours ahead
  // (control, insurance and licence expiries 30 days ahead too); a tank
  // below 500 litres raises its notice;
  // the warehouse in use; tanks kept in quantity; companies in use; no
  // logo; the report picture 125 x 86; the migration ladder at its last
  // level; no access key. ACTA_EPI gets the placeholder legal text of the
  // delivery act (texto_legal_epi.h), which the installer replaces.
  Append(directory, "Config", {{{"ACTU_TABLAS", std::int32_t{kActuTablas}},
                                {"DIASANTELACION", std::int32_t{kDiasAntelacion}},
                                {"KMANTELACION", std::int32_t{kKmAntelacion}},
                                {"HORAS_ANTELACION", std::int32_t{kHorasAntelacion}},
                                {"DIAS_ITV", std::int32_t{kDiasAntelacion}},
                                {"DIAS_SEG", std::int32_t{kDiasAntelacion}},
                                {"DIAS_PER_CON", std::int32_t{kDiasAntelacion}},
                                {"DEP_COMBUS", kDepositoMinimo},
                                {"ALMACEN_REPU", true},
                                {"F_CANTIDAD", true},
                                {"EMPRE_ACTIVA", true},
                                {"LOGO_ACTIVADO", false},
                                {"W_FOTO_INFOR", std::int32_t{kWidthFotoInforme}},
                                {"H_FOTO_INFOR", std::int32_t{kHeightFotoInforme}},
                                {"IMPUESTOS", taxes.front()},
                                {"CLAVE_ACTIVA", false},
                                {"ACTA_EPI", std::string(TextoLegalEpi())}}});

  // The installation record: the one-time rename done, no daily update yet
  // (so the first start runs it), upgraded by administration version 2.00.
  Append(directory, "BdRedConfig", {{{"NumModifi", std::int32_t{1}}, {"sVersionAdmin", std::string(kVersionAdmin)}}});

  // Standard rights profiles.
  const std::vector<std::int32_t> profiles = Append(directory, "BdRedPrivilegios",
         {{{"sPerfil", std::string("Administrador")}, {"fPerfilEstandar", true}, {"fAdmin", true},
           {"fCrear", true}, {"fModificar", true}, {"fEliminar", true}},
          {{"sPerfil", std::string("Usuario")}, {"fPerfilEstandar", true}, {"fAdmin", false}, {"fCrear", true},
           {"fModificar", true}, {"fEliminar", true}},
          {{"sPerfil", std::string("Consulta")}, {"fPerfilEstandar", true}, {"fAdmin", false}, {"fCrear", false},
           {"fModificar", false}, {"fEliminar", false}}});
  const auto profile_id = [&](TRolUsuario role) {
    const std::string_view name = PerfilDe(role);
    return profiles[name == "Administrador" ? 0 : name == "Usuario" ? 1 : 2];
  };

  // The first users: rights of their role, pointing at its profile; no
  // password in the row (the server's user list authenticates).
  std::vector<TRow> users;
  for (const TUsuarioInicial& user : options.users) {
    const TDerechosUsuario rights = DerechosDe(user.role);
    users.push_back({{"sUsuario", user.name},
                     {"fAdmin", rights.admin},
                     {"fCrear", rights.crear},
                     {"fModificar", rights.modificar},
                     {"fEliminar", rights.eliminar},
                     {"pPrivilegios", profile_id(user.role)}});
  }
  Append(directory, "BdRedUsuarios", users);

  std::vector<TRow> years;
  const int first = options.oldest_year > 0 && options.oldest_year < options.current_year ? options.oldest_year
                                                                                           : options.current_year;
  for (int year = first; year <= options.current_year; ++year) years.push_back({{"ANIO", std::int32_t{year}}});
  Append(directory, "Anios", years);

  std::vector<TRow> months;
  for (const char* month : {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
                            "Octubre", "Noviembre", "Diciembre"}) {
    months.push_back({{"MES", std::string(month)}});
  }
  Append(directory, "Meses", months);
}

}  // namespace schema
