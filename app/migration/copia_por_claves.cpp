/*
 * Loads chosen fields of a table into a map keyed by the texts of its key fields, then fills rows
 * of other tables from it. The constructor reads the table once, so later changes to it are not
 * seen. Buscar turns a row's fields into the same kind of key, and both Asignar and
 * EnlazarConCopia go through it before AsignarDeFila writes the values.
 */
#include "app/migration/copia_por_claves.h"

#include "app/calc/calc_datos.h"

namespace migracion {

TCopiaPorClaves::TCopiaPorClaves(const calc::CalcContext& ctx, std::string_view tabla, std::vector<std::string> claves,
                                 const std::vector<std::string>& campos) {
  calc::TConsulta q(ctx, calc::TBase::Principal);
  q.Linea("Select * From " + std::string(tabla));
  engine::TEngineQuery& r = q.Abrir();
  // Checked before any row is read, since the loop below takes every key field as present.
  for (const std::string& clave : claves)
    if (r.FindField(clave) == nullptr) return;
  for (; !r.Eof(); r.Next()) {
    std::vector<std::string> valores;
    bool completa = true;
    for (const std::string& clave : claves) {
      const engine::TField& f = r.FieldByName(clave);
      if (f.IsNull()) {
        completa = false;
        break;
      }
      valores.push_back(f.AsString());
    }
    if (!completa) continue;
    // try_emplace leaves an existing entry alone, so a repeated key keeps its first row and the
    // later one is skipped before its fields are read.
    const auto [fila, nueva] = filas_.try_emplace(std::move(valores));
    if (!nueva) continue;
    for (const std::string& campo : campos)
      if (const engine::TField* f = r.FindField(campo)) fila->second[campo] = f->Value();
  }
}

// Keys are compared as text, in the order given to the constructor. Passing fewer or more fields
// than there are keys finds nothing, as vectors of different length are never equal. The pointer
// returned belongs to the copy and must not outlive it.
const TFilaCopia* TCopiaPorClaves::Buscar(const engine::TDataSet& fila,
                                          const std::vector<std::string_view>& campos_fila) const {
  std::vector<std::string> valores;
  for (const std::string_view campo : campos_fila) {
    const engine::TField* f = fila.FindField(campo);
    if (f == nullptr || f->IsNull()) return nullptr;
    valores.push_back(f->AsString());
  }
  const auto encontrada = filas_.find(valores);
  return encontrada == filas_.end() ? nullptr : &encontrada->second;
}

bool TCopiaPorClaves::Asignar(const engine::TDataSet& fila, const std::vector<std::string_view>& campos_fila,
                              engine::TDataSet& destino, const TAsignaciones& asignaciones) const {
  const TFilaCopia* origen = Buscar(fila, campos_fila);
  if (origen == nullptr) return false;
  AsignarDeFila(*origen, destino, asignaciones);
  return true;
}

void AsignarDeFila(const TFilaCopia& origen, engine::TDataSet& destino, const TAsignaciones& asignaciones) {
  for (const auto& [objetivo, fuente] : asignaciones) {
    engine::TField* a = destino.FindField(objetivo);
    const auto valor = origen.find(fuente);
    if (a == nullptr || valor == origen.end()) continue;
    engine::TValue v = valor->second;
    // Only texts are cut: with a target size of 5, "abcdefg" is written as "abcde". Nulls and
    // other kinds pass unchanged, so a null in the copy is written over the target's value.
    if (!v.IsNull() && v.GetKind() == engine::TValue::Kind::String && a->Size() > 0 &&
        v.String().size() > std::size_t(a->Size()))
      v = engine::TValue(v.String().substr(0, std::size_t(a->Size())));
    a->SetValue(v);
  }
}

void EnlazarConCopia(const TNivelEnCurso& nivel, std::string_view tabla, const TCopiaPorClaves& copia,
                     const std::vector<std::string_view>& campos_fila, const TAsignaciones& asignaciones) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
  for (t->First(); !t->Eof(); t->Next()) {
    const TFilaCopia* fila = copia.Buscar(t.t(), campos_fila);
    // Rows without a match are passed over before Edit, so they are neither posted nor counted by
    // Punto.
    if (fila == nullptr) continue;
    t->Edit();
    AsignarDeFila(*fila, t.t(), asignaciones);
    t->Post();
    nivel.Punto();
  }
}

bool ExisteCampo(const calc::CalcContext& ctx, std::string_view tabla, std::string_view campo) {
  calc::TTabla t(ctx, calc::TBase::Principal, tabla);
  return t->FindField(campo) != nullptr;
}

}  // namespace migracion
