// A catalogue choice of a document's header (its workshop, driver,
// service): the code and the name the record keeps, cut to the length the
// record holds.
#pragma once

#include <QString>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace kit {

struct TCatalogoCabecera {
  const char* tabla;  // "Talleres"
  const char* campo;  // its name field, "TALLER"
  int largo;          // the name as the record keeps it
};
inline constexpr TCatalogoCabecera kTalleres{"Talleres", "TALLER", 40};
inline constexpr TCatalogoCabecera kConductores{"Conductores", "CONDUCTOR", 40};
inline constexpr TCatalogoCabecera kServicios{"Servicios", "SERVICIO", 60};

// The catalogue's row `codigo` as the choice: false, with code and name as
// they were, when the catalogue has no such row (0 is none).
bool ElegirDeCatalogo(const calc::CalcContext& ctx, const TCatalogoCabecera& catalogo, int codigo,
                      int& elegido, QString& nombre);
// As above, but a code the catalogue has not (0 included) clears the choice.
void ElegirOQuitar(const calc::CalcContext& ctx, const TCatalogoCabecera& catalogo, int codigo, int& elegido,
                   QString& nombre);

// A choice as a record keeps it: its code in `campo` and its name in
// `campo_texto` (TALLER and S_TALLER, MATRICULA and S_MATRICULA ...).
void PonerEleccion(calc::TTabla& t, const char* campo, const char* campo_texto, int codigo,
                   const QString& nombre);

}  // namespace kit
