/*
 * Holds tables in memory so that a level can take values from a related row without a query for
 * each one. TCopiaPorCodigo is keyed by the number in CODIGO, TCopiaPorTexto by the text of a
 * chosen column. Both read their table once in the constructor and answer from the map afterwards.
 * CopiarPorCodigo walks a target table and applies the code copy to each row that has a match.
 */
#include "app/migration/copia_por_codigo.h"

#include "app/calc/calc_datos.h"

namespace migracion {

TCopiaPorCodigo::TCopiaPorCodigo(const calc::CalcContext& ctx, std::string_view tabla,
                                 const std::vector<std::string>& campos) {
  calc::TConsulta q(ctx, calc::TBase::Principal);
  q.Linea("Select * From " + std::string(tabla));
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    const engine::TField& codigo = r.FieldByName("CODIGO");
    if (codigo.IsNull()) continue;
    // operator[] reuses the entry of a repeated code, so the last row read wins, whereas
    // TCopiaPorTexto keeps the first.
    auto& fila = filas_[codigo.AsLargeInt()];
    // A field older tables had and this one lacks is left out: its
    // assignments are skipped.
    for (const std::string& campo : campos)
      if (const engine::TField* f = r.FindField(campo)) fila[campo] = f->Value();
  }
}

const TCopiaPorCodigo::TFila* TCopiaPorCodigo::Buscar(const engine::TValue& codigo) const {
  if (codigo.IsNull()) return nullptr;
  std::int64_t clave = 0;
  // The code may come from an integer or a float column, so both are brought to the 64-bit key. A
  // float loses its fraction: 12.0 and 12.7 both look up 12. A code held as any other kind, text
  // included, finds nothing.
  if (codigo.GetKind() == engine::TValue::Kind::Integer) {
    clave = codigo.Integer();
  } else if (codigo.GetKind() == engine::TValue::Kind::Float) {
    clave = std::int64_t(codigo.Float());
  } else {
    return nullptr;
  }
  const auto fila = filas_.find(clave);
  return fila == filas_.end() ? nullptr : &fila->second;
}

bool TCopiaPorCodigo::Asignar(const engine::TValue& codigo, engine::TDataSet& destino,
                              const TAsignaciones& asignaciones) const {
  const TFila* fila = Buscar(codigo);
  if (fila == nullptr) return false;
  for (const auto& [objetivo, fuente] : asignaciones) {
    engine::TField* a = destino.FindField(objetivo);
    const auto valor = fila->find(fuente);
    // A pair is skipped when the target table lacks the field or the copy did not keep the source,
    // yet the method still returns true: the result tells that the row was found, not that
    // something was written.
    if (a == nullptr || valor == fila->end()) continue;
    engine::TValue v = valor->second;
    // A text longer than the target is cut, as a field copy cuts it.
    if (!v.IsNull() && v.GetKind() == engine::TValue::Kind::String && a->Size() > 0 &&
        v.String().size() > std::size_t(a->Size()))
      v = engine::TValue(v.String().substr(0, std::size_t(a->Size())));
    // A null kept in the copy is written too, clearing what the target held.
    a->SetValue(v);
  }
  return true;
}

TCopiaPorTexto::TCopiaPorTexto(const calc::CalcContext& ctx, std::string_view tabla, std::string_view clave,
                               const std::vector<std::string>& campos) {
  calc::TConsulta q(ctx, calc::TBase::Principal);
  q.Linea("Select * From " + std::string(tabla));
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    const engine::TField& texto = r.FieldByName(clave);
    if (texto.IsNull()) continue;
    // Inserts only when the text is new; a later row with the same text is dropped whole, not
    // merged into the first. Case counts, so "Norte" and "NORTE" are two entries.
    const auto [fila, nueva] = filas_.try_emplace(texto.AsString());
    if (!nueva) continue;
    for (const std::string& campo : campos)
      if (const engine::TField* f = r.FindField(campo)) fila->second[campo] = f->Value();
  }
}

// The pointer leads into the copy's own map and is valid only while the copy lives. A null field
// finds nothing, but an empty string is looked up like any other text.
const std::map<std::string, engine::TValue, std::less<>>* TCopiaPorTexto::Buscar(const engine::TField& texto) const {
  return texto.IsNull() ? nullptr : Buscar(texto.AsString());
}

const std::map<std::string, engine::TValue, std::less<>>* TCopiaPorTexto::Buscar(const std::string& texto) const {
  const auto fila = filas_.find(texto);
  return fila == filas_.end() ? nullptr : &fila->second;
}

bool TCopiaPorTexto::Asignar(const engine::TField& texto, engine::TDataSet& destino,
                             const TAsignaciones& asignaciones) const {
  return texto.IsNull() ? false : Asignar(texto.AsString(), destino, asignaciones);
}

// Returns false with the target untouched when the text is not found. The target must already be
// in edit or insert state, as this neither opens nor posts the row.
bool TCopiaPorTexto::Asignar(const std::string& texto, engine::TDataSet& destino,
                             const TAsignaciones& asignaciones) const {
  const auto* fila = Buscar(texto);
  if (fila == nullptr) return false;
  for (const auto& [objetivo, fuente] : asignaciones) {
    engine::TField* a = destino.FindField(objetivo);
    const auto valor = fila->find(fuente);
    if (a != nullptr && valor != fila->end()) a->SetValue(valor->second);
  }
  return true;
}

void CopiarPorCodigo(const TNivelEnCurso& nivel, std::string_view tabla, std::string_view clave,
                     const TCopiaPorCodigo& copia, const TAsignaciones& asignaciones) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
  for (t->First(); !t->Eof(); t->Next()) {
    // Kept as a value of its own before the edit, so the lookup does not depend on what the
    // assignments do to the row, even if one of them targets the clave field.
    const engine::TValue codigo = t.Campo(clave).Value();
    // Tested before Edit, so a row without a match is never opened or posted.
    if (!copia.Tiene(codigo)) continue;
    t->Edit();
    copia.Asignar(codigo, t.t(), asignaciones);
    t->Post();
    nivel.Punto();
  }
}

}  // namespace migracion
