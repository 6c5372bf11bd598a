// The legal text printed on the act of delivery of protective equipment
// (Config.ACTA_EPI of a new database, and the text a structure step puts in
// an empty ACTA_EPI). The wording binds the employer, so it is the
// installer's to set: what ships here is a neutral placeholder that says so.
// Lines are separated by carriage returns, as the act's memo keeps them.
#pragma once

#include <string_view>

namespace schema {

inline constexpr std::string_view kTextoLegalEpi =
    "Acta de entrega de equipos de protección individual.\r"
    "El texto legal de este acta no está definido: la empresa debe escribirlo en la configuración "
    "del programa antes de imprimir actas.";

// Never fails; the same text on every call.
inline std::string_view TextoLegalEpi() { return kTextoLegalEpi; }

}  // namespace schema
