// The value fills some structure steps make, each a small named rule (pure,
// tested alone) and the row function that applies it to the work table's
// current record. Qt-free.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class TEngineTable;
class TField;
}

namespace schema::estructura {

// ---- Pure rules ---------------------------------------------------------------

// Hours kept as hours.minutes-ish decimals, split: the fractional part
// divided by 60 becomes the minutes; the whole part, divided by 24 when
// `en_dias`, the hours. Only for hours above 0.
struct THorasPartidas {
  double horas = 0;
  double minutos = 0;
};
THorasPartidas PartirHoras(double horas, bool en_dias);

// The code of the first true flag, in order; `resto` when none is.
std::string CodigoDelPrimero(const std::vector<std::pair<bool, std::string_view>>& banderas, std::string_view resto);

// The letter of a Spanish NIF for its number (remainder of 23).
char LetraNif(long long numero);

// The decimal digits of a text, in their order, every other character
// skipped, as a number ("12 pares" -> 12, "1 año y 6" -> 16); nothing when
// it has none or they exceed the integer range.
std::optional<int> DigitosDeTexto(std::string_view texto);
bool TieneDigitos(std::string_view texto);

// Two memo texts joined by a carriage return, either side possibly empty:
// ("a","b") -> "a\rb", ("","b") -> "\rb", ("a","") -> "a"; nothing when
// both are empty (the row is left as it is).
std::optional<std::string> UnirAveriaReparacion(std::string_view averia, std::string_view reparacion);

// A text in SQL quotes (single quotes, inner ones doubled).
std::string ComillasSql(std::string_view texto);

// ---- On the work table's current record ---------------------------------------

// The hours of `campo` split into itself and `minutos`; only rows whose
// hours are above 0 (HorasPositivas).
bool HorasPositivas(engine::TEngineTable& tabla, const std::string& campo);
void PartirHorasEnDias(engine::TEngineTable& tabla, const std::string& campo, const std::string& minutos = "MINUTOS");
void PartirHorasSinDias(engine::TEngineTable& tabla, const std::string& campo);

// `destino` := the code of the first True Boolean of `banderas` (fields),
// else `resto` (empty: the field is left empty).
void CodigoDeBanderas(engine::TEngineTable& tabla, const std::string& destino,
                      const std::vector<std::pair<std::string, std::string>>& banderas, const std::string& resto);

// Writes a text into a string field, cut to the field's size; true when
// it was cut.
bool PonerTextoCortado(engine::TField& campo, const std::string& texto);

// The vehicle state rule: ESTADO_VEHI := "0" DISPONIBLE, "2" AVERIADO, "4"
// TALLER, "1" ACCIDENTE, "3" BAJA (the first true one), else "0".
void ReglaEstadoVehiculo(engine::TEngineTable& tabla);

// `destino` := `origen` when `origen` is not null.
void CopiarSiNoNulo(engine::TEngineTable& tabla, const std::string& origen, const std::string& destino);

}  // namespace schema::estructura
