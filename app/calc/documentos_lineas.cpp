/*
 * Holds the fixed table of document kinds and the two lookups on it. Code that edits lines gets a
 * kind through TipoDocumento and lets its names drive the SQL, so a kind is described here as data
 * and not by branches elsewhere. ClavesLinea turns a kind and two codes into the field values that
 * tie a new line to its owner and document.
 */
#include "app/calc/documentos_lineas.h"

#include <stdexcept>

namespace calc {

// The vector is built on the first call and lives until the program ends, so references and
// pointers to its kinds and line tables stay valid. Code that compares line tables by address
// relies on their not being copied.
const std::vector<TTipoDocumento>& TiposDocumento() {
  // Line tables are filled by position: detalle, diario, modificado, piezas, campos_renovacion. A
  // part table must come first, since Piezas() looks at the front entry alone. clave_salida is a
  // SalidaRep column and clave_salida_linea a column of the line, and they can differ: ManttoEqui
  // fills COD_MANTTO_EQUI from COD_MANTTO. Where the line column is CODIGO, as in Dotacion and
  // Datos_Epi, issue rows follow the single line and not the document.
  static const std::vector<TTipoDocumento> tipos = {
      {.nombre = "Mantto",
       .clave = "COD_MANTTO",
       .lineas = {{"RepuMantto", "AuxRepuMantto", true, true},
                  {"HorasRepMantto", "AuxHorasRepMantto"},
                  {"RepExternaMantto", "AuxRepExtMantto"}},
       .campo_articulo = "COD_ARTICULO",
       .clave_salida = "COD_MANTTO",
       .clave_salida_linea = "COD_MANTTO",
       .campos_salida = {{"FECHA", "FECHA"}, {"ARTICULO", "S_ARTICULO"}, {"MANTENIMIENTO", "TAREAS"},
                         {"S_GRUPO_REPU", "S_GRUPO_REPU"}}},
      {.nombre = "Averias",
       .clave = "COD_AVERIA",
       .lineas = {{"RepuAverias", "AuxRepuAver", true, true},
                  {"HorasRepAver", "AuxHorasRepAver"},
                  {"RepExterna", "AuxRepExterna"},
                  {"GrupoAveriaRealizada", "AuxGrupoAverReali", false}},
       .campo_articulo = "COD_ARTICULO",
       .clave_salida = "COD_AVERIA",
       .clave_salida_linea = "COD_AVERIA",
       .campos_salida = {{"FECHA", "FECHA"}, {"ARTICULO", "REPUESTOS"}, {"S_GRUPO_REPU", "S_GRUPO_REPU"}}},
      {.nombre = "Accidentes",
       .clave = "COD_ACCIDENTE",
       .lineas = {{"RepuAccidentes", "AuxRepuAccidentes", true, true},
                  {"HorasRepAccidentes", "AuxHorasRepAcci"},
                  {"RepExternaAcci", "AuxRepExternaAcci"}},
       .campo_articulo = "COD_ARTICULO",
       .clave_salida = "COD_ACCIDENTE",
       .clave_salida_linea = "COD_ACCIDENTE",
       .campos_salida = {{"FECHA", "FECHA"}, {"ARTICULO", "ARTICULO"}, {"S_GRUPO_REPU", "S_GRUPO_REPU"}}},
      {.nombre = "Ruedas",
       .clave = "COD_NEU",
       .lineas = {{"RepuRuedas", "AuxRepuRuedas", true, true}, {"HorasRepRuedas", "AuxHorasRepRuedas"}},
       .campo_articulo = "COD_ARTICULO",
       .clave_salida = "COD_NEU",
       .clave_salida_linea = "COD_NEU",
       .campos_salida = {{"FECHA", "FECHA"}, {"ARTICULO", "ARTICULO"}, {"S_GRUPO_REPU", "S_GRUPO_REPU"},
                         {"MEDIDA", "S_MEDIDA_NEU"}, {"OBSERVACIONES", "OBSERVACIONES"}},
       .importes_de_cantidad = true},
      {.nombre = "ManttoEqui",
       .clave = "COD_MANTTO",
       .lineas = {{"RepuManttoEqui", "AuxRepuManttoEqui", true, true},
                  {"HorRepManttoEqui", "AuxHorRepManttoEqui"},
                  {"RepExtManttoEqui", "AuxRepExtManttoEqui"}},
       .campo_articulo = "COD_ARTICULO",
       .clave_salida = "COD_MANTTO_EQUI",
       .clave_salida_linea = "COD_MANTTO",
       .destino = TDestinoSalida::Equipo,
       .campos_salida = {{"FECHA", "FECHA"}, {"ARTICULO", "REPUESTOS"}}},
      {.nombre = "AveriasEqui",
       .clave = "COD_AVERIA",
       .lineas = {{"RepuAveriasEqui", "AuxRepuAverEqui", true, true},
                  {"HorRepAverEqui", "AuxHorRepAverEqui"},
                  {"RepExternaEqui", "AuxRepExternaEqui"},
                  {"GrupoAveriaRealizada", "AuxGrupoAverReali", false}},
       .campo_articulo = "COD_ARTICULO",
       .clave_salida = "COD_AVER_EQUI",
       .clave_salida_linea = "COD_AVERIA",
       .destino = TDestinoSalida::Equipo,
       .campos_salida = {{"FECHA", "FECHA"}, {"ARTICULO", "REPUESTOS"}, {"S_GRUPO_REPU", "S_GRUPO_REPU"}}},
      // Route sheets: itinerary, expense and route fuel lines, no part
      // lines; a fuel line's journal row keeps the line's own code.
      {.nombre = "Rutas",
       .clave = "COD_RUTA",
       .lineas = {{"ItinerariosRuta", "AuxItinerariosRuta"},
                  {"GastosRuta", "AuxGastosRuta"},
                  {"CombusRuta", "AuxCombusRuta"}},
       .campo_articulo = "",
       .clave_salida = "",
       .clave_salida_linea = "",
       .campos_salida = {}},
      {.nombre = "Dotacion",
       .clave = "MATRICULA",
       .lineas = {{"Dotacion", "AuxDotacion", true, true, {"FECHA_BAJA", "MOTIVO_BAJA"}}},
       .campo_articulo = "HERRAMIENTA",
       .clave_salida = "COD_DOTACION",
       .clave_salida_linea = "CODIGO",
       .campos_salida = {{"FECHA", "FECHA_ALTA"}, {"ARTICULO", "S_HERRAMIENTA"}, {"S_GRUPO_REPU", "S_GRUPOREPU"}}},
      {.nombre = "Datos_Epi",
       .clave = "CODIGO",
       .lineas = {{"DatosEpi", "AuxDatosEpi", false, true}},
       .campo_articulo = "COD_EQUIPO",
       .clave_salida = "COD_EPI",
       .clave_salida_linea = "CODIGO",
       .destino = TDestinoSalida::Persona,
       .campos_salida = {{"FECHA", "FECHAENTREGA"}, {"ARTICULO", "S_EQUIPO"}, {"S_GRUPO_REPU", "S_GRUPO_REPU"},
                         {"PERSONAL", "PERSONAL"}, {"S_PERSONAL", "S_PERSONAL"}}},
  };
  return tipos;
}

// For Averias with owner field MATRICULA, owner 57 and document 310, the result is MATRICULA = 57
// and COD_AVERIA = 310. For Dotacion, whose key is MATRICULA itself, it is MATRICULA = 57 alone
// and the document code is not used. The names are compared as plain strings, so campo_propietario
// must have the same capitals as the table above.
TClavesLinea ClavesLinea(const TTipoDocumento& tipo, const std::string& campo_propietario, int propietario,
                         int documento) {
  TClavesLinea claves = {{campo_propietario, engine::TValue(std::int32_t{propietario})}};
  // A kind keyed by its owner (the tool allotment) has one key only.
  if (tipo.clave != campo_propietario) claves.emplace_back(tipo.clave, engine::TValue(std::int32_t{documento}));
  return claves;
}

// The match is exact, capitals included. An unknown name throws, so a caller never works with an
// empty kind whose names would end up in SQL.
const TTipoDocumento& TipoDocumento(std::string_view nombre) {
  for (const TTipoDocumento& tipo : TiposDocumento()) {
    if (tipo.nombre == nombre) return tipo;
  }
  throw std::out_of_range("Unknown document kind " + std::string(nombre));
}

}  // namespace calc
