/*
 * Reads the fuels assigned to a vehicle or machine and lays them out on three pages. The
 * Combustibles functions give a vector, and one of the two Pestanas functions spreads it by order
 * or by position. Both first clear the three pages and then fill them through Tomar, which keeps
 * the window's pages and the fuel set in step. PaginaEditor later reads the in-use marks they
 * left.
 */
#include "app/calc/pestanas_combus.h"

#include <string>

#include "app/calc/calc_datos.h"

namespace calc {

namespace {

// Expects indice in 0..2 and a page already cleared by Limpiar. Without columna the page is
// visible and named but stays out of use with column 0, because those two fields are not touched.
void Tomar(const TCombusAsignado& c, int indice, FuelPageSet& set, TPaginas& paginas, bool columna) {
  paginas.visible[indice] = true;
  paginas.titulo[indice] = c.nombre;
  TPestanaCombus& p = set.paginas[indice];
  // The set keeps at most 20 characters of the name, while the caption above takes it whole.
  p.NombreCombus = c.nombre.left(20);
  p.CodCombus = c.codigo;
  p.CombusPropio = c.propio;
  if (columna) {
    p.OrdenCombus = indice + 1;
    p.PestanaUsada = true;
  }
}

void Limpiar(TPestanaCombus& p) {
  p.PestanaUsada = false;
  p.OrdenCombus = 0;
  p.IndicadorLinea = false;
}

// The condition is joined straight to the table name, so it must start with its own space or be
// empty. Rows are copied into the vector before the query closes.
std::vector<TCombusAsignado> LeerAsignados(const CalcContext& ctx, const std::string& tabla, const std::string& condicion) {
  std::vector<TCombusAsignado> filas;
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbCombusUsa from " + tabla + condicion, "ORDER BY Orden_Combus"});
  engine::TEngineQuery& c = q.Abrir();
  for (c.First(); !c.Eof(); c.Next()) {
    filas.push_back({Entero(c.FieldByName("ORDEN_COMBUS")), Entero(c.FieldByName("COD_COMBUS")),
                     Texto(c.FieldByName("COMBUSTIBLE")), c.FieldByName("COMBUS_PROPIO").AsBoolean()});
  }
  return filas;
}

}  // namespace

void PestanasPorOrden(const std::vector<TCombusAsignado>& combustibles, FuelPageSet& set, TPaginas& paginas) {
  for (int i = 0; i < 3; ++i) {
    paginas.visible[i] = false;
    Limpiar(set.paginas[i]);
  }
  for (const TCombusAsignado& c : combustibles) {
    // An order outside 1..3 is skipped, and if two rows have the same order the later one
    // overwrites the page.
    if (c.orden >= 1 && c.orden <= 3) Tomar(c, c.orden - 1, set, paginas, true);
  }
  // The active page is kept if it is still visible, otherwise the first visible one takes over:
  // with orders 2 and 3 and page 0 active, page 1 becomes active. With no fuel it stays -1.
  if (paginas.activa >= 0 && !paginas.visible[paginas.activa]) paginas.activa = -1;
  for (int i = 0; paginas.activa < 0 && i < 3; ++i) {
    if (paginas.visible[i]) paginas.activa = i;
  }
}

void PestanasPorPosicion(const std::vector<TCombusAsignado>& combustibles, FuelPageSet& set, TPaginas& paginas,
                         bool solo_activa) {
  for (int i = 0; i < 3; ++i) {
    paginas.visible[i] = false;
    Limpiar(set.paginas[i]);
    set.paginas[i].CombusPropio = false;
  }
  const int n = static_cast<int>(std::min<std::size_t>(combustibles.size(), 3));
  // Settled before the loop, which compares each page with activa. With two fuels an active page 2
  // goes back to 0, and with none it becomes -1.
  if (paginas.activa >= n) paginas.activa = n > 0 ? 0 : -1;
  if (paginas.activa < 0 && n > 0) paginas.activa = 0;
  for (int k = 0; k < n; ++k) {
    // For three fuels, active page 1 and solo_activa, page 1 gets column 2 while pages 0 and 2 are
    // visible with column 0.
    const bool columna = !solo_activa || n == 1 || k == paginas.activa;
    Tomar(combustibles[k], k, set, paginas, columna);
  }
}

std::vector<TCombusAsignado> CombustiblesVehiculo(const CalcContext& ctx, int vehiculo) {
  return LeerAsignados(ctx, "CombusVehi", " Where Matricula = " + std::to_string(vehiculo));
}
std::vector<TCombusAsignado> CombustiblesEquipo(const CalcContext& ctx, int equipo) {
  return LeerAsignados(ctx, "CombusUsaEqui", " Where Cod_Equi = " + std::to_string(equipo));
}
// A value of 0 or less drops its filter, and both at 0 read the whole history. For example 0 and 2
// give " Where Cod_Combus = 2", and 5 and 2 join both tests with "and".
std::vector<TCombusAsignado> CombustiblesHistoVehiculo(const CalcContext& ctx, int vehiculo, int combustible) {
  std::string condicion;
  if (vehiculo > 0) condicion = " Where Matricula = " + std::to_string(vehiculo);
  if (combustible > 0) condicion += (condicion.empty() ? " Where " : " and ") + std::string("Cod_Combus = ") +
                                    std::to_string(combustible);
  return LeerAsignados(ctx, "HistoCombusUsaVehi", condicion);
}
std::vector<TCombusAsignado> CombustiblesHistoEquipo(const CalcContext& ctx, int equipo) {
  return LeerAsignados(ctx, "HistoCombusUsaEqui", " Where Cod_Equi = " + std::to_string(equipo));
}

std::optional<int> PaginaEditor(const FuelPageSet& set, int activa_lista) {
  if (activa_lista < 0 || activa_lista > 2) return std::nullopt;
  // The search does not wrap round: if only page 0 is in use and page 1 is active, there is no
  // editor page.
  for (int i = activa_lista; i < 3; ++i) {
    if (set.paginas[i].PestanaUsada) return i;
  }
  return std::nullopt;
}

void PestanasControlMantto(int control_mantto, int pagina_combus, std::array<bool, 5>& visible, int& activa) {
  switch (control_mantto) {
    case 0:
      visible[0] = true;
      visible[1] = false;
      activa = 0;
      break;
    case 1:
      visible[0] = false;
      visible[1] = true;
      activa = 1;
      break;
    case 2:
      visible[0] = visible[1] = true;
      activa = 0;
      break;
    // Another counting kind leaves both reading tabs and the active one as they were.
    default:
      break;
  }
  if (pagina_combus >= 0 && pagina_combus <= 2) {
    // Fuel page 1 shows only tab 3. A page outside 0..2 leaves the notes tabs unchanged.
    for (int i = 0; i < 3; ++i) visible[2 + i] = i == pagina_combus;
  }
}

}  // namespace calc
