// The sample data set of a new main database: its codes and S_ copies point
// at real rows, its record totals are the sums of their lines, the notices
// it implies agree with its rows, and removing every fPrueba row leaves
// exactly the first-run rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/errors.h"
#include "engine/core/session.h"
#include "engine/files/text/codepage.h"
#include "engine/files/text/sql_text.h"
#include "engine/sql/datasets/engine_session.h"
#include "schema/filas_iniciales.h"
#include "schema/sample_data.h"
#include "schema/sample_data_parts.h"
#include "schema/sample_data_writer.h"
#include "schema/sample_scale.h"
#include "tests/schema/schema_test_support.h"

namespace schema {
namespace sample_data_test {

// One row: texts and numbers (Integer, Float, Boolean, Date) by field name;
// null fields are absent.
struct TReadRow {
  // Converted to UTF-8 on reading, so they compare directly with the literals in this file.
  std::map<std::string, std::string> text;
  std::map<std::string, double> number;
  // Only the names are kept, not the contents, so a test can ask whether a note was written but
  // not what it says.
  std::set<std::string> memos;  // the memo fields that hold a value
  // Compares texts, numbers and the set of filled memos. Whole tables can then be compared as
  // vectors, but two rows that differ only in the wording of a memo count as equal.
  bool operator==(const TReadRow&) const = default;
  // Memos are not consulted, so a filled memo field still gives false here.
  bool Has(const std::string& field) const { return text.count(field) || number.count(field); }
  // A null field, an unknown name and a text field all give 0. Many checks lean on this: a row
  // with a null fPrueba counts as no sample row, and a null end date counts as open. Use Has where
  // null and zero must be told apart.
  double Num(const std::string& field) const {
    const auto it = number.find(field);
    return it == number.end() ? 0 : it->second;
  }
};

// A fixed day keeps the expected expiry dates and counts the same whenever the tests run. It is a
// day number, so subtracting it from a date field gives days.
const engine::TEngineDate kToday = engine::EncodeDate(2026, 6, 15);

// A main database with its first-run rows and, when asked, the sample.
class SampleDatabase {
 public:
  // The order is fixed: tables first, then the first-run rows, then the sample. The session is
  // kept by reference and must outlive this object, and the callers have already added the table
  // password to it.
  SampleDatabase(engine::TDataSession& session, const std::string& folder, bool with_sample)
      : session_(session), folder_(folder) {
    CrearBaseDatos(engine::TEngineSession::Default(), folder_, TDatabaseKind::Main);
    TFirstRunOptions first_run;
    first_run.current_year = engine::DecodeDate(kToday).year;
    // The years table has to reach back to the oldest year the sample can use, so that year is
    // asked of the sample instead of being written here.
    first_run.oldest_year = SampleOldestYear(kToday);
    EscribirFilasIniciales(session_, folder_, first_run);
    if (with_sample) EscribirDatosPrueba(session_, folder_, {.today = kToday});
  }

  // Runs `action` on `table` opened exclusively in this folder.
  template <class F>
  void WithTable(const std::string& table, F&& action) {
    // The directory is opened and closed on every call, so two databases of one session can be
    // read in turn under the same directory name, as the removal test does.
    engine::TDataDirectory* directory = session_.OpenDirectory("Muestra", folder_);
    try {
      // Declared inside the try block so that it is destroyed before the directory is closed, both
      // on the normal path and when an exception unwinds.
      engine::TDataCursor cursor(*directory);
      cursor.SetTableName(engine::Utf8ToAnsi(table));
      // Has to be set before Open to apply to it. As the table is closed again before WithTable
      // returns, a loop over rows already read may open any table, even the same one.
      cursor.SetExclusive(true);
      cursor.Open();
      action(cursor);
      cursor.Close();
    } catch (...) {
      // The directory is released and the original exception passed on, so a failing action does
      // not leave it open for the next call.
      session_.CloseDirectory(directory);
      throw;
    }
    session_.CloseDirectory(directory);
  }

  // Reads the table from disk on each call and returns copies in the cursor's order. Nothing is
  // cached, so changes made since the last call are seen; ByCode is the cached way for repeated
  // lookups.
  std::vector<TReadRow> Rows(const std::string& table) {
    std::vector<TReadRow> rows;
    WithTable(table, [&](engine::TDataCursor& cursor) {
      std::vector<std::uint8_t> record(cursor.RecordSize());
      cursor.SetToBegin();
      while (cursor.GetNextRecord(record.data()) == 0) rows.push_back(Read(cursor, record));
    });
    return rows;
  }

  // Deletes every row with fPrueba True from every table that has the flag.
  void RemoveSample() {
    // Goes through the table definitions rather than a list of its own, so a table added to the
    // schema is cleaned as soon as it has the flag. Tables without the field are left alone.
    for (const TTableDef* table : TablesOf(TDatabaseKind::Main)) {
      if (table->FindField("fPrueba") == nullptr) continue;
      WithTable(table->name, [&](engine::TDataCursor& cursor) {
        std::vector<std::uint8_t> record(cursor.RecordSize());
        bool deleted = true;
        // Each pass deletes at most one row, and the loop ends with a pass that deletes none. With
        // three flagged rows among five it makes four passes over the table, which is fine for the
        // small sample.
        while (deleted) {  // restart after each delete: no walk over a changing table
          deleted = false;
          cursor.SetToBegin();
          while (cursor.GetNextRecord(record.data()) == 0) {
            // A null flag reads as 0, so such a row is kept.
            if (Read(cursor, record).Num("fPrueba") != 0) {
              // The record just read is still the cursor's current one, and it is the one to go;
              // the break then leaves the walk at once.
              cursor.DeleteRecord(record.data());
              deleted = true;
              break;
            }
          }
        }
      });
    }
  }

 private:
  // Turns one raw record into a row. It needs the cursor the record came from, for its field list
  // and offsets, and a field that is null leaves no entry.
  static TReadRow Read(engine::TDataCursor& cursor, const std::vector<std::uint8_t>& record) {
    TReadRow row;
    for (const engine::TEngineFieldDesc& field : cursor.FieldDefs()) {
      const std::string name = engine::GetShortString(field.Name);
      if (field.DataType == engine::dtBlob) {
        bool vacio = true;
        // With no destination buffer only the null flag is asked for, so the memo's text is never
        // fetched.
        cursor.GetField(field.FieldNo, record.data(), vacio, nullptr);
        if (!vacio) row.memos.insert(name);
        continue;
      }
      // The extra zero byte ends a text that fills its field completely.
      std::vector<std::uint8_t> value(field.PhysicalSize + 1u, 0);
      bool is_null = true;
      cursor.GetField(field.FieldNo, record.data(), is_null, value.data());
      if (is_null) continue;
      if (field.DataType == engine::dtString) {
        row.text[name] = engine::AnsiToUtf8(reinterpret_cast<const char*>(value.data()));
      } else if (field.DataType == engine::dtFloat) {
        double real = 0;
        std::memcpy(&real, value.data(), sizeof real);
        row.number[name] = real;
      } else if (field.DataType == engine::dtBoolean) {
        std::uint16_t word = 0;
        std::memcpy(&word, value.data(), sizeof word);
        row.number[name] = word;
      } else if (field.DataType == engine::dtSmallInt) {
        // A two-byte field needs its own branch: its buffer is three bytes long, and the last
        // branch copies four.
        std::int16_t small = 0;
        std::memcpy(&small, value.data(), sizeof small);
        row.number[name] = small;
      } else {
        std::int32_t whole = 0;
        // Integers and dates both end here as 32-bit whole numbers, which a double holds without
        // loss.
        std::memcpy(&whole, value.data(), sizeof whole);
        row.number[name] = whole;
      }
    }
    return row;
  }

  // Borrowed from the fixture and shared by databases that exist side by side, so this class
  // neither opens nor closes it.
  engine::TDataSession& session_;
  std::string folder_;
};

// Starts the engine but builds no database, because some tests need the sample, one needs an empty
// table and one needs two folders. A test must set db_ before it calls ByCode.
class SampleDataTest : public ::testing::Test {
 protected:
  // The password has to be in the session before any SampleDatabase is built, since building it
  // and reading it both go through that session.
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    engine::InitializeEngine();
    session_ = &engine::GetEngineSession();
    session_->AddPassword(kDefaultTablePassword);
  }
  // Runs while db_ still exists. That does no harm, as SampleDatabase does nothing with the
  // session when it is destroyed.
  void TearDown() override {
    session_->RemoveAllPasswords();
    engine::TEngineSession::Default().Close();
    engine::FinalizeEngine();
  }

  // Finds a row by its CODIGO and returns null when there is none. The pointer goes into the cache
  // and stays valid for the whole test, because map entries do not move and a cached table is not
  // read again. For the same reason, rows written after the first lookup in a table are not seen.
  const TReadRow* ByCode(const std::string& table, double code) {
    auto [it, added] = cache_.try_emplace(table);
    // The table is read only when its name was not yet in the cache, so checking hundreds of codes
    // against one catalogue costs a single read.
    if (added) it->second = db_->Rows(table);
    for (const TReadRow& row : it->second) {
      if (row.Num("CODIGO") == code) return &row;
    }
    return nullptr;
  }

  testing::TempFolder dir_{"schema_sample"};
  engine::TDataSession* session_ = nullptr;
  std::unique_ptr<SampleDatabase> db_;
  // Starts empty for each test, so rows of one test's database cannot answer another's lookup.
  std::map<std::string, std::vector<TReadRow>> cache_;
};

// A code field of a sample table, the S_ (or plain) copy beside it, and the
// row and text it names. An empty copy: the code alone must resolve. A
// copy without a code of its own is checked through the row that has one
// (that row's copy is checked in turn).
struct TReference {
  const char* table;
  // A row where this field is null is skipped, as the link is optional; a code that is present
  // must resolve.
  const char* code;
  const char* copy;
  // The code is matched against this table's CODIGO field.
  const char* source;
  // Often differs from the name of the copy: S_NIF of a fine is compared with the plain NIF of the
  // driver.
  const char* source_text;
};

// Take {"Multas", "CONDUCTOR", "S_NIF", "Conductores", "NIF"}: a fine with CONDUCTOR 3 needs a row
// 3 in Conductores, and its S_NIF must equal that row's NIF. One code may appear in several rows,
// one for each text copied from its source. When the sample starts to fill another S_ field, add
// its row here, or the sweep at the end of the next test fails.
const TReference kReferences[] = {
    {"Modelos", "CODMARCA", "S_MARCA", "Marcas", "MARCA"},
    {"Matriculas", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"Matriculas", "TIPO_VEHI", "S_TIPOVEHI", "TipoVehi", "TIPO_VEHI"},
    {"Matriculas", "MARCA", "S_MARCA", "Marcas", "MARCA"},
    {"Matriculas", "MODELO", "S_MODELO", "Modelos", "MODELO"},
    {"Matriculas", "LOCALIZACION", "S_LOCALIZACION", "LocaVehi", "LOCALIZACION"},
    {"Matriculas", "CONDUCTOR", "S_CONDUCTOR", "Conductores", "CONDUCTOR"},
    {"Matriculas", "DEPO_PREF1", "S_DEPO_PREF1", "DepoCombus", "DEPOSITO"},
    {"Remolques", "COD_MATRI", "MATRICULA", "Matriculas", "MATRICULA"},
    {"Remolques", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"Conductores", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"Conductores", "CARGO", "S_CARGO", "Cargos", "CARGO"},
    {"CaducaPerCon", "COD_CONDUCTOR", "CONDUCTOR", "Conductores", "CONDUCTOR"},
    {"CaducaPerCon", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"CaducaPerCon", "CARGO", "S_CARGO", "Cargos", "CARGO"},
    {"CombusVehi", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"CombusVehi", "COD_COMBUS", "COMBUSTIBLE", "Combustibles", "COMBUSTIBLE"},
    {"CombusVehi", "DEPO_PREF", "S_DEPO_PREF", "DepoCombus", "DEPOSITO"},
    {"ConductorVehi", "MATRICULA", "", "Matriculas", ""},
    {"ConductorVehi", "COD_CONDUCTOR", "CONDUCTOR", "Conductores", "CONDUCTOR"},
    {"DepoCombus", "COMBUSTIBLE", "", "Combustibles", ""},
    {"StockRep", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"StockRep", "GRUPO", "S_GRUPO", "GruposRepu", "GRUPO"},
    {"StockRep", "TIPO_IMPUESTO", "", "Impuestos", ""},
    {"StockMinRep", "COD_ARTI", "ARTICULO", "StockRep", "ARTICULO"},
    {"StockMinRep", "COD_ARTI", "S_GRUPO", "StockRep", "S_GRUPO"},
    {"StockMinRep", "COD_ARTI", "S_PROVEEDOR", "StockRep", "S_PROVEEDOR"},
    {"IntervalosMantto", "TIPO_VEHI", "S_TIPOVEHI", "TipoVehi", "TIPO_VEHI"},
    {"IntervalosMantto", "TAREA", "S_TAREA", "TareasMantto", "TAREA"},
    {"IntervalosMantto", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"EntraRep", "COD_ARTICULO", "ARTICULO", "StockRep", "ARTICULO"},
    {"EntraRep", "FAMILIA", "S_FAMILIA", "GruposRepu", "GRUPO"},
    {"EntraRep", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"DevolucionesRep", "COD_ARTICULO", "ARTICULO", "StockRep", "ARTICULO"},
    {"DevolucionesRep", "GRUPO", "S_GRUPO", "GruposRepu", "GRUPO"},
    {"DevolucionesRep", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"HistoEntraRep", "COD_ARTICULO", "ARTICULO", "StockRep", "ARTICULO"},
    {"HistoEntraRep", "FAMILIA", "S_FAMILIA", "GruposRepu", "GRUPO"},
    {"HistoEntraRep", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"HistoDevoRep", "COD_ARTICULO", "ARTICULO", "StockRep", "ARTICULO"},
    {"HistoDevoRep", "GRUPO", "S_GRUPO", "GruposRepu", "GRUPO"},
    {"HistoDevoRep", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"RegularizarStockRep", "COD_ARTICULO", "ARTICULO", "StockRep", "ARTICULO"},
    {"RegularizarStockRep", "COD_ARTICULO", "REFERENCIA", "StockRep", "REFERENCIA"},
    {"RegularizarStockRep", "GRUPO", "S_GRUPO", "GruposRepu", "GRUPO"},
    {"RegularizarStockRep", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"Accidentes", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"Accidentes", "CONDUCTOR", "S_CONDUCTOR", "Conductores", "CONDUCTOR"},
    {"Accidentes", "TALLER", "S_TALLER", "Talleres", "TALLER"},
    {"HorasRepAccidentes", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HorasRepAccidentes", "OPERARIO", "S_OPERARIO", "Conductores", "CONDUCTOR"},
    {"HorasRepAccidentes", "COD_ACCIDENTE", "", "Accidentes", ""},
    {"RepuAccidentes", "COD_ARTICULO", "ARTICULO", "StockRep", "ARTICULO"},
    {"RepuAccidentes", "COD_ACCIDENTE", "", "Accidentes", ""},
    {"RepExternaAcci", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"RepExternaAcci", "TALLER", "S_TALLER", "Talleres", "TALLER"},
    {"RepExternaAcci", "COD_ACCIDENTE", "", "Accidentes", ""},
    {"HistoAccidentes", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoAccidentes", "CONDUCTOR", "S_CONDUCTOR", "Conductores", "CONDUCTOR"},
    {"HistoAccidentes", "TALLER", "S_TALLER", "Talleres", "TALLER"},
    {"HistoHorRepAcci", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoHorRepAcci", "OPERARIO", "S_OPERARIO", "Conductores", "CONDUCTOR"},
    {"HistoRepExtAcci", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoRepExtAcci", "TALLER", "S_TALLER", "Talleres", "TALLER"},
    {"Multas", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"Multas", "CONDUCTOR", "S_CONDUCTOR", "Conductores", "CONDUCTOR"},
    {"Multas", "CONDUCTOR", "S_NIF", "Conductores", "NIF"},
    {"DocVinc", "COD_MULTA", "", "Multas", ""},
    {"SalidaRep", "COD_ARTICULO", "ARTICULO", "StockRep", "ARTICULO"},
    {"SalidaRep", "GRUPO_REPU", "S_GRUPO_REPU", "GruposRepu", "GRUPO"},
    {"SalidaRep", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"SalidaRep", "MATRI_VEHI", "S_MATRI_VEHI", "Matriculas", "MATRICULA"},
    {"SalidaRep", "PERSONAL", "S_PERSONAL", "Conductores", "CONDUCTOR"},
    {"Mantenimiento", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"Mantenimiento", "TALLER", "S_TALLER", "Talleres", "TALLER"},
    {"Mantenimiento", "TIPO_VEHI", "S_TIPOVEHI", "TipoVehi", "TIPO_VEHI"},
    {"Mantenimiento", "MARCA", "S_MARCA", "Marcas", "MARCA"},
    {"Mantenimiento", "MODELO", "S_MODELO", "Modelos", "MODELO"},
    {"Mantenimiento", "MATRICULA", "S_EMPRESA", "Matriculas", "S_EMPRESA"},  // no code of its own
    {"HorasRepMantto", "COD_MANTTO", "", "Mantenimiento", ""},
    {"HorasRepMantto", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HorasRepMantto", "OPERARIO", "S_OPERARIO", "Conductores", "CONDUCTOR"},
    {"HorasRepMantto", "TIPO_IMPUESTO", "", "Impuestos", ""},
    {"RepuMantto", "COD_MANTTO", "", "Mantenimiento", ""},
    {"RepuMantto", "COD_ARTICULO", "REPUESTOS", "StockRep", "ARTICULO"},
    {"RepuMantto", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"RepuMantto", "GRUPO_REPU", "S_GRUPO_REPU", "GruposRepu", "GRUPO"},
    {"RepuMantto", "TIPO_DESCUENTO", "", "Descuentos", ""},
    {"TareasManttoRealizadas", "COD_MANTTO", "", "Mantenimiento", ""},
    {"TareasManttoRealizadas", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"TareasManttoRealizadas", "TAREA", "S_TAREA", "TareasMantto", "TAREA"},
    {"ProxMantto", "MATRICULA", "", "Matriculas", ""},
    {"ProxMantto", "COD_TAREA", "TAREA", "TareasMantto", "TAREA"},
    {"ProxMantto", "COD_MANTTO", "", "Mantenimiento", ""},
    {"QMantto", "COD_MATRI", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"QMantto", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"QMantto", "MARCA", "S_MARCA", "Marcas", "MARCA"},
    {"QMantto", "MODELO", "S_MODELO", "Modelos", "MODELO"},
    {"QMantto", "TIPO_VEHI", "S_TIPO_VEHI", "TipoVehi", "TIPO_VEHI"},
    {"Averias", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"Averias", "TALLER", "S_TALLER", "Talleres", "TALLER"},
    {"Averias", "CONDUCTOR", "S_CONDUCTOR", "Conductores", "CONDUCTOR"},
    {"Averias", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"Averias", "SERVICIO", "S_SERVICIO", "Servicios", "SERVICIO"},
    {"GrupoAveriaRealizada", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"GrupoAveriaRealizada", "GRUPO_AVERIA", "S_GRUPO_AVERIA", "GrupoAverias", "GRUPO"},
    {"GrupoAveriaRealizada", "COD_AVERIA", "", "Averias", ""},
    {"HistoAverias", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoAverias", "TALLER", "S_TALLER", "Talleres", "TALLER"},
    {"HistoAverias", "CONDUCTOR", "S_CONDUCTOR", "Conductores", "CONDUCTOR"},
    {"HistoAverias", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"HistoAverias", "SERVICIO", "S_SERVICIO", "Servicios", "SERVICIO"},
    {"HistoGrupAverReali", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoGrupAverReali", "GRUPO_AVERIA", "S_GRUPO_AVERIA", "GrupoAverias", "GRUPO"},
    {"HistoHorRepAver", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoHorRepAver", "OPERARIO", "S_OPERARIO", "Conductores", "CONDUCTOR"},
    {"HistoRepuAver", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"Ruedas", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"Ruedas", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"Ruedas", "TALLER", "S_TALLER", "Talleres", "TALLER"},
    {"Ruedas", "COD_LOCA_1", "S_LOCALIZACION_1", "LocaNeu", "LOCALIZACION"},
    {"Ruedas", "COD_LOCA_2", "S_LOCALIZACION_2", "LocaNeu", "LOCALIZACION"},
    {"HistoRuedas", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoRuedas", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"HistoRuedas", "TALLER", "S_TALLER", "Talleres", "TALLER"},
    {"HistoRuedas", "COD_LOCA_1", "S_LOCALIZACION_1", "LocaNeu", "LOCALIZACION"},
    {"HistoRuedas", "COD_RUEDA", "", "Ruedas", ""},
    {"HorasRepRuedas", "COD_NEU", "", "Ruedas", ""},
    {"HorasRepRuedas", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HorasRepRuedas", "OPERARIO", "S_OPERARIO", "Conductores", "CONDUCTOR"},
    {"HistoMantto", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoMantto", "TALLER", "S_TALLER", "Talleres", "TALLER"},
    {"HistoMantto", "TIPO_VEHI", "S_TIPOVEHI", "TipoVehi", "TIPO_VEHI"},
    {"HistoMantto", "MARCA", "S_MARCA", "Marcas", "MARCA"},
    {"HistoMantto", "MODELO", "S_MODELO", "Modelos", "MODELO"},
    {"HistoMantto", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"HistoHorRepMantto", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoHorRepMantto", "OPERARIO", "S_OPERARIO", "Conductores", "CONDUCTOR"},
    {"HistoRepuMantto", "COD_ARTICULO", "REPUESTOS", "StockRep", "ARTICULO"},
    {"HistoRepuMantto", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"HistoRepuMantto", "GRUPO_REPU", "S_GRUPO_REPU", "GruposRepu", "GRUPO"},
    {"HistoTareasManttoReali", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoTareasManttoReali", "TAREA", "S_TAREA", "TareasMantto", "TAREA"},
    {"HistoSaleRep", "COD_ARTICULO", "ARTICULO", "StockRep", "ARTICULO"},
    {"HistoSaleRep", "GRUPO_REPU", "S_GRUPO_REPU", "GruposRepu", "GRUPO"},
    {"HistoSaleRep", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"HistoSaleRep", "MATRI_VEHI", "S_MATRI_VEHI", "Matriculas", "MATRICULA"},
    {"HistoMatriculas", "COD_MATRI", "MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoMatriculas", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"HistoMatriculas", "TIPO_VEHI", "S_TIPOVEHI", "TipoVehi", "TIPO_VEHI"},
    {"HistoMatriculas", "MARCA", "S_MARCA", "Marcas", "MARCA"},
    {"HistoMatriculas", "MODELO", "S_MODELO", "Modelos", "MODELO"},
    {"HorasRepAver", "COD_AVERIA", "", "Averias", ""},
    {"HorasRepAver", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HorasRepAver", "OPERARIO", "S_OPERARIO", "Conductores", "CONDUCTOR"},
    {"RepuAverias", "COD_AVERIA", "", "Averias", ""},
    {"RepuAverias", "COD_ARTICULO", "REPUESTOS", "StockRep", "ARTICULO"},
    {"RepuAverias", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"RepuAverias", "GRUPO_REPU", "S_GRUPO_REPU", "GruposRepu", "GRUPO"},
    {"Combustible", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"Combustible", "COMBUSTIBLE1", "S_COMBUSTIBLE1", "Combustibles", "COMBUSTIBLE"},
    {"Combustible", "DEPOSITO1", "S_DEPOSITO1", "DepoCombus", "DEPOSITO"},
    {"Combustible", "FORMA_PAGO1", "S_FORMA_PAGO1", "FormaPagoCombus", "FORMA_PAGO"},
    {"Combustible", "REPOSTADO_POR1", "S_REPOS_POR1", "Conductores", "CONDUCTOR"},
    {"CombusRuta", "COD_RUTA", "", "HojasRuta", ""},
    {"CombusRuta", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"CombusRuta", "COMBUSTIBLE1", "S_COMBUSTIBLE1", "Combustibles", "COMBUSTIBLE"},
    {"CombusRuta", "DEPOSITO1", "S_DEPOSITO1", "DepoCombus", "DEPOSITO"},
    {"CombusRuta", "FORMA_PAGO1", "S_FORMA_PAGO1", "FormaPagoCombus", "FORMA_PAGO"},
    {"CombusRuta", "REPOSTADO_POR1", "S_REPOS_POR1", "Conductores", "CONDUCTOR"},
    {"SaleCombus", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"SaleCombus", "MARCA", "S_MARCA", "Marcas", "MARCA"},
    {"SaleCombus", "MODELO", "S_MODELO", "Modelos", "MODELO"},
    {"SaleCombus", "TIPO_VEHI", "S_TIPO_VEHI", "TipoVehi", "TIPO_VEHI"},
    {"SaleCombus", "COD_DEPOSITO", "DEPOSITO", "DepoCombus", "DEPOSITO"},
    {"SaleCombus", "COMBUSTIBLE", "S_COMBUSTIBLE", "Combustibles", "COMBUSTIBLE"},
    {"SaleCombus", "COD_COMBUS_RUTA", "", "CombusRuta", ""},
    {"SaleCombus", "COD_COMBUS_VEHI", "", "Combustible", ""},
    {"SaleCombus", "COD_COMBUS_EQUI", "", "CombusEqui", ""},
    {"SaleCombus", "COD_EQUIPO", "S_EQUIPO", "Equipos1", "S_TIPO_EQUI"},
    {"DatosControles", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"DatosControles", "TIPO_CONTROL", "S_TIPO_CONTROL", "Controles", "CONTROL"},
    {"DatosControles", "EMPRE_SERV", "S_EMPRE_SERV", "EmpreServ", "EMPRESA"},
    {"DatosControles", "EMPRE_MATRI", "S_EMPRE_MATRI", "Empresas", "EMPRESA"},
    {"DatosControles", "MARCA_VEHI", "S_MARCA_VEHI", "Marcas", "MARCA"},
    {"DatosControles", "MODELO_VEHI", "S_MODELO_VEHI", "Modelos", "MODELO"},
    {"DatosControles", "TIPO_VEHI", "S_TIPO_VEHI", "TipoVehi", "TIPO_VEHI"},
    {"CaducaControles", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"CaducaControles", "TIPO_CONTROL", "S_TIPO_CONTROL", "Controles", "CONTROL"},
    {"CaducaControles", "EMPRE_SERV", "S_EMPRE_SERV", "EmpreServ", "EMPRESA"},
    {"CaducaControles", "EMPRE_MATRI", "S_EMPRE_MATRI", "Empresas", "EMPRESA"},
    {"CaducaControles", "MARCA_VEHI", "S_MARCA_VEHI", "Marcas", "MARCA"},
    {"CaducaControles", "MODELO_VEHI", "S_MODELO_VEHI", "Modelos", "MODELO"},
    {"CaducaControles", "TIPO_VEHI", "S_TIPO_VEHI", "TipoVehi", "TIPO_VEHI"},
    {"Kilometros", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"KmRemolques", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"KmRemolques", "MATRI_VEHI", "S_MATRI_VEHI", "Matriculas", "MATRICULA"},
    {"KmRemolques", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"KmRemolques", "COD_KM", "", "Kilometros", ""},
    {"KmRemolques", "COD_REMOL", "", "Remolques", ""},
    {"HistoKilometros", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HorasTrab", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoHorasTrab", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoKmRemolques", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoKmRemolques", "MATRI_VEHI", "S_MATRI_VEHI", "Matriculas", "MATRICULA"},
    {"HistoKmRemolques", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"HistoKmRemolques", "COD_REMOL", "", "Remolques", ""},
    {"Equipos1", "TIPO_EQUI", "S_TIPO_EQUI", "TiposEqui", "EQUIPO"},
    {"Equipos1", "MARCA_EQUI", "S_MARCA_EQUI", "MarcasEqui", "MARCA"},
    {"Equipos1", "MODELO_EQUI", "S_MODELO_EQUI", "ModelosEqui", "MODELO"},
    {"IntervalosEqui", "MODELO", "S_MODELO", "ModelosEqui", "MODELO"},
    {"TrabajosEqui", "COD_EQUIPO", "S_EQUIPO", "Equipos1", "S_TIPO_EQUI"},
    {"TrabajosEqui", "COD_EQUIPO", "S_MARCA_EQUI", "Equipos1", "S_MARCA_EQUI"},
    {"TrabajosEqui", "COD_EQUIPO", "S_MODELO_EQUI", "Equipos1", "S_MODELO_EQUI"},
    {"Equipos1", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"Equipos1", "LOCALIZACION", "S_LOCALIZACION", "LocaEqui", "LOCALIZACION"},
    {"IntervalosEqui", "TAREA", "S_TAREA", "TareasManttoEqui", "TAREA"},
    {"DatosControlesEqui", "COD_EQUIPO", "S_EQUIPO", "Equipos1", "S_TIPO_EQUI"},
    {"DatosControlesEqui", "EMPRE_EQUI", "S_EMPRE_EQUI", "Empresas", "EMPRESA"},
    {"DatosControlesEqui", "COD_CONTROL", "S_CONTROL", "ControlesEqui", "CONTROL"},
    {"DatosControlesEqui", "EMPRESA_SERV", "S_EMPRE_SERV", "EmpreServ", "EMPRESA"},
    {"CaducaControlesEqui", "COD_EQUIPO", "S_EQUIPO", "Equipos1", "S_TIPO_EQUI"},
    {"CaducaControlesEqui", "COD_EQUIPO", "S_EMPRE_EQUI", "Equipos1", "S_EMPRESA"},
    {"CaducaControlesEqui", "COD_CONTROL", "S_CONTROL", "ControlesEqui", "CONTROL"},
    {"NotasControlesEqui", "COD_EQUIPO", "S_EQUIPO", "Equipos1", "S_TIPO_EQUI"},
    {"NotasControlesEqui", "COD_CONTROL", "S_CONTROL", "ControlesEqui", "CONTROL"},
    {"IntervalosEqui", "MARCA", "S_MARCA", "MarcasEqui", "MARCA"},
    {"IntervalosEqui", "TIPO_EQUI", "S_TIPO_EQUI", "TiposEqui", "EQUIPO"},
    {"ManttoEquipos", "TALLER", "S_TALLER", "Talleres", "TALLER"},
    {"TareasMttoEquiRealizadas", "TAREA", "S_TAREA", "TareasManttoEqui", "TAREA"},
    {"ProxManttoEqui", "TAREA", "S_TAREA", "TareasManttoEqui", "TAREA"},
    {"HorRepManttoEqui", "OPERARIO", "S_OPERARIO", "Conductores", "CONDUCTOR"},
    {"OtrasTarMttoEquiReali", "TAREA", "S_TAREA", "OtrasTareasManttoEqui", "TAREA"},
    {"OtrasTarMttoEquiReali", "COD_MANTTO", "", "ManttoEquipos", ""},
    {"RepuManttoEqui", "COD_MANTTO", "", "ManttoEquipos", ""},
    {"RepuManttoEqui", "COD_ARTICULO", "REPUESTOS", "StockRep", "ARTICULO"},
    {"RepuManttoEqui", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"RepuManttoEqui", "GRUPO_REPU", "S_GRUPO_REPU", "GruposRepu", "GRUPO"},
    {"RepExtManttoEqui", "COD_MANTTO", "", "ManttoEquipos", ""},
    {"RepExtManttoEqui", "TALLER", "S_TALLER", "Talleres", "TALLER"},
    {"RepExtManttoEqui", "COD_EQUIPO", "S_MATRICULA", "Equipos1", "MATRI_EQUI"},
    {"HorRepAverEqui", "OPERARIO", "S_OPERARIO", "Conductores", "CONDUCTOR"},
    {"AveriasEqui", "TALLER", "S_TALLER", "Talleres", "TALLER"},
    {"AveriasEqui", "MARCA_EQUI", "S_MARCA_EQUI", "MarcasEqui", "MARCA"},
    {"CombusUsaEqui", "COD_EQUI", "S_MATRI_EQUI", "Equipos1", "MATRI_EQUI"},
    {"CombusUsaEqui", "COD_EQUI", "S_EQUIPO", "Equipos1", "S_TIPO_EQUI"},
    {"CombusUsaEqui", "COD_EQUI", "S_COD_EQUI", "Equipos1", "COD_EQUIPO"},
    {"CombusEqui", "COD_EQUIPO", "S_MATRI_EQUI", "Equipos1", "MATRI_EQUI"},
    {"CombusEqui", "COD_EQUIPO", "S_EQUIPO", "Equipos1", "S_TIPO_EQUI"},
    {"CombusEqui", "COMBUSTIBLE1", "S_COMBUSTIBLE1", "Combustibles", "COMBUSTIBLE"},
    {"CombusEqui", "DEPOSITO1", "S_DEPOSITO1", "DepoCombus", "DEPOSITO"},
    {"AveriasEqui", "COD_EQUIPO", "S_MATRI_EQUI", "Equipos1", "MATRI_EQUI"},
    {"AveriasEqui", "COD_EQUIPO", "S_COD_EQUI", "Equipos1", "COD_EQUIPO"},
    {"AveriasEqui", "COD_EQUIPO", "S_EQUIPO", "Equipos1", "S_TIPO_EQUI"},
    {"HistoEquipos", "COD_EQUI", "MATRI_EQUI", "Equipos1", "MATRI_EQUI"},
    {"HistoEquipos", "TIPO_EQUI", "S_TIPO_EQUI", "TiposEqui", "EQUIPO"},
    {"HistoEquipos", "MARCA_EQUI", "S_MARCA_EQUI", "MarcasEqui", "MARCA"},
    {"HistoEquipos", "MODELO_EQUI", "S_MODELO_EQUI", "ModelosEqui", "MODELO"},
    {"HistoEquipos", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"HistoEquipos", "LOCALIZACION", "S_LOCALIZACION", "LocaEqui", "LOCALIZACION"},
    {"HistoManttoEqui", "COD_EQUIPO", "", "Equipos1", ""},
    {"HistoManttoEqui", "TALLER", "S_TALLER", "Talleres", "TALLER"},
    {"HistoHorRepMttoEqui", "OPERARIO", "S_OPERARIO", "Conductores", "CONDUCTOR"},
    {"HistoTarMttoEquiReali", "TAREA", "S_TAREA", "TareasManttoEqui", "TAREA"},
    {"HistoOtrasTarMttoEquiReali", "TAREA", "S_TAREA", "OtrasTareasManttoEqui", "TAREA"},
    {"HistoRepuMttoEqui", "COD_ARTICULO", "REPUESTOS", "StockRep", "ARTICULO"},
    {"HistoRepuMttoEqui", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"HistoRepuMttoEqui", "GRUPO_REPU", "S_GRUPO_REPU", "GruposRepu", "GRUPO"},
    {"HistoRepExtManttoEqui", "TALLER", "S_TALLER", "Talleres", "TALLER"},
    {"HistoRepExtManttoEqui", "COD_EQUIPO", "S_MATRICULA", "Equipos1", "MATRI_EQUI"},
    {"HistoAverEqui", "TALLER", "S_TALLER", "Talleres", "TALLER"},
    {"HistoAverEqui", "MARCA_EQUI", "S_MARCA_EQUI", "MarcasEqui", "MARCA"},
    {"HistoAverEqui", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"HistoAverEqui", "COD_EQUIPO", "S_MATRI_EQUI", "Equipos1", "MATRI_EQUI"},
    {"HistoAverEqui", "COD_EQUIPO", "S_COD_EQUI", "Equipos1", "COD_EQUIPO"},
    {"HistoAverEqui", "COD_EQUIPO", "S_EQUIPO", "Equipos1", "S_TIPO_EQUI"},
    {"HistoAverEqui", "COD_EQUIPO", "S_MODELO_EQUI", "Equipos1", "S_MODELO_EQUI"},
    {"HistoHorAverEqui", "OPERARIO", "S_OPERARIO", "Conductores", "CONDUCTOR"},
    {"HistoGrupAverReali", "COD_EQUIPO", "S_MATRICULA", "Equipos1", "MATRI_EQUI"},
    {"PedidoRep", "OPERARIO", "S_OPERARIO", "Conductores", "CONDUCTOR"},
    {"PedidoRep", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"Repuestos", "COD_ARTICULO", "ARTICULO", "StockRep", "ARTICULO"},
    {"Repuestos", "FAMILIA", "S_FAMILIA", "GruposRepu", "GRUPO"},
    {"Repuestos", "COD_PROVEEDOR", "PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"RecepRep", "COD_ARTICULO", "ARTICULO", "StockRep", "ARTICULO"},
    {"RecepRep", "FAMILIA", "S_FAMILIA", "GruposRepu", "GRUPO"},
    {"RecepRep", "RECIBIDO_POR", "S_RECIBIDO_POR", "Conductores", "CONDUCTOR"},
    {"HistoPedidosRep", "OPERARIO", "S_OPERARIO", "Conductores", "CONDUCTOR"},
    {"HistoPedidosRep", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"HistoRepuestos", "COD_ARTICULO", "ARTICULO", "StockRep", "ARTICULO"},
    {"HistoRepuestos", "FAMILIA", "S_FAMILIA", "GruposRepu", "GRUPO"},
    {"HistoRepuestos", "COD_PROVEEDOR", "PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"HistoRecepRep", "COD_ARTICULO", "ARTICULO", "StockRep", "ARTICULO"},
    {"HistoRecepRep", "FAMILIA", "S_FAMILIA", "GruposRepu", "GRUPO"},
    {"HistoRecepRep", "RECIBIDO_POR", "S_RECIBIDO_POR", "Conductores", "CONDUCTOR"},
    {"Facturas", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"Pedidos", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"Pedidos", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"DatosEpi", "PERSONAL", "S_PERSONAL", "Conductores", "CONDUCTOR"},
    {"DatosEpi", "COD_EQUIPO", "S_EQUIPO", "EquiposEpi", "EQUIPO"},
    {"DatosEpi", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"DatosEpi", "CARGO", "S_CARGO", "Cargos", "CARGO"},
    {"HojasRuta", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HojasRuta", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"HojasRuta", "TIPO_VEHI", "S_TIPO_VEHI", "TipoVehi", "TIPO_VEHI"},
    {"HojasRuta", "MARCA", "S_MARCA", "Marcas", "MARCA"},
    {"HojasRuta", "MODELO", "S_MODELO", "Modelos", "MODELO"},
    {"HojasRuta", "CONDUCTOR", "S_CONDUCTOR", "Conductores", "CONDUCTOR"},
    {"HojasRuta", "SERVICIO", "S_SERVICIO", "ServicioRuta", "SERVICIO"},
    {"HojasRuta", "REMOLQUE", "S_REMOLQUE", "Matriculas", "MATRICULA"},
    {"HistoRutas", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoRutas", "EMPRESA", "S_EMPRESA", "Empresas", "EMPRESA"},
    {"HistoRutas", "TIPO_VEHI", "S_TIPO_VEHI", "TipoVehi", "TIPO_VEHI"},
    {"HistoRutas", "MARCA", "S_MARCA", "Marcas", "MARCA"},
    {"HistoRutas", "MODELO", "S_MODELO", "Modelos", "MODELO"},
    {"HistoRutas", "CONDUCTOR", "S_CONDUCTOR", "Conductores", "CONDUCTOR"},
    {"HistoRutas", "SERVICIO", "S_SERVICIO", "ServicioRuta", "SERVICIO"},
    {"HistoItinerariosRuta", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoItinerariosRuta", "CLIENTE", "S_CLIENTE", "Clientes", "CLIENTE"},
    {"HistoGastosRuta", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoGastosRuta", "GASTO", "S_GASTO", "TipoGastoRuta", "GASTO"},
    {"HistoCombusUsaVehi", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"HistoCombusUsaVehi", "COD_COMBUS", "COMBUSTIBLE", "Combustibles", "COMBUSTIBLE"},
    {"ItinerariosRuta", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"ItinerariosRuta", "CLIENTE", "S_CLIENTE", "Clientes", "CLIENTE"},
    {"GastosRuta", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"GastosRuta", "GASTO", "S_GASTO", "TipoGastoRuta", "GASTO"},
    {"UltimaRuta", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"UltimaRuta", "CONDUCTOR", "S_CONDUCTOR", "Conductores", "CONDUCTOR"},
    {"UltimaRuta", "SERVICIO", "S_SERVICIO", "ServicioRuta", "SERVICIO"},
    {"UltimaRuta", "REMOLQUE", "S_REMOLQUE", "Matriculas", "MATRICULA"},
    {"Dotacion", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"Dotacion", "TIPO_VEHI", "S_TIPOVEHI", "TipoVehi", "TIPO_VEHI"},
    {"RepuMatri", "MATRICULA", "S_MATRICULA", "Matriculas", "MATRICULA"},
    {"RepuMatri", "COD_ARTICULO", "ARTICULO", "StockRep", "ARTICULO"},
    {"RepuMatri", "PROVEEDOR", "S_PROVEEDOR", "Proveedores", "PROVEEDOR"},
    {"Matriculas", "I_PROPIETARIO", "PROPIETARIO", "Propietarios", "PROPIETARIO"},
};

// Follows each link in the table above, then checks the S_ texts that come from a flag or a unit
// instead of a catalogue. Both kinds are noted as checked, and a last sweep over the sample rows
// reports any S_ field that neither kind covered.
TEST_F(SampleDataTest, CodesResolveAndEveryCopyMatchesItsRow) {
  db_ = std::make_unique<SampleDatabase>(*session_, dir_.Path(), true);
  // Table name to the copy fields some check has covered. An entry with no copy adds an empty
  // name, which matches no field.
  std::map<std::string, std::set<std::string>> checked_copies;
  for (const TReference& ref : kReferences) {
    SCOPED_TRACE(std::string(ref.table) + "." + ref.code);
    checked_copies[ref.table].insert(ref.copy);
    const std::vector<TReadRow> rows = db_->Rows(ref.table);
    std::size_t linked = 0;
    for (const TReadRow& row : rows) {
      // A null code names nothing, so the row is passed over without counting as linked.
      if (!row.Has(ref.code)) continue;
      ++linked;
      const TReadRow* source = ByCode(ref.source, row.Num(ref.code));
      // The source row is read in the next lines, so a code that leads nowhere ends the test,
      // naming the table and the code it looked for.
      ASSERT_NE(source, nullptr) << "no " << ref.source << " row " << row.Num(ref.code);
      if (*ref.copy != '\0') {
        // Both texts must be filled; at() on an absent one would throw instead of failing with the
        // link's name.
        ASSERT_TRUE(row.text.count(ref.copy) && source->text.count(ref.source_text));
        EXPECT_EQ(row.text.at(ref.copy), source->text.at(ref.source_text));
      }
    }
    // A link that no sample row uses would pass untested, so at least one non-null code is
    // required for each entry.
    EXPECT_GT(linked, 0u) << "the sample must use this link";
  }
  // The trailer text is REMOLQUE's "SI" / "NO", not a catalogue copy; the
  // sample vehicles are in service, so none has an open breakdown (the
  // breakdown editor would have put it in state "2").
  for (const TReadRow& row : db_->Rows("Matriculas")) {
    ASSERT_TRUE(row.text.count("S_REMOLQUE") && row.text.count("ESTADO_VEHI"));
    // The text has to follow the flag in both directions, and a null flag counts as "NO".
    EXPECT_EQ(row.text.at("S_REMOLQUE"), row.Num("REMOLQUE") != 0 ? "SI" : "NO");
    EXPECT_EQ(row.text.at("ESTADO_VEHI"), "0");
  }
  // State 1 is a closed breakdown, in line with the vehicles all being in state "0" above.
  for (const TReadRow& row : db_->Rows("Averias")) EXPECT_EQ(row.Num("ESTADO_AVER"), 1) << row.Num("CODIGO");
  checked_copies["Matriculas"].insert("S_REMOLQUE");
  // An allotment line of no warehouse article names its tool in free text.
  for (const TReadRow& row : db_->Rows("Dotacion")) {
    // Only lines without a HERRAMIENTA code are looked at here: with no code there is no row to
    // compare with, so the text itself must say which tool it is.
    if (row.Has("HERRAMIENTA")) continue;
    ASSERT_TRUE(row.text.count("S_HERRAMIENTA"));
    EXPECT_FALSE(row.text.at("S_HERRAMIENTA").empty());
  }
  checked_copies["Dotacion"].insert("S_HERRAMIENTA");
  // An invoice's imputed text is IMPUTADA's "SI" / "NO".
  for (const TReadRow& row : db_->Rows("Facturas")) {
    ASSERT_TRUE(row.text.count("S_IMPUTADA"));
    // Same rule as for the trailer text: anything but zero in the flag must read "SI".
    EXPECT_EQ(row.text.at("S_IMPUTADA"), row.Num("IMPUTADA") != 0 ? "SI" : "NO");
  }
  checked_copies["Facturas"].insert("S_IMPUTADA");
  // A machine's own-fuel text is its flag's "SI" / "NO".
  for (const auto& [table, flag, text] : {std::tuple{"CombusUsaEqui", "COMBUS_PROPIO", "S_COMBUS_PROPIO"},
                                          std::tuple{"CombusEqui", "COMBUS_PROPIO1", "S_COMBUS_PROPIO1"},
                                          std::tuple{"Combustible", "COMBUS_PROPIO1", "S_COMBUS_PROPIO1"},
                                          std::tuple{"CombusRuta", "COMBUS_PROPIO1", "S_COMBUS_PROPIO1"}}) {
    // The four tables differ only in the names of the flag and its text, so one loop serves them,
    // and each text is marked as checked under its own table.
    for (const TReadRow& row : db_->Rows(table)) {
      ASSERT_TRUE(row.text.count(text));
      EXPECT_EQ(row.text.at(text), row.Num(flag) != 0 ? "SI" : "NO");
    }
    checked_copies[table].insert(text);
  }
  // The life text of a protective-equipment item or line is its VIDA and unit.
  for (const char* table : {"EquiposEpi", "DatosEpi"}) {
    for (const TReadRow& row : db_->Rows(table)) {
      ASSERT_TRUE(row.text.count("S_VIDA") && row.text.count("TIEMPO"));
      const std::string unit = row.text.at("TIEMPO");
      // A gives years, M gives months and anything else gives days.
      const std::string word = unit == "A" ? " AÑOS" : unit == "M" ? " MESES" : " DIAS";
      // VIDA is read as a double, so it is cut to a whole number before it becomes text: VIDA 2
      // with TIEMPO "A" must read "2 AÑOS", and VIDA 6 with "M" must read "6 MESES".
      EXPECT_EQ(row.text.at("S_VIDA"), std::to_string(static_cast<int>(row.Num("VIDA"))) + word);
    }
    checked_copies[table].insert("S_VIDA");
  }
  // No S_ copy is left unchecked: every S_ field the sample fills is in the
  // table above.
  for (const TTableDef* table : TablesOf(TDatabaseKind::Main)) {
    // A table without the flag cannot hold sample rows, so its S_ fields are outside this sweep.
    if (table->FindField("fPrueba") == nullptr) continue;
    for (const TReadRow& row : db_->Rows(table->name)) {
      // First-run rows are left out: the rule is about what the sample fills.
      if (row.Num("fPrueba") == 0) continue;
      for (const auto& [field, text] : row.text) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test; a name with S_ further in does not count.
        if (field.rfind("S_", 0) == 0) {
          // A table with no entry yet gets an empty set here, so its first S_ field is reported as
          // unchecked and does not slip through.
          EXPECT_TRUE(checked_copies[table->name].count(field))
              << table->name << "." << field << " unchecked";
        }
      }
    }
  }
}

// Each module writes its sample rows in a part of its own; a part runs
// after the parts whose rows it names (catalogues and people before the
// vehicles, the vehicles and articles before the records that use them).
TEST(SampleDataPartsTest, EachModulesPartRunsAfterThePartsItNames) {
  // Names of the parts in the order they run. A module that writes in two goes appears twice,
  // which is why first and last positions are looked up separately. Nothing is written here, only
  // the list is examined.
  std::vector<std::string> orden;
  for (const muestra::TParteMuestra& parte : muestra::PartesMuestra()) {
    // An entry without its writing function is reported with the module's name instead of crashing
    // when the list is run.
    ASSERT_NE(parte.escribir, nullptr) << parte.modulo;
    orden.emplace_back(parte.modulo);
  }
  // Position of the module's first part, or the list's length when it has none.
  const auto primera = [&orden](const std::string& modulo) {
    return std::find(orden.begin(), orden.end(), modulo) - orden.begin();
  };
  // Position of the module's last part, or -1 when it has none. In the list a, fuel, b, fuel the
  // backward search finds fuel at distance 0, so the result is 4 - 0 - 1 = 3, while primera gives
  // 1.
  const auto ultima = [&orden](const std::string& modulo) {
    return orden.rend() - std::find(orden.rbegin(), orden.rend(), modulo) - 1;
  };
  // As sets, the names must match exactly, though a module may still occur more than once. This
  // also backs the order checks below, where a module that is absent would get -1 and appear to
  // come first.
  EXPECT_EQ(std::set<std::string>(orden.begin(), orden.end()),
            (std::set<std::string>{"catalogues", "personnel", "ppe", "fuel", "vehicles", "warehouse", "maintenance",
                                   "breakdowns", "incidents", "controls", "purchasing", "equipment", "tyres",
                                   "routes"}));
  EXPECT_EQ(orden.front(), "catalogues");
  // Left must be finished before right begins. Add a pair when a part starts to name rows of
  // another one.
  const std::pair<const char*, const char*> antes[] = {
      {"personnel", "vehicles"},   {"vehicles", "maintenance"}, {"vehicles", "breakdowns"},
      {"vehicles", "controls"},    {"vehicles", "purchasing"},  {"personnel", "maintenance"},
      {"personnel", "purchasing"}, {"catalogues", "equipment"}, {"personnel", "ppe"},
      {"vehicles", "tyres"},       {"personnel", "tyres"},      {"vehicles", "incidents"},
      {"vehicles", "routes"},      {"personnel", "routes"},
  };
  for (const auto& [primero, despues] : antes) {
    // Comparing the last part of one with the first of the other means no part of the left module
    // may run late, not just that it starts earlier.
    EXPECT_LT(ultima(primero), primera(despues)) << primero << " before " << despues;
  }
  // Fuel writes twice: the tanks the vehicles name, then the refuellings
  // that name the vehicles.
  EXPECT_LT(primera("fuel"), primera("vehicles"));
  // Together with the check before it, this requires at least two fuel parts, one before the
  // vehicles and one after their first part.
  EXPECT_GT(ultima("fuel"), primera("vehicles"));
  // A route's fuel line became a refuelling record before the refuellings
  // that follow it.
  EXPECT_LT(primera("routes"), ultima("fuel"));
  // The articles come before the records whose parts lines name them.
  EXPECT_LT(primera("warehouse"), primera("maintenance"));
  // Only first positions are compared here, so the warehouse may also write again later.
  EXPECT_LT(primera("warehouse"), primera("incidents"));
  EXPECT_LT(primera("warehouse"), primera("purchasing"));
  EXPECT_LT(primera("warehouse"), primera("equipment"));
}

// Fixes how many rows the sample gives and the situations the screens need to show something: a
// closed breakdown, a closed order, a trailer, and people and vehicles in service. Changing the
// sample's rows means changing the counts here.
TEST_F(SampleDataTest, HoldsTheFleetItDescribes) {
  db_ = std::make_unique<SampleDatabase>(*session_, dir_.Path(), true);
  // These are whole-table counts, first-run rows included. Some depend on each other: the seven
  // refuellings are the vehicles' six and the one made from the route's fuel line, and the nine
  // issues are those six, the route's one and the forklift's two.
  const std::pair<const char*, std::size_t> expected[] = {
      {"Empresas", 2},          {"Talleres", 2},      {"Proveedores", 2}, {"Conductores", 5},
      {"Matriculas", 7},        {"Remolques", 1},     {"DepoCombus", 2},  {"TareasMantto", 4},
      {"IntervalosMantto", 24}, {"Mantenimiento", 3}, {"Averias", 3},     {"Combustible", 7},
      {"StockRep", 5},          {"Equipos1", 2},      {"LocaVehi", 1},    {"EntraRep", 5},
      {"SalidaRep", 2},         {"PedidoRep", 2},     {"Repuestos", 3},   {"RecepRep", 2},
      {"LocaNeu", 24},          {"Facturas", 1},      {"Pedidos", 1},     {"Materiales", 2},
      {"DevolucionesRep", 2},   {"OtrasDevoRep", 1},  {"HistoMantto", 1}, {"HistoSaleRep", 1},
      {"HistoMatriculas", 3},   {"HistoAverias", 1},  {"HistoGrupAverReali", 2},
      {"HistoEquipos", 1},      {"HistoManttoEqui", 1}, {"HistoHorRepMttoEqui", 1}, {"HistoTarMttoEquiReali", 1},
      {"HistoAverEqui", 1},     {"HistoHorAverEqui", 1}, {"HistoRutas", 1}, {"HistoItinerariosRuta", 1},
      {"HistoGastosRuta", 1},   {"HistoCombusUsaVehi", 1}, {"HistoEntraRep", 1}, {"HistoDevoRep", 1},
      {"HistoOtrasDevoRep", 1}, {"RegularizarStockRep", 1}, {"HistoKilometros", 1}, {"HistoKmRemolques", 1},
      {"HistoPedidosRep", 1},   {"HistoRepuestos", 1}, {"HistoRecepRep", 1},
      // 1234-BCD's route fuel line, its refuelling record and its issue;
      // the issues of the vehicles' six refuellings and the forklift's two.
      {"CombusRuta", 1}, {"SaleCombus", 9},
      // E-0001's maintenance: its other task, parts and outside work.
      {"OtrasTareasManttoEqui", 1}, {"OtrasTarMttoEquiReali", 1}, {"RepuManttoEqui", 1}, {"RepExtManttoEqui", 1},
      // and its older one's in the history.
      {"HistoOtrasTarMttoEquiReali", 1}, {"HistoRepuMttoEqui", 1}, {"HistoRepExtManttoEqui", 1},
      // The sweeper, counting hours: its readings, one in the history.
      {"HorasTrab", 2}, {"HistoHorasTrab", 1},
  };
  // A difference is reported with the table's name and does not stop the loop, so one run shows
  // all the counts that moved.
  for (const auto& [table, count] : expected) EXPECT_EQ(db_->Rows(table).size(), count) << table;
  // The breakdowns page first shows 1234-BCD: it has a closed breakdown,
  // with the workshop's note; a maintenance record has its note too.
  const auto averias = db_->Rows("Averias");
  // The first row in table order is what matters, because that is the one the page opens on.
  const TReadRow* primera = ByCode("Matriculas", averias.front().Num("MATRICULA"));
  ASSERT_NE(primera, nullptr);
  EXPECT_EQ(primera->text.at("MATRICULA"), "1234-BCD");
  EXPECT_EQ(averias.front().Num("ESTADO_AVER"), 1);
  // Only the presence of the note can be tested, as its text is not read.
  EXPECT_TRUE(averias.front().memos.count("OBSERVACIONES"));
  const auto manttos = db_->Rows("Mantenimiento");
  // Any maintenance record will do here, unlike the breakdown, where it has to be the first one.
  EXPECT_TRUE(std::any_of(manttos.begin(), manttos.end(),
                          [](const TReadRow& r) { return r.memos.count("OBSERVACIONES") > 0; }));
  // The maintenance record in history keeps a code no live record has, as
  // after a real move, and its vehicle has its history row.
  const TReadRow moved = db_->Rows("HistoMantto").at(0);
  // The moved record must be gone from the live table: the same code in both places would make its
  // lines belong to two records.
  EXPECT_EQ(ByCode("Mantenimiento", moved.Num("COD_MANTTO")), nullptr);
  // Every live code is lower, so the moved code was the last one given out and no live record can
  // be mistaken for it.
  for (const TReadRow& live : db_->Rows("Mantenimiento")) EXPECT_LT(live.Num("CODIGO"), moved.Num("COD_MANTTO"));
  const auto histo_vehicles = db_->Rows("HistoMatriculas");
  // The vehicle has to be in its own history table too, since a record in history is read beside
  // the history copy of its vehicle.
  EXPECT_TRUE(std::any_of(histo_vehicles.begin(), histo_vehicles.end(),
                          [&](const TReadRow& r) { return r.Num("COD_MATRI") == moved.Num("MATRICULA"); }));

  // Every wheel position box has its name, numbered 1 to 24.
  std::set<double> numeros;
  for (const TReadRow& row : db_->Rows("LocaNeu")) {
    EXPECT_FALSE(row.text.at("LOCALIZACION").empty());
    numeros.insert(row.Num("NUM_ORDEN"));
  }
  // Twenty-four different numbers with lowest 1 and highest 24 leave no gap when they are whole
  // numbers, and the table has just 24 rows, so no number is used twice either.
  EXPECT_EQ(numeros.size(), 24u);
  EXPECT_EQ(*numeros.begin(), 1);
  EXPECT_EQ(*numeros.rbegin(), 24);
  // The orders screen first shows the closed orders: one is there, each of
  // its lines received whole.
  std::set<double> cerrados;
  for (const TReadRow& order : db_->Rows("PedidoRep")) {
    // The set holds the codes of the closed orders, state "C", for matching their lines below.
    if (order.text.at("ESTADO") == "C") cerrados.insert(order.Num("CODIGO"));
  }
  // With no closed order the line check would have nothing to look at, so one is required first.
  ASSERT_EQ(cerrados.size(), 1u);
  for (const TReadRow& line : db_->Rows("Repuestos")) {
    if (cerrados.count(line.Num("PEDIDO"))) {
      // A closed order has nothing pending: a line for 4 units must show 4 received.
      EXPECT_EQ(line.Num("CANTIDAD_REC"), line.Num("CANTIDAD"));
    }
  }

  std::set<std::string> controls;
  for (const TReadRow& row : db_->Rows("DatosControles")) controls.insert(row.text.at("S_TIPO_CONTROL"));
  // A set, so several vehicles with the same kind of control count once.
  EXPECT_EQ(controls, (std::set<std::string>{"ITV", "SEGURO"}));
  // The trailer is the vehicle flagged as one and the one in Remolques;
  // every other vehicle has a fuel and a driver.
  std::size_t trailers = 0;
  for (const TReadRow& vehicle : db_->Rows("Matriculas")) {
    // The trailer leaves the loop after its own check, because it needs neither fuel, driver nor
    // intervals of its own.
    if (vehicle.Num("REMOLQUE") != 0) {
      ++trailers;
      // There is one row in Remolques, as counted above, so the first is the only candidate.
      EXPECT_EQ(db_->Rows("Remolques").at(0).Num("COD_MATRI"), vehicle.Num("CODIGO"));
      continue;
    }
    for (const char* lines : {"CombusVehi", "ConductorVehi"}) {
      const auto rows = db_->Rows(lines);
      // One line is enough: a vehicle may have several fuels or drivers.
      EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                              [&](const TReadRow& r) { return r.Num("MATRICULA") == vehicle.Num("CODIGO"); }))
          << lines << " " << vehicle.text.at("MATRICULA");
    }
    // Its own maintenance intervals: a copy of each of its type's.
    const auto intervals = db_->Rows("IntervalosMantto");
    // An interval without a MATRICULA is the type's general one. Has is used because Num would not
    // tell a null code from a zero.
    const auto of_type = std::count_if(intervals.begin(), intervals.end(), [&](const TReadRow& r) {
      return !r.Has("MATRICULA") && r.Num("TIPO_VEHI") == vehicle.Num("TIPO_VEHI");
    });
    // The rows for this one vehicle, with the type checked again so that a copy made from another
    // type is not counted.
    const auto own = std::count_if(intervals.begin(), intervals.end(), [&](const TReadRow& r) {
      return r.Num("MATRICULA") == vehicle.Num("CODIGO") && r.Num("TIPO_VEHI") == vehicle.Num("TIPO_VEHI");
    });
    // Requires intervals for the type; otherwise zero and zero would agree in the next check and
    // prove nothing.
    EXPECT_GT(of_type, 0) << vehicle.text.at("MATRICULA");
    // Only the number of copies is compared, not their tasks or distances.
    EXPECT_EQ(own, of_type) << vehicle.text.at("MATRICULA");
  }
  // Counted over the vehicles, so a second vehicle flagged as a trailer fails even though
  // Remolques has one row.
  EXPECT_EQ(trailers, 1u);
  // People are in work (the personnel list shows states 0 to 2 only), and
  // the stock carries its value.
  for (const TReadRow& person : db_->Rows("Conductores")) {
    ASSERT_TRUE(person.text.count("ESTADO_PERSONA")) << person.text.at("CONDUCTOR");
    // "0" is the state of someone in work; the field is text, so it is compared as text.
    EXPECT_EQ(person.text.at("ESTADO_PERSONA"), "0");
  }
  for (const TReadRow& article : db_->Rows("StockRep")) {
    EXPECT_GT(article.Num("IMPORTE"), 0) << article.text.at("ARTICULO");
    // DESCUENTO is an amount of money here, not a rate as in Descuentos. With IMPORTE 100 and
    // DESCUENTO 10 the base is 90, and with IMPUESTOS 18.9 the total is 108.9.
    EXPECT_NEAR(article.Num("BASE_IMPONIBLE"), article.Num("IMPORTE") - article.Num("DESCUENTO"), 1e-9);
    EXPECT_NEAR(article.Num("TOTAL"), article.Num("BASE_IMPONIBLE") + article.Num("IMPUESTOS"), 1e-9);
  }
}

// Record totals are the sums of their lines, and each line's money follows
// the line rules with the rates of the rows its codes name.
// A machine that has refuellings uses fuel, one in service has no open
// breakdown, and the register's default filter (in service) shows the
// machine with the breakdowns and refuellings.
TEST_F(SampleDataTest, MachinesAgreeWithTheirRecords) {
  // Compares the machines with their refuellings and breakdowns first, and then the totals of
  // their maintenance records, live and in history, with the lines under them.
  db_ = std::make_unique<SampleDatabase>(*session_, dir_.Path(), true);
  const std::vector<TReadRow> averias = db_->Rows("AveriasEqui");
  const std::vector<TReadRow> repostajes = db_->Rows("CombusEqui");
  // Counts the rows that name this machine. It works for both lists because they use the same
  // field, COD_EQUIPO.
  auto de = [](const std::vector<TReadRow>& rows, double machine) {
    return std::count_if(rows.begin(), rows.end(), [&](const TReadRow& r) { return r.Num("COD_EQUIPO") == machine; });
  };
  bool visible_con_registros = false;
  for (const TReadRow& e : db_->Rows("Equipos1")) {
    const double codigo = e.Num("CODIGO");
    // A machine may have no plate; the trace then shows an empty name instead of throwing.
    const std::string matricula = e.text.count("MATRI_EQUI") ? e.text.at("MATRI_EQUI") : std::string();
    SCOPED_TRACE(matricula);
    // Tests both directions at once: a machine marked as using fuel needs a refuelling, and one
    // with a refuelling must be marked.
    EXPECT_EQ(e.Num("USA_COMBUS") != 0, de(repostajes, codigo) > 0);
    // A null state counts as out of service, because only the text "0" is accepted.
    const bool en_servicio = e.text.count("ESTADO_EQUI") && e.text.at("ESTADO_EQUI") == "0";
    if (en_servicio) {
      for (const TReadRow& a : averias) {
        if (a.Num("COD_EQUIPO") == codigo) {
          // A null end date reads as 0, which is how an open breakdown shows itself here.
          EXPECT_NE(a.Num("FECHAFIN"), 0) << "open breakdown " << a.Num("CODIGO");
        }
      }
      // One machine has to satisfy all three conditions. A machine with breakdowns and another
      // with refuellings would not do.
      visible_con_registros = visible_con_registros || (de(averias, codigo) > 0 && de(repostajes, codigo) > 0);
    }
  }
  // Evaluated after the loop, since it is enough that one machine qualifies.
  EXPECT_TRUE(visible_con_registros);

  // A maintenance's totals are its lines' as its editor sums them: labour
  // and the outside work's labour; parts and the outside work's materials.
  // The history copy keeps them under its former code, with every kind of
  // line its window lists.
  struct TManttoEqui {
    // The table and field names that differ between a live maintenance record and its history
    // copy, so one loop can check both by the same rules.
    const char* record;
    // The record's own code is CODIGO while it is live and COD_MANTTO once moved. The lines name
    // it as COD_MANTTO in both cases.
    const char* code;
    const char* labour;
    const char* outside;
    const char* parts;
    const char* tasks;
    const char* other_tasks;
  };
  for (const TManttoEqui& kind :
       {TManttoEqui{"ManttoEquipos", "CODIGO", "HorRepManttoEqui", "RepExtManttoEqui", "RepuManttoEqui",
                    "TareasMttoEquiRealizadas", "OtrasTarMttoEquiReali"},
        TManttoEqui{"HistoManttoEqui", "COD_MANTTO", "HistoHorRepMttoEqui", "HistoRepExtManttoEqui",
                    "HistoRepuMttoEqui", "HistoTarMttoEquiReali", "HistoOtrasTarMttoEquiReali"}}) {
    for (const TReadRow& mantto : db_->Rows(kind.record)) {
      SCOPED_TRACE(std::string(kind.record) + " " + std::to_string(mantto.Num(kind.code)));
      // Collects one table's lines for this record and checks them on the way: there must be at
      // least one, and each must name the record's machine. It hides the counting lambda of the
      // same name above.
      const auto de = [&](const char* tabla) {
        // Copies: the rows read are gone once the loop ends.
        std::vector<TReadRow> lineas;
        for (const TReadRow& linea : db_->Rows(tabla)) {
          // Lines of other records are skipped, so only this record's own are summed.
          if (linea.Num("COD_MANTTO") != mantto.Num(kind.code)) continue;
          EXPECT_EQ(linea.Num("COD_EQUIPO"), mantto.Num("COD_EQUIPO")) << tabla;
          lineas.push_back(linea);
        }
        // This is what makes the record show every kind of line; an empty table would otherwise
        // just add nothing to a sum.
        EXPECT_FALSE(lineas.empty()) << tabla;
        return lineas;
      };
      // Adds one field over the record's lines. As it reads through de, each sum also repeats the
      // checks made there.
      const auto suma = [&](const char* tabla, const char* campo) {
        double total = 0;
        for (const TReadRow& linea : de(tabla)) total += linea.Num(campo);
        return total;
      };
      // Outside work is split in two: its labour joins the labour lines and its materials join the
      // parts. With labour 50 and parts 20, and outside work of 30 and 10, TOTAL_MOB is 80,
      // TOTAL_MAT is 30 and TOTAL is 110.
      const double mob = suma(kind.labour, "TOTAL") + suma(kind.outside, "TOTAL_MOB");
      const double mat = suma(kind.parts, "TOTAL") + suma(kind.outside, "TOTAL_MAT");
      // Sums of zero would agree with empty totals, so real labour is required.
      EXPECT_GT(mob, 0);
      EXPECT_NEAR(mantto.Num("TOTAL_MOB"), mob, 1e-9);
      EXPECT_NEAR(mantto.Num("TOTAL_MAT"), mat, 1e-9);
      EXPECT_NEAR(mantto.Num("TOTAL"), mob + mat, 1e-9);
      // Tasks carry no money into the totals; the calls are made only for the checks inside de,
      // and their results are dropped.
      de(kind.tasks);
      de(kind.other_tasks);
    }
  }
}

// Recomputes the money of each labour and parts line from quantity, price and the rates its codes
// name, then adds the lines up and compares with the record. Vehicle maintenance and breakdowns
// are covered, both live and in history.
TEST_F(SampleDataTest, RecordTotalsAreTheSumsOfTheirLines) {
  db_ = std::make_unique<SampleDatabase>(*session_, dir_.Path(), true);
  // A code without a row gives a rate of 0, so a line with no discount or tax is computed as if
  // the rate were zero.
  auto rate = [&](const char* table, const char* field, double code) {
    const TReadRow* row = ByCode(table, code);
    return row == nullptr ? 0.0 : row->Num(field);
  };
  // Names of the tables and fields for one kind of record. The rules are the same for the four
  // kinds; only the names differ.
  struct TRecordKind {
    const char* record;
    const char* code;  // the record's code its lines name
    // The field of the line that holds the record's code, matched against the field in code.
    const char* key;
    const char* labour;
    const char* parts;
    const char* grand_total;
  };
  for (const TRecordKind& kind :
       {TRecordKind{"Mantenimiento", "CODIGO", "COD_MANTTO", "HorasRepMantto", "RepuMantto", "TOTAL_MANTTO"},
        TRecordKind{"HistoMantto", "COD_MANTTO", "COD_MANTTO", "HistoHorRepMantto", "HistoRepuMantto",
                    "TOTAL_MANTTO"},
        TRecordKind{"Averias", "CODIGO", "COD_AVERIA", "HorasRepAver", "RepuAverias", "TOTAL_REP"},
        TRecordKind{"HistoAverias", "COD_AVERIA", "COD_AVERIA", "HistoHorRepAver", "HistoRepuAver", "TOTAL_REP"}}) {
    SCOPED_TRACE(kind.record);
    for (const TReadRow& record : db_->Rows(kind.record)) {
      // Position 0 is labour and position 1 is parts, in the sums, the counts and the table names
      // alike.
      double sums[2] = {0, 0};
      std::size_t counts[2] = {0, 0};
      const char* tables[2] = {kind.labour, kind.parts};
      for (int i = 0; i < 2; ++i) {
        for (const TReadRow& line : db_->Rows(tables[i])) {
          if (line.Num(kind.key) != record.Num(kind.code)) continue;
          // Labour counts hours at an hourly price and parts count units at a unit price; from
          // here on both follow the same arithmetic.
          const double quantity = i == 0 ? line.Num("HORAS_TRABAJO") : line.Num("CANTIDAD");
          const double price = i == 0 ? line.Num("PRECIO_HORA") : line.Num("PRECIO");
          const double amount = quantity * price;
          // The discount comes off first and the tax is then charged on what is left. Two hours at
          // 30 are 60; a 10 % discount leaves 54, and 21 % tax brings the total to 65.34. Taking
          // the tax before the discount would give the same total but a different base.
          const double base =
              amount - amount * rate("Descuentos", "DESCUENTO", line.Num("TIPO_DESCUENTO")) / 100;
          const double total = base + base * rate("Impuestos", "IMPUESTOS", line.Num("TIPO_IMPUESTO")) / 100;
          EXPECT_GT(amount, 0);
          // The stored values went through the same kind of floating-point sums, so they are
          // compared with a small tolerance.
          EXPECT_NEAR(line.Num("IMPORTE"), amount, 1e-9);
          EXPECT_NEAR(line.Num("BASE_IMPONIBLE"), base, 1e-9);
          EXPECT_NEAR(line.Num("TOTAL"), total, 1e-9);
          // Adds the stored total, not the one computed here, because the record must agree with
          // what its lines show.
          sums[i] += line.Num("TOTAL");
          ++counts[i];
        }
      }
      // Both kinds of line are required, so neither half of the record's totals is compared with
      // an empty sum.
      EXPECT_GT(counts[0], 0u);
      EXPECT_GT(counts[1], 0u);
      EXPECT_NEAR(record.Num("TOTAL_MOB"), sums[0], 1e-9);
      EXPECT_NEAR(record.Num("TOTAL_MAT"), sums[1], 1e-9);
      // External repair is kept on the record itself and only enters the grand total; when it is
      // null it adds 0.
      EXPECT_NEAR(record.Num(kind.grand_total), sums[0] + sums[1] + record.Num("TOTAL_REP_EXT"), 1e-9);
    }
  }
  // The parts lines use a real discount and tax: the rule above is not
  // met by zero rates alone.
  const TReadRow part = db_->Rows("RepuMantto").at(0);
  EXPECT_GT(rate("Descuentos", "DESCUENTO", part.Num("TIPO_DESCUENTO")), 0);
  EXPECT_GT(rate("Impuestos", "IMPUESTOS", part.Num("TIPO_IMPUESTO")), 0);
}

// A refuelling from an own tank is what its Accept leaves: its issue out
// of the tank, owned by its code, with its litres, day, price and
// readings (the tank's meter counts it: see below). A route's refuelling
// record has its route line's issue instead.
TEST_F(SampleDataTest, EachOwnTankRefuellingHasItsIssue) {
  // Matches refuellings with issues through the owner code on the issue, for vehicles and for
  // machines. The tank, litres, day, fuel, price and previous reading must then agree.
  db_ = std::make_unique<SampleDatabase>(*session_, dir_.Path(), true);
  // Read once and kept for the whole test, because the pointers collected below point into this
  // vector.
  const auto issues = db_->Rows("SaleCombus");
  const struct {
    const char* table;
    // The field of the issue that names its refuelling. Each kind of refuelling has its own, so
    // equal codes in the two tables are not mixed up.
    const char* owner;
    const char* reading;  // the issue's reading before, and the refuelling's
    const char* reading1;
  } kinds[] = {{"Combustible", "COD_COMBUS_VEHI", "KM_ANTERIOR", "KM_ANTERIOR1"},
               {"CombusEqui", "COD_COMBUS_EQUI", "HORAS_ANT", "HORAS_ANT1"}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.table);
    std::size_t own = 0;
    for (const TReadRow& r : db_->Rows(kind.table)) {
      // Fuel bought elsewhere never left an own tank, and a route's refuelling has its issue under
      // the route line's code, so neither is expected to have one here.
      if (r.Num("COMBUS_PROPIO1") == 0 || r.Num("COD_COMBUS_RUTA") != 0) continue;
      ++own;
      std::vector<const TReadRow*> outs;
      for (const TReadRow& i : issues) {
        if (i.Num(kind.owner) == r.Num("CODIGO")) outs.push_back(&i);
      }
      // Exactly one: none would leave the tank too full, and two would take the fuel out twice.
      ASSERT_EQ(outs.size(), 1u) << "refuelling " << r.Num("CODIGO");
      EXPECT_EQ(outs[0]->Num("COD_DEPOSITO"), r.Num("DEPOSITO1"));
      // Litres, dates and codes are copies, so they must be equal to the last digit; only the
      // amount, which is computed, gets a tolerance.
      EXPECT_EQ(outs[0]->Num("CANTIDAD"), r.Num("CANTIDAD1"));
      EXPECT_EQ(outs[0]->Num("FECHA"), r.Num("FECHA1"));
      EXPECT_EQ(outs[0]->Num("COMBUSTIBLE"), r.Num("COMBUSTIBLE1"));
      EXPECT_NEAR(outs[0]->Num("IMPORTE"), r.Num("CANTIDAD1") * r.Num("PRECIO1"), 1e-9);
      // Vehicles compare kilometres and machines compare hours, through the field names chosen for
      // each kind.
      EXPECT_EQ(outs[0]->Num(kind.reading), r.Num(kind.reading1));
    }
    // Counted for each table separately, so own-tank refuellings of vehicles cannot stand in for
    // those of machines.
    EXPECT_GT(own, 0u) << "the sample must refuel from its own tank";
  }
}

// A route fuel line is what accepting its sheet leaves: its refuelling
// record and, from an own tank, its issue, counted by the tank's pump meter;
// the sheet's expenses include its fuel; each refuelling of a vehicle starts
// where the one before ended, route fuel included.
TEST_F(SampleDataTest, RouteFuelIsCarriedIntoRefuellingsAndTanks) {
  // Follows a route's fuel from its line to the refuelling record, the tank issue, the tank's
  // meter and the sheet's expenses, and ends with the chain of kilometres of each vehicle.
  db_ = std::make_unique<SampleDatabase>(*session_, dir_.Path(), true);
  const auto route_fuel = db_->Rows("CombusRuta");
  // Every link below starts from such a line, so without one the first loop would pass untested.
  ASSERT_FALSE(route_fuel.empty());
  const auto refuellings = db_->Rows("Combustible");
  const auto issues = db_->Rows("SaleCombus");
  for (const TReadRow& line : route_fuel) {
    SCOPED_TRACE(line.Num("CODIGO"));
    // The pointers go into the vectors read above, which are not changed while the test runs.
    std::vector<const TReadRow*> records, outs;
    for (const TReadRow& r : refuellings) {
      if (r.Num("COD_COMBUS_RUTA") == line.Num("CODIGO")) records.push_back(&r);
    }
    for (const TReadRow& r : issues) {
      if (r.Num("COD_COMBUS_RUTA") == line.Num("CODIGO")) outs.push_back(&r);
    }
    // One line gives one record. A second would count the same fuel twice in the vehicle's
    // consumption.
    ASSERT_EQ(records.size(), 1u);
    // These fields have the same name in both tables and are plain copies. Num gives 0 for a null,
    // so a null on one side and a zero on the other are taken as equal.
    for (const char* field : {"COD_RUTA", "MATRICULA", "FECHA1", "KM_ANTERIOR1", "KM_ACTUAL1", "RECORRIDO_1",
                              "CANTIDAD1", "PRECIO1", "IMPORTE1", "TOTAL_1", "DEPOSITO1", "COMBUS_PROPIO1"}) {
      EXPECT_EQ(records[0]->Num(field), line.Num(field)) << field;
    }
    // Litres per 100 km: 60 litres over 200 km give 60 * 100 / 200 = 30. The line needs a distance
    // other than zero for this to mean anything.
    EXPECT_NEAR(line.Num("CONSUMO_MEDIO_1"), line.Num("CANTIDAD1") * 100 / line.Num("RECORRIDO_1"), 1e-9);
    // The same figure under another field name, which is why it is not in the list of copied
    // fields.
    EXPECT_EQ(records[0]->Num("CONSUMO_MEDIO_KM_1"), line.Num("CONSUMO_MEDIO_1"));
    // The number of issues depends on where the fuel came from: one for an own tank and none for
    // any other.
    ASSERT_EQ(outs.size(), line.Num("COMBUS_PROPIO1") != 0 ? 1u : 0u);
    // Fuel from outside has no issue to compare, so the remaining checks do not apply to this
    // line.
    if (outs.empty()) continue;
    EXPECT_EQ(outs[0]->Num("COD_DEPOSITO"), line.Num("DEPOSITO1"));
    EXPECT_EQ(outs[0]->Num("CANTIDAD"), line.Num("CANTIDAD1"));
    EXPECT_EQ(outs[0]->Num("FECHA"), line.Num("FECHA1"));
    EXPECT_NEAR(outs[0]->Num("IMPORTE"), line.Num("CANTIDAD1") * line.Num("PRECIO1"), 1e-9);
  }
  // What left each tank went through its pump meter.
  for (const TReadRow& tank : db_->Rows("DepoCombus")) {
    // Adds all the issues of the tank, whether they came from a vehicle, a machine or a route. The
    // meter must equal that sum, so it has to have started from zero in the sample.
    double out = 0;
    for (const TReadRow& r : issues) {
      if (r.Num("COD_DEPOSITO") == tank.Num("CODIGO")) out += r.Num("CANTIDAD");
    }
    EXPECT_NEAR(tank.Num("CONTADOR_DEPO"), out, 1e-9) << tank.text.at("DEPOSITO");
  }
  // A sheet's income and expenses are the sums of its lines.
  for (const TReadRow& sheet : db_->Rows("HojasRuta")) {
    // Income comes from the itinerary lines alone, while expenses come from two places: the
    // expense lines and the route's fuel.
    double income = 0, expenses = 0;
    for (const TReadRow& r : db_->Rows("ItinerariosRuta")) {
      if (r.Num("COD_RUTA") == sheet.Num("CODIGO")) income += r.Num("TOTAL");
    }
    for (const TReadRow& r : db_->Rows("GastosRuta")) {
      if (r.Num("COD_RUTA") == sheet.Num("CODIGO")) expenses += r.Num("TOTAL");
    }
    for (const TReadRow& r : route_fuel) {
      // One fuel line has room for three refuellings. Those not used are null and add 0.
      if (r.Num("COD_RUTA") == sheet.Num("CODIGO")) expenses += r.Num("IMPORTE1") + r.Num("IMPORTE2") + r.Num("IMPORTE3");
    }
    EXPECT_NEAR(sheet.Num("INGRESOS"), income, 1e-9);
    EXPECT_NEAR(sheet.Num("GASTOS"), expenses, 1e-9);
    // With income of 500, expenses of 40 and fuel of 60, GASTOS is 100 and TOTAL is 400.
    EXPECT_NEAR(sheet.Num("TOTAL"), income - expenses, 1e-9);
  }
  // Each vehicle's refuellings, by date, chain their kilometres.
  std::map<double, std::vector<const TReadRow*>> by_vehicle;
  // Groups the refuellings by vehicle without copying them. Those made from route lines are in the
  // same table, so they take their place in the chain.
  for (const TReadRow& r : refuellings) by_vehicle[r.Num("MATRICULA")].push_back(&r);
  for (auto& [vehicle, rows] : by_vehicle) {
    // The chain is checked by date, not in the order the rows were written. Two refuellings of a
    // vehicle on the same day would have no fixed order here, so the sample needs different days.
    std::sort(rows.begin(), rows.end(), [](const TReadRow* a, const TReadRow* b) { return a->Num("FECHA1") < b->Num("FECHA1"); });
    // Starts at the second one, as the first has nothing before it; a vehicle with a single
    // refuelling is not checked.
    for (std::size_t i = 1; i < rows.size(); ++i) {
      // If one refuelling ends at 10500 km, the next must start at 10500. Ending at 11100, it must
      // then show a distance of 600.
      EXPECT_EQ(rows[i]->Num("KM_ANTERIOR1"), rows[i - 1]->Num("KM_ACTUAL1")) << vehicle;
      EXPECT_EQ(rows[i]->Num("RECORRIDO_1"), rows[i]->Num("KM_ACTUAL1") - rows[i]->Num("KM_ANTERIOR1")) << vehicle;
    }
  }
}

// The history rows are what the history moves leave: a record keeps a code
// no live record has (spent after the live ones), its lines sit under that
// code and sum to its totals, and its vehicle or machine has its history
// copy (with the vehicle's fuels for a route sheet); a trailer's row of a
// moved reading sits under the reading's former code.
TEST_F(SampleDataTest, HistoryRowsAreWhatTheMovesLeave) {
  // Runs the same checks over five kinds of moved records, driven by the table below, and then the
  // rules that belong to single tables: orders, trailer readings, machine breakdowns and stock
  // counts.
  db_ = std::make_unique<SampleDatabase>(*session_, dir_.Path(), true);
  // Describes one history table: where the record came from, which code it keeps and what has to
  // have moved with it.
  struct TMoved {
    const char* histo;
    // The lines in history use the same field name, so it serves to find both the record and its
    // lines.
    const char* key;    // the former code
    const char* live;
    // Empty when the record belongs to no vehicle or machine; the owner checks are then left out.
    const char* owner;  // the vehicle's or machine's field
    // Lines under the former code and the record's field their TOTAL sums
    // to (none: "").
    std::pair<const char*, const char*> lines[2];
    // Set only for route sheets, whose vehicle must also have its fuels in HistoCombusUsaVehi.
    bool fuels;  // the vehicle's fuels are copied too
  };
  // In the HistoRutas entry, for example, the itinerary lines under COD_RUTA must sum to INGRESOS
  // and the expense lines to GASTOS, and both must name the sheet's MATRICULA.
  const TMoved moved[] = {
      // (its lines and totals: MachinesAgreeWithTheirRecords)
      {"HistoManttoEqui", "COD_MANTTO", "ManttoEquipos", "COD_EQUIPO", {{"", ""}, {"", ""}}, false},
      {"HistoAverEqui", "COD_AVERIA", "AveriasEqui", "COD_EQUIPO",
       {{"HistoHorAverEqui", "TOTAL_MOB"}, {"", ""}}, false},
      {"HistoRutas", "COD_RUTA", "HojasRuta", "MATRICULA",
       {{"HistoItinerariosRuta", "INGRESOS"}, {"HistoGastosRuta", "GASTOS"}}, true},
      {"HistoKilometros", "COD_KM", "Kilometros", "MATRICULA", {{"", ""}, {"", ""}}, false},
      {"HistoOtrasDevoRep", "COD_OTRA_DEV_REP", "OtrasDevoRep", "", {{"", ""}, {"", ""}}, false},
  };
  // Tells whether some row of the table has this value. It reads the table again on each call, and
  // a null field counts as 0.
  const auto has_row = [&](const char* table, const char* field, double value) {
    const auto rows = db_->Rows(table);
    return std::any_of(rows.begin(), rows.end(), [&](const TReadRow& r) { return r.Num(field) == value; });
  };
  for (const TMoved& kind : moved) {
    SCOPED_TRACE(kind.histo);
    const auto rows = db_->Rows(kind.histo);
    // An empty history table would let its whole entry pass without a check.
    ASSERT_FALSE(rows.empty());
    for (const TReadRow& row : rows) {
      const double code = row.Num(kind.key);
      EXPECT_EQ(ByCode(kind.live, code), nullptr);
      // Live codes must all be lower. This is stronger than the check before it: the former code
      // is not merely free, it was given out after the live ones.
      for (const TReadRow& live : db_->Rows(kind.live)) EXPECT_LT(live.Num("CODIGO"), code);
      for (const auto& [table, total] : kind.lines) {
        // An unused slot has an empty table name and is skipped.
        if (*table == '\0') continue;
        double sum = 0;
        std::size_t count = 0;
        for (const TReadRow& line : db_->Rows(table)) {
          if (line.Num(kind.key) != code) continue;
          // A line has to name the same vehicle or machine as its record, or it would show up
          // under another one in history.
          EXPECT_EQ(line.Num(kind.owner), row.Num(kind.owner)) << table;
          sum += line.Num("TOTAL");
          ++count;
        }
        // Without this a record whose total is zero would agree with having no lines at all.
        EXPECT_GT(count, 0u) << table;
        EXPECT_NEAR(row.Num(total), sum, 1e-9) << table;
      }
      // Compared as a string, because comparing the two pointers would not compare the text.
      // Machines and vehicles keep their history copies in different tables, under different code
      // fields.
      if (std::string(kind.owner) == "COD_EQUIPO") {
        EXPECT_TRUE(has_row("HistoEquipos", "COD_EQUI", row.Num("COD_EQUIPO")));
      } else if (*kind.owner != '\0') {
        // An empty owner reaches neither branch, so a return without a vehicle is accepted.
        EXPECT_TRUE(has_row("HistoMatriculas", "COD_MATRI", row.Num("MATRICULA")));
        if (kind.fuels) {
          EXPECT_TRUE(has_row("HistoCombusUsaVehi", "MATRICULA", row.Num("MATRICULA")));
        }
      }
    }
  }
  // A moved order's line keeps what was still to receive; its line and
  // reception sit under its former code.
  for (const TReadRow& order : db_->Rows("HistoPedidosRep")) {
    // The order must have left the live table, as its lines and receptions now hang from the code
    // in history.
    EXPECT_EQ(ByCode("PedidoRep", order.Num("COD_PEDIDO")), nullptr);
    // The order number repeats the former code, so it still names the order after the move.
    EXPECT_EQ(order.Num("NUM_PEDIDO"), order.Num("COD_PEDIDO"));
    for (const char* table : {"HistoRepuestos", "HistoRecepRep"}) {
      // Both the line and its reception are looked up under the former code; one without the other
      // would leave the order half moved.
      EXPECT_TRUE(has_row(table, "COD_PEDIDO", order.Num("COD_PEDIDO"))) << table;
    }
  }
  for (const TReadRow& line : db_->Rows("HistoRepuestos")) {
    // Ten ordered and six received leave a RESTO of 4. The value is stored, so it has to match the
    // two quantities beside it.
    EXPECT_EQ(line.Num("RESTO"), line.Num("CANTIDAD") - line.Num("CANTIDAD_REC"));
  }
  for (const TReadRow& row : db_->Rows("HistoKmRemolques")) {
    // The trailer's row points at the reading in history by its former code, and the next check
    // makes sure that code no longer leads to a live reading.
    EXPECT_TRUE(has_row("HistoKilometros", "COD_KM", row.Num("COD_KM")));
    EXPECT_EQ(ByCode("Kilometros", row.Num("COD_KM")), nullptr);
  }
  // The machine breakdown's copy carries the machine's company.
  for (const TReadRow& row : db_->Rows("HistoAverEqui")) {
    const TReadRow* machine = ByCode("Equipos1", row.Num("COD_EQUIPO"));
    ASSERT_NE(machine, nullptr);
    // The company is taken from the machine, as this code is not among the links checked for
    // AveriasEqui.
    EXPECT_EQ(row.Num("EMPRESA"), machine->Num("EMPRESA"));
  }
  // A regularisation left the article at the quantity counted, on its
  // revision date.
  for (const TReadRow& row : db_->Rows("RegularizarStockRep")) {
    const TReadRow* article = ByCode("StockRep", row.Num("COD_ARTICULO"));
    ASSERT_NE(article, nullptr);
    // The quantity counted is the article's present stock, so nothing may move that article after
    // its count in the sample.
    EXPECT_EQ(row.Num("CANTIDAD"), article->Num("CANTIDAD"));
    // The difference is the old quantity less the counted one: 12 on record and 10 counted give 2,
    // and a count above the record gives a negative number.
    EXPECT_EQ(row.Num("DIFERENCIA"), row.Num("CANTIDAD_ANT") - row.Num("CANTIDAD"));
    // A count that changes nothing would not show what a regularisation does.
    EXPECT_NE(row.Num("DIFERENCIA"), 0);
    // Both rows carry the day of the count, so the article's revision date has to be this one's.
    EXPECT_EQ(row.Num("FECHA_REV"), article->Num("FECHA_REV"));
  }
}

// Each notice row stands for a sample row inside Config's margins, and each
// such sample row has its notice.
TEST_F(SampleDataTest, NoticeRowsMatchTheRowsThatRaiseThem) {
  // Works out from the rows which people, articles and vehicles should have a notice and compares
  // them as sets with the notice tables. Equal sets mean that no notice lacks its cause and no
  // cause lacks its notice.
  db_ = std::make_unique<SampleDatabase>(*session_, dir_.Path(), true);
  // The margins are read from the database, so the test follows the values the first run wrote and
  // does not repeat them.
  const TReadRow config = db_->Rows("Config").at(0);

  std::set<double> expiring, noticed;
  for (const TReadRow& person : db_->Rows("Conductores")) {
    // Days left until the licence expires. Without a date the field reads 0, which gives a large
    // negative number and so keeps the person out.
    const double left = person.Num("CADUCA_PER_CON") - kToday;
    // Both ends count: a licence that expires today and one that expires on the last day of the
    // margin are inside, while one already expired is not.
    if (left >= 0 && left <= config.Num("DIAS_PER_CON")) {
      expiring.insert(person.Num("CODIGO"));
      // The daily update keeps a licence notice only for a licence with a
      // validity (or a renewal date) and a person in work or on sick leave.
      EXPECT_GE(person.Num("VALIDEZ"), 1);
      // The state is one character of text, so this accepts "0" and "1".
      EXPECT_TRUE(person.text.count("ESTADO_PERSONA") && person.text.at("ESTADO_PERSONA") <= "1");
    }
  }
  for (const TReadRow& notice : db_->Rows("CaducaPerCon")) noticed.insert(notice.Num("COD_CONDUCTOR"));
  // Fixes the cause at one person, so two empty sets cannot agree with each other.
  EXPECT_EQ(expiring.size(), 1u);
  EXPECT_EQ(noticed, expiring);

  const auto tanks = db_->Rows("DepoCombus");
  // A tank exactly at the margin counts as low. Only the number of low tanks is checked, since no
  // notice table is read for them.
  EXPECT_EQ(std::count_if(tanks.begin(), tanks.end(),
                          [&](const TReadRow& t) { return t.Num("CANTIDAD") <= config.Num("DEP_COMBUS"); }),
            1);

  std::set<double> low, listed;
  for (const TReadRow& article : db_->Rows("StockRep")) {
    // Strictly below the minimum: an article with 5 in stock and a minimum of 5 is not listed,
    // unlike a tank at its margin.
    if (article.Num("CANTIDAD") < article.Num("STOCK_MINIMO")) low.insert(article.Num("CODIGO"));
  }
  for (const TReadRow& row : db_->Rows("StockMinRep")) listed.insert(row.Num("COD_ARTI"));
  EXPECT_EQ(low.size(), 1u);
  // Compares article codes, so a listed article must be the very one that is low and not just one
  // of the same number.
  EXPECT_EQ(listed, low);

  const auto caduca = db_->Rows("CaducaControles");
  ASSERT_EQ(caduca.size(), 1u);
  // There is only an upper limit, so a control that has already expired would be accepted too.
  EXPECT_LE(caduca[0].Num("CADUCIDAD") - kToday, config.Num("DIAS_SEG"));

  std::set<double> due, queued;
  // Each next maintenance is compared with the vehicle's present kilometres, so the vehicle must
  // exist first.
  for (const TReadRow& next : db_->Rows("ProxMantto")) {
    const TReadRow* vehicle = ByCode("Matriculas", next.Num("MATRICULA"));
    ASSERT_NE(vehicle, nullptr);
    // With the next one due at 120000 km and the vehicle at 119200, 800 km are left; the margin of
    // 1000 in Config makes it due. One already passed gives a negative number and is due as well.
    if (next.Num("KMPROXMANTTO") - vehicle->Num("KILOMETROS") <= config.Num("KMANTELACION")) {
      // Kept by vehicle and not by task, so two tasks due on the same vehicle count once, as the
      // queue is compared by vehicle too.
      due.insert(next.Num("MATRICULA"));
    }
  }
  for (const TReadRow& row : db_->Rows("QMantto")) queued.insert(row.Num("COD_MATRI"));
  EXPECT_EQ(due.size(), 1u);
  EXPECT_EQ(queued, due);
}

// Deleting the fPrueba rows table by table leaves the database exactly as
// the first-run rows alone made it.
TEST_F(SampleDataTest, RemovingTheSampleLeavesTheFirstRunRows) {
  // A second folder, because the two databases exist at the same time and are read in turn.
  testing::TempFolder plain_dir{"schema_plain"};
  ASSERT_TRUE(plain_dir.Ok());
  // Built from the same day as the other one, so their first-run rows, the years included, are
  // meant to be identical.
  SampleDatabase plain(*session_, plain_dir.Path(), false);
  SampleDatabase sample(*session_, dir_.Path(), true);
  // Must come before any reading of the sample database below, since Rows returns what is on disk
  // at that moment.
  sample.RemoveSample();
  std::size_t kept = 0;
  for (const TTableDef* table : TablesOf(TDatabaseKind::Main)) {
    const std::vector<TReadRow> expected = plain.Rows(table->name);
    // Compares the rows in order with all their texts and numbers. Memos are compared only by
    // whether they are filled, so a change in a memo's text would not be noticed here.
    EXPECT_EQ(sample.Rows(table->name), expected) << table->name;
    kept += expected.size();
  }
  // Makes sure the comparison was not between two empty databases.
  EXPECT_GT(kept, 0u);
  // The oldest year given to the first run must reach the year in which the sample's earliest day
  // falls; a later one would leave sample dates in a year that has no row.
  EXPECT_LE(SampleOldestYear(kToday), engine::DecodeDate(kToday - kSampleOldestDays).year);
}

// Bad sample input is refused whole: a text too long for its field or an
// unknown field raises an engine error and appends nothing.
TEST_F(SampleDataTest, RowsThatDoNotFitAreRefusedWithoutWriting) {
  // Built without the sample, so Marcas starts empty and any row found in it was written by this
  // test.
  db_ = std::make_unique<SampleDatabase>(*session_, dir_.Path(), false);
  // The second row begins with a valid field on purpose: it shows that the good part of a bad row
  // is not written either.
  const sample::TRow bad_rows[] = {
      {{"MARCA", std::string(21, 'X')}},  // MARCA is 20 characters
      {{"MARCA", std::string("SEAT")}, {"NO_EXISTE", std::int32_t{1}}},
  };
  for (const sample::TRow& row : bad_rows) {
    const engine::TEngineErrorCode code = testing::ErrorCodeOf([&] {
      // Created inside the lambda, so it is gone, whatever happened, before Rows opens the same
      // table exclusively.
      sample::TSampleTables tables(*session_, dir_.Path(), std::string(kDefaultTablePassword));
      tables.Append("Marcas", row);
    });
    EXPECT_NE(code, 0);
    // Checked after each bad row, so a row left behind is charged to the input that caused it.
    EXPECT_TRUE(db_->Rows("Marcas").empty());
  }
  // A text of exactly the field's size fits.
  {
    // The block ends the writer's life before the table is read back below.
    sample::TSampleTables tables(*session_, dir_.Path(), std::string(kDefaultTablePassword));
    tables.Append("Marcas", {{"MARCA", std::string(20, 'Y')}});
  }
  ASSERT_EQ(db_->Rows("Marcas").size(), 1u);
  EXPECT_EQ(db_->Rows("Marcas")[0].text.at("MARCA"), std::string(20, 'Y'));
  // The row was given without the flag, so the writer itself marks it as sample data.
  EXPECT_EQ(db_->Rows("Marcas")[0].Num("fPrueba"), 1);
}

// The large fleet beside the sample: the counts it reports are the rows it
// wrote, every maintenance record has 3 to 6 lines whose totals it carries,
// every parts line is issued from the warehouse, every row is flagged as
// sample data, and one seed always gives the same rows.
TEST_F(SampleDataTest, TheLargeFleetWritesWhatItCountsAndRepeatsForOneSeed) {
  // Writes five more vehicles beside the sample and compares the reported counts with the tables,
  // then builds a second database with the same seed and compares its maintenance records row by
  // row.
  db_ = std::make_unique<SampleDatabase>(*session_, dir_.Path(), true);
  // The sample's own rows are counted first, because the large fleet goes into the same tables and
  // only the increase belongs to it.
  const std::size_t sample_vehicles = db_->Rows("Matriculas").size();
  const std::size_t sample_records = db_->Rows("Mantenimiento").size();
  const std::size_t sample_entries = db_->Rows("EntraRep").size();
  const std::size_t sample_issues = db_->Rows("SalidaRep").size();
  std::vector<int> progress;
  TSampleScaleOptions options;
  options.vehicles = 5;
  // The seed is fixed here and used again for the second database at the end.
  options.seed = 7;
  options.today = kToday;
  // Captures the list by reference, so it may only be called while this test runs, which holds as
  // the writer is called just below.
  options.progress = [&](int done, int total) {
    EXPECT_EQ(total, 5);
    progress.push_back(done);
  };
  const TSampleScaleCounts counts = EscribirFlotaAmpliada(*session_, dir_.Path(), options);
  // With five vehicles the progress is reported once, at the end, and not for each vehicle.
  EXPECT_EQ(progress, std::vector<int>{5});
  EXPECT_EQ(counts.vehicles, 5);
  // For this run the counts come to ten maintenance records, one breakdown and two refuellings a
  // vehicle, and two entries for each of the twenty articles.
  EXPECT_EQ(counts.maintenance, 50);
  EXPECT_EQ(counts.breakdowns, 5);
  EXPECT_EQ(counts.refuellings, 10);
  EXPECT_EQ(counts.articles, 20);
  EXPECT_EQ(counts.entries, 40);
  // The count reported is compared with what is really in the table, so a number that was only
  // announced would be found out.
  EXPECT_EQ(db_->Rows("Matriculas").size(), sample_vehicles + 5);
  EXPECT_EQ(db_->Rows("EntraRep").size(), sample_entries + 40);

  // Built from the lines of both tables together, so the sample's own records are in it too and
  // are simply not looked up later.
  std::map<double, std::pair<int, double>> lines;  // COD_MANTTO: lines, sum of totals
  int parts = 0;
  for (const char* table : {"HorasRepMantto", "RepuMantto"}) {
    for (const TReadRow& line : db_->Rows(table)) {
      EXPECT_EQ(line.Num("fPrueba"), 1);
      // A code seen for the first time starts at no lines and a sum of zero, as the map creates
      // the pair with zeros.
      auto& [n, sum] = lines[line.Num("COD_MANTTO")];
      ++n;
      sum += line.Num("TOTAL");
      // Counts the parts lines of the sample as well as those of the large fleet, which matters in
      // the comparison with the issues below.
      if (std::string(table) == "RepuMantto") ++parts;
    }
  }
  const std::vector<TReadRow> records = db_->Rows("Mantenimiento");
  ASSERT_EQ(records.size(), sample_records + 50);
  double total = 0;
  int line_count = 0;
  // Starts after the sample's records. This relies on the table giving its rows in the order they
  // were written, with the new ones last.
  for (std::size_t i = sample_records; i < records.size(); ++i) {
    const TReadRow& record = records[i];
    EXPECT_EQ(record.Num("fPrueba"), 1);
    const auto& [n, sum] = lines[record.Num("CODIGO")];
    // Labour and parts lines count together towards the three to six lines of a record.
    EXPECT_GE(n, 3);
    EXPECT_LE(n, 6);
    // The tolerance is wider than for the small sample, as more rounded values enter the sums.
    EXPECT_NEAR(record.Num("TOTAL_MANTTO"), sum, 1e-6);
    EXPECT_NEAR(record.Num("TOTAL_MOB") + record.Num("TOTAL_MAT"), sum, 1e-6);
    total += record.Num("TOTAL_MANTTO");
    line_count += n;
  }
  // The lines were counted from the tables, so this ties the reported number to records that were
  // really found with their lines.
  EXPECT_EQ(line_count, counts.maintenance_lines);
  EXPECT_NEAR(total, counts.maintenance_total, 1e-6);
  // Guards against two zero totals agreeing above.
  EXPECT_GT(total, 0);
  // The issues count the large fleet's, beside the sample's own.
  EXPECT_EQ(db_->Rows("SalidaRep").size(), sample_issues + counts.issues);
  // The parts counted include the sample's own, so they may outnumber the issues reported for the
  // large fleet but cannot fall below them.
  EXPECT_GE(parts, counts.issues);

  // The same seed on a second database: the same records.
  auto records_of = [&](std::uint64_t seed, const std::string& folder) {
    // The folder has to exist before a database can be created in it.
    std::filesystem::create_directories(folder);
    // The sample is written here too, so that the large fleet starts from the same rows and codes
    // as in the first database; without it the new codes would differ.
    SampleDatabase other(*session_, folder, true);
    TSampleScaleOptions again;
    again.vehicles = 5;
    again.seed = seed;
    // The day must be the same as well as the seed, or the dates in the records would move.
    again.today = kToday;
    EscribirFlotaAmpliada(*session_, folder, again);
    return other.Rows("Mantenimiento");
  };
  // The second database sits in a folder inside the first one's. Whole rows are compared, sample
  // records and codes included, so any difference in order, dates or amounts shows up.
  EXPECT_EQ(records_of(7, dir_.Path("misma")), records);
}

}  // namespace sample_data_test
}  // namespace schema
