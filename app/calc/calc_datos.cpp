/*
 * Gives the calculations their access to the engine: a TBase is turned into the context's session
 * and database names, and queries, tables and transactions are set up on that pair. Values cross
 * between the program's forms and the engine's here, with an empty field standing for a missing
 * date. A unit of work begins a transaction or joins the one in progress, and the copy routines
 * pair the fields of two datasets by name.
 */
#include "app/calc/calc_datos.h"

#include <cctype>
#include <cmath>

#include "app/calc/campos_registro.h"
#include "engine/files/text/codepage.h"
#include "engine/files/text/collation.h"
#include "engine/sql/datasets/engine_session.h"

namespace calc {

namespace {

// Must choose by the same test as NombreBase, or one base's session would be paired with the
// other's name.
const std::string& SesionDe(const CalcContext& ctx, TBase base) {
  return base == TBase::Principal ? ctx.sesion : ctx.sesion_local;
}
const std::string& NombreBase(const CalcContext& ctx, TBase base) {
  return base == TBase::Principal ? ctx.base : ctx.base_local;
}
}  // namespace

std::string Ansi(std::string_view utf8) { return engine::Utf8ToAnsi(utf8); }
std::string Ansi(const QString& texto) { return engine::Utf8ToAnsi(texto.toStdString()); }
QString Texto(const engine::TField& campo) {
  return QString::fromStdString(engine::AnsiToUtf8(campo.AsString()));
}

// 1 January 1900 gives 2. No date gives 0, which is also the number of day zero itself, so Fecha
// reads 0 back as no date.
double DiaMotor(const QDate& fecha) { return fecha.isValid() ? static_cast<double>(kDiaCero.daysTo(fecha)) : 0.0; }
// The floor drops the time of day: 2.75 is still 1 January 1900.
QDate DiaDeMotor(double valor) { return kDiaCero.addDays(static_cast<qint64>(std::floor(valor))); }
QDate Fecha(const engine::TField& campo) {
  if (campo.IsNull()) return {};
  const double valor = campo.AsFloat();
  if (valor <= 0) return {};
  return DiaDeMotor(valor);
}
void PonerTexto(engine::TField& campo, const QString& valor) { campo.SetAsString(Ansi(valor)); }
void PonerFecha(engine::TField& campo, const QDate& fecha) {
  if (fecha.isValid()) {
    campo.SetAsFloat(DiaMotor(fecha));
  } else {
    campo.Clear();
  }
}
double Numero(const engine::TField& campo) { return campo.IsNull() ? 0.0 : campo.AsFloat(); }
int Entero(const engine::TField& campo) { return campo.IsNull() ? 0 : campo.AsInteger(); }

// Nothing runs yet, so lines can be added and parameters set before Abrir or Ejecutar.
TConsulta::TConsulta(const CalcContext& ctx, TBase base, std::initializer_list<std::string_view> lineas) {
  q_.SetSessionName(SesionDe(ctx, base));
  q_.SetDatabaseName(NombreBase(ctx, base));
  for (std::string_view linea : lineas) q_.SQL().Add(linea);
}
TConsulta& TConsulta::Linea(std::string_view linea) {
  q_.SQL().Add(linea);
  return *this;
}
engine::TEngineQuery& TConsulta::Abrir() {
  q_.Open();
  return q_;
}
std::int64_t TConsulta::Ejecutar() {
  q_.ExecSQL();
  return q_.RowsAffected();
}

TTabla::TTabla(const CalcContext& ctx, TBase base, std::string_view nombre) : TTabla(ctx, base, nombre, true) {}

TTabla::TTabla(const CalcContext& ctx, TBase base, std::string_view nombre, bool abrir) {
  t_.SetSessionName(SesionDe(ctx, base));
  t_.SetDatabaseName(NombreBase(ctx, base));
  t_.SetTableName(nombre);
  if (abrir) t_.Open();
}

engine::TEngineDatabase& BaseDatos(const CalcContext& ctx, TBase base) {
  engine::TEngineSession& sesion = engine::TEngineSession::Get(SesionDe(ctx, base));
  engine::TEngineDatabase* db = engine::TEngineDatabase::Find(sesion, NombreBase(ctx, base));
  if (db == nullptr) {
    throw engine::EDatabaseError("Database '" + NombreBase(ctx, base) + "' not found");
  }
  return *db;
}

// When a transaction is already running, propia_ stays false and both Confirmar and the destructor
// leave it alone. An inner unit's Confirmar therefore commits nothing, and a rollback by the outer
// one undoes the inner writes too.
TUnidadTrabajo::TUnidadTrabajo(const CalcContext& ctx, TBase base) : base_(&BaseDatos(ctx, base)) {
  base_->Open();
  if (!base_->InTransaction()) {
    base_->StartTransaction();
    propia_ = true;
  }
}
TUnidadTrabajo::~TUnidadTrabajo() {
  if (!propia_ || terminada_) return;
  // An exception leaving a destructor would end the program, so a failed rollback is swallowed.
  try {
    base_->Rollback();
  } catch (...) {
  }
}
void TUnidadTrabajo::Confirmar() {
  if (!propia_ || terminada_) return;
  // Set before the commit, so the destructor attempts no rollback after a Commit that throws; a
  // second Confirmar does nothing.
  terminada_ = true;
  base_->Commit();
}

void RecorrerCamposIguales(const engine::TDataSet& origen, engine::TDataSet& destino,
                           std::initializer_list<std::string_view> excepto,
                           const std::function<void(engine::TField& objetivo, const engine::TField& campo)>& copiar) {
  for (int i = 0; i < origen.FieldCount(); ++i) {
    const engine::TField& campo = origen.Fields(i);
    if (campo.FieldKind() != engine::TFieldKind::fkData) continue;
    bool saltar = false;
    for (std::string_view nombre : excepto) saltar = saltar || engine::SameTextNoCase(nombre, campo.FieldName());
    if (saltar) continue;
    engine::TField* objetivo = destino.FindField(campo.FieldName());
    if (objetivo == nullptr || objetivo->FieldKind() != engine::TFieldKind::fkData) continue;
    // The target keeps its own auto-increment number instead of taking the source's.
    if (objetivo->DataType() == engine::TFieldType::ftAutoInc) continue;
    copiar(*objetivo, campo);
  }
}

// The target must already be in edit or insert state, and posting it is left to the caller.
void CopiarCamposIguales(const engine::TDataSet& origen, engine::TDataSet& destino,
                         std::initializer_list<std::string_view> excepto) {
  RecorrerCamposIguales(origen, destino, excepto,
                        [](engine::TField& objetivo, const engine::TField& campo) { objetivo.Assign(campo); });
}

}  // namespace calc
