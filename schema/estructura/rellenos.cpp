/*
 * Works out the values that structure steps write into existing rows and applies them to a table's
 * current record. The functions on plain values do the arithmetic and text work; those that take a
 * table read its fields, call them where needed and write the result back. None of them moves to
 * another record, opens it for editing or posts it, so that is left to the caller.
 */
#include "schema/estructura/rellenos.h"

#include <cmath>
#include <limits>

#include "engine/sql/datasets/engine_table.h"
#include "engine/sql/datasets/fields.h"

namespace schema::estructura {

THorasPartidas PartirHoras(double horas, bool en_dias) {
  const double entera = std::trunc(horas);
  return {en_dias ? entera / 24.0 : entera, (horas - entera) / 60.0};
}

std::string CodigoDelPrimero(const std::vector<std::pair<bool, std::string_view>>& banderas, std::string_view resto) {
  for (const auto& [cierta, codigo] : banderas) {
    if (cierta) return std::string(codigo);
  }
  return std::string(resto);
}

char LetraNif(long long numero) {
  static constexpr std::string_view kLetras = "TRWAGMYFPDXBNJZSQVHLCKE";
  // C++ remainders keep the sign of the dividend, so adding 23 keeps the index within 0 to 22: -1
  // gives 22, the letter E. For 12345678 the remainder is 14, the letter Z.
  const long long resto = ((numero % 23) + 23) % 23;
  return kLetras[static_cast<std::size_t>(resto)];
}

bool TieneDigitos(std::string_view texto) {
  for (char c : texto) {
    if (c >= '0' && c <= '9') return true;
  }
  return false;
}

std::optional<int> DigitosDeTexto(std::string_view texto) {
  if (!TieneDigitos(texto)) return std::nullopt;
  long long valor = 0;
  for (char c : texto) {
    if (c < '0' || c > '9') continue;
    valor = valor * 10 + (c - '0');
    // Checked after each digit, so valor stays far below the long long limit however long the text
    // is.
    if (valor > std::numeric_limits<int>::max()) return std::nullopt;
  }
  return static_cast<int>(valor);
}

std::optional<std::string> UnirAveriaReparacion(std::string_view averia, std::string_view reparacion) {
  if (averia.empty() && reparacion.empty()) return std::nullopt;
  if (reparacion.empty()) return std::string(averia);
  return std::string(averia) + "\r" + std::string(reparacion);
}

std::string ComillasSql(std::string_view texto) {
  std::string r = "'";
  for (char c : texto) {
    r += c;
    if (c == '\'') r += '\'';
  }
  return r + "'";
}

bool HorasPositivas(engine::TEngineTable& tabla, const std::string& campo) {
  return tabla.FieldByName(campo).AsFloat() > 0;
}

namespace {
void Partir(engine::TEngineTable& tabla, const std::string& campo, bool en_dias, const std::string& minutos) {
  // Both parts are computed before campo is overwritten. A second pass over the same row would
  // split the already split hours again.
  const THorasPartidas p = PartirHoras(tabla.FieldByName(campo).AsFloat(), en_dias);
  tabla.FieldByName(minutos).SetAsFloat(p.minutos);
  tabla.FieldByName(campo).SetAsFloat(p.horas);
}
}  // namespace

void PartirHorasEnDias(engine::TEngineTable& tabla, const std::string& campo, const std::string& minutos) {
  Partir(tabla, campo, true, minutos);
}

void PartirHorasSinDias(engine::TEngineTable& tabla, const std::string& campo) {
  Partir(tabla, campo, false, "MINUTOS");
}

void CodigoDeBanderas(engine::TEngineTable& tabla, const std::string& destino,
                      const std::vector<std::pair<std::string, std::string>>& banderas, const std::string& resto) {
  std::vector<std::pair<bool, std::string_view>> valores;
  for (const auto& [campo, codigo] : banderas) valores.emplace_back(tabla.FieldByName(campo).AsBoolean(), codigo);
  const std::string codigo = CodigoDelPrimero(valores, resto);
  // An empty code writes nothing, so destino keeps the value it had.
  if (!codigo.empty()) tabla.FieldByName(destino).SetAsString(codigo);
}

bool PonerTextoCortado(engine::TField& campo, const std::string& texto) {
  const auto tamano = static_cast<std::size_t>(campo.Size());
  const bool cortado = tamano > 0 && texto.size() > tamano;
  campo.SetAsString(cortado ? texto.substr(0, tamano) : texto);
  return cortado;
}

void ReglaEstadoVehiculo(engine::TEngineTable& tabla) {
  // The order decides when several flags are true: AVERIADO with ACCIDENTE gives "2", and
  // DISPONIBLE wins over all the others.
  CodigoDeBanderas(tabla, "ESTADO_VEHI",
                   {{"DISPONIBLE", "0"}, {"AVERIADO", "2"}, {"TALLER", "4"}, {"ACCIDENTE", "1"}, {"BAJA", "3"}}, "0");
}

void CopiarSiNoNulo(engine::TEngineTable& tabla, const std::string& origen, const std::string& destino) {
  const engine::TField& o = tabla.FieldByName(origen);
  if (!o.IsNull()) tabla.FieldByName(destino).SetAsFloat(o.AsFloat());
}

}  // namespace schema::estructura
