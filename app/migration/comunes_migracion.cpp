/*
 * Small helpers the migration levels call: emptying a table, copying fields by name, probing
 * tables and parameters, and writing or splitting texts. They keep no state between calls; the
 * database ones work on the main database of the context they are given.
 */
#include "app/migration/comunes_migracion.h"

#include <cmath>
#include <string>

#include "app/calc/calc_datos.h"
#include "common/util_sistema.h"

namespace migracion {

void BorrarTodo(const TNivelEnCurso& nivel, std::string_view tabla) {
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal);
  q.Linea("Delete from " + std::string(tabla));
  q.Ejecutar();
}

void Asignar(const engine::TDataSet& origen, engine::TDataSet& destino, const TAsignaciones& asignaciones) {
  for (const auto& [objetivo, fuente] : asignaciones) {
    const engine::TField* de = origen.FindField(fuente);
    engine::TField* a = destino.FindField(objetivo);
    if (de != nullptr && a != nullptr) a->Assign(*de);
  }
}

bool ExisteTabla(const calc::CalcContext& ctx, std::string_view tabla) {
  engine::TEngineTable t;
  t.SetSessionName(ctx.sesion);
  t.SetDatabaseName(ctx.base);
  t.SetTableName(tabla);
  return t.Exists();
}

bool ParametroConfig(const TNivelEnCurso& nivel, std::string_view campo) {
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal);
  q.Linea("Select " + std::string(campo) + " From Config");
  engine::TEngineQuery& r = q.Abrir();
  // Eof is tested first because an empty Config has no row to read; no row and a null field both
  // give false.
  return !r.Eof() && !r.FieldByName(campo).IsNull() && r.FieldByName(campo).AsBoolean();
}

void EscribirDiasFaltan(engine::TField& campo, const QDate& hoy, const QDate& caducidad) {
  if (!caducidad.isValid()) {
    campo.Clear();
    return;
  }
  EscribirTextoCortado(campo, calc::Ansi(common::TextoPlazo(true, hoy, caducidad)));
}

void EscribirTextoCortado(engine::TField& campo, const std::string& texto) {
  // A size of 0 or less means no limit. The cut counts bytes of the string as passed, which is why
  // EscribirDiasFaltan converts its text before calling.
  campo.SetAsString(campo.Size() > 0 ? texto.substr(0, std::size_t(campo.Size())) : texto);
}

void MarcarPrueba(engine::TDataSet& destino) {
  if (engine::TField* prueba = destino.FindField("fPrueba")) prueba->SetAsBoolean(calc::ValorDatosPrueba());
}

std::vector<std::string> Lineas(const std::string& memo) {
  std::vector<std::string> lineas;
  std::string actual;
  for (std::size_t i = 0; i < memo.size(); ++i) {
    const char c = memo[i];
    if (c == '\r' || c == '\n') {
      lineas.push_back(actual);
      actual.clear();
      // Takes "\r\n" as one break; otherwise "a\r\nb" would give an empty line between a and b.
      if (c == '\r' && i + 1 < memo.size() && memo[i + 1] == '\n') ++i;
    } else {
      actual += c;
    }
  }
  // Adds the text after the last break: "a\n" gives just "a", while "a\n\n" gives "a" and one
  // empty line.
  if (!actual.empty()) lineas.push_back(actual);
  return lineas;
}

// Day 100 plus 1 year is 465.25, so 465; 4 years add exactly 1461 days.
double SumarAnios(double dia, int anios) { return std::floor(dia + anios * 365.25); }

}  // namespace migracion
